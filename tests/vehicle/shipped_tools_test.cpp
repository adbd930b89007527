// The loader against the GM_TOOLS that the build compiles from data/ with
// korvex-ddf (written independently from the same file layouts): every
// record, every reference entry and every information record must load.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools_bench.h"
#include "vehicle/definition_files.h"
#include "vehicle/definition_record.h"
#include "vehicle/reference_file.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as it is stored. A file that cannot be opened gives an empty
// vector, because the iterator of a failed stream is at its end at once.
std::vector<u8> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

// Copies the files of the built GM_TOOLS into the in-memory drive under their bare names. The
// tests then use the same bytes twice: they scan b.dos.tools for what has to exist, and the loader
// reads it through b.cx.
class ShippedTools : public ::testing::Test {
  protected:
    fs::path dir = fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS";
    test::ToolsBench b;
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, and returning here avoids the
        // directory_iterator below, which throws when the directory is missing.
        if (!fs::exists(dir / "GMMASTR1.DDF")) GTEST_SKIP() << "no GM_TOOLS in the build directory";
        // As much capture memory as the program reads a master file into.
        b.st.capture_memory.assign(kMasterImageLimit, 0xAA);
        for (const auto& e : fs::directory_iterator(dir))
            b.dos.tools[e.path().filename().string()] = read_file(e.path());
    }
};

TEST_F(ShippedTools, EverySystemRecordLoads) {
    int systems = 0;
    for (const char* master : {"GMMASTR1.DDF", "GMMASTR2.DDF"}) {
        const auto& image = b.dos.tools[master];
        // The scan moves byte by byte and needs no record lengths. A hit is the start byte
        // followed by "GM", and the bound leaves room for that byte and a seven-character
        // identifier such as GM6TBI1.
        for (std::size_t p = 0; p + 8 <= image.size(); ++p) {
            if (image[p] != kRecordStart || image[p + 1] != 'G' || image[p + 2] != 'M') continue;
            const std::string id(image.begin() + static_cast<std::ptrdiff_t>(p + 1),
                                 image.begin() + static_cast<std::ptrdiff_t>(p + 8));
            // rfind with position 0 tests the prefix alone. Identifiers that begin with GMADRM are
            // neither loaded nor counted.
            if (id.rfind("GMADRM", 0) == 0) continue;
            // The third character of the identifier, 6 in GM6TBI1, selects the master file, so a
            // record stored in the wrong master fails here.
            EXPECT_STREQ(master_file_name(id[2]), master) << id;
            b.keys.prompts.clear();
            b.set_filename(id + ".DDF");
            EXPECT_EQ(load_system_definition(b.cx), kStatusOk)
                << id << testing::PrintToString(b.keys.messages());
            EXPECT_GT(b.st.frame_length, 0) << id;
            ++systems;
        }
    }
    // Without this check the test would pass when the scan matched nothing.
    EXPECT_GT(systems, 0);
}

TEST_F(ShippedTools, EveryReferenceEntryIsFound) {
    for (const char* name : {"GMVN1.REF", "GMVN2.REF"}) {
        const auto& file = b.dos.tools[name];
        // The first '*' from offset 8 on ends the entries; without one the whole file is searched.
        std::size_t end = file.size();
        for (std::size_t p = 8; p < file.size(); ++p)
            if (file[p] == '*') {
                end = p;
                break;
            }
        // The bound keeps both characters after '@' in front of the end mark. They are the key
        // handed to the parser, and the first of them also decides which reference file holds the
        // entry.
        for (std::size_t p = 8; p + 2 < end; ++p) {
            if (file[p] != '@') continue;
            const auto m = parse_vin_reference(file, static_cast<char>(file[p + 1]),
                                               static_cast<char>(file[p + 2]));
            EXPECT_TRUE(m.outcome.ok()) << name << " at " << p << ": " << m.outcome.reason;
            EXPECT_GE(m.ref_count, 1) << name << " at " << p;
            EXPECT_STREQ(reference_file_name(static_cast<char>(file[p + 1])), name) << p;
        }
    }
}

TEST_F(ShippedTools, DemoVinFindsItsSystem) {
    std::strcpy(b.st.vin.data(), "1G2NE27R1GC100001");
    ASSERT_EQ(lookup_vin_reference(b.cx), kStatusOk);
    // 1986 engine R is the 2.5 L car and the 2.8 L truck: a choice, the car first.
    ASSERT_EQ(b.st.ref_count, 2);
    // With several records the system's four characters stand at bytes 4 to 7, after the engine's
    // own prefix.
    EXPECT_EQ(std::string(b.st.ref_records[0].begin() + 4, b.st.ref_records[0].begin() + 8),
              "TBI1");
}

// The lines of each field in the source of GMSYST.INF.
std::map<int, std::vector<std::string>> information_source() {
    std::ifstream in(std::string(KORVEX_SOURCE_DIR) + "/data/info/GMSYST.txt");
    std::map<int, std::vector<std::string>> out;
    std::string line;
    int field = 0;
    while (std::getline(in, line)) {
        if (line.rfind("field ", 0) == 0) {
            field = std::stoi(line.substr(6));
            // Indexing alone creates the entry, so a field without text lines still counts in the
            // size and is shown.
            out[field];
        } else if (line.rfind("|", 0) == 0 && field != 0) {
            // The text starts after the bar and one blank; a bar alone stands for an empty line.
            out[field].push_back(line.size() > 2 ? line.substr(2) : "");
        }
    }
    return out;
}

TEST_F(ShippedTools, EveryInformationRecordShowsItsSourceLines) {
    const auto source = information_source();
    ASSERT_EQ(source.size(), 227u);
    for (const auto& [field, lines] : source) {
        // Clears rows 0 to 24, so that text left by the record before cannot satisfy the
        // comparison.
        b.video.fill(0, 0, 24, 79, 0x07);
        b.keys.prompts.clear();
        b.st.cursor_row = 5;
        ASSERT_EQ(show_information_record(b.cx, static_cast<u8>(field)), kStatusOk)
            << field << testing::PrintToString(b.keys.messages());
        // Output starts on row 5 and the screen ends at row 24, so at most 20 lines of a record
        // can be compared.
        for (std::size_t i = 0; i < lines.size() && 5 + i < 25; ++i) {
            const std::string shown = b.row_text(static_cast<int>(5 + i));
            EXPECT_EQ(shown.substr(0, std::min<std::size_t>(lines[i].size(), 80)),
                      lines[i].substr(0, 80))
                << field;
        }
        // The cursor ends on the row after the last line, capped at 25: 3 lines give row 8, 30
        // lines give 25.
        EXPECT_EQ(b.st.cursor_row, std::min<std::size_t>(5 + lines.size(), 25)) << field;
    }
}

}  // namespace
}  // namespace korvex
