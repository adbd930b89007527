// The reference lookup, the definition load and the information record on an
// in-memory GM_TOOLS holding the hand-made fixtures.
#include "vehicle/definition_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "decode/code_texts.h"
#include "fixture_bytes.h"
#include "tools_bench.h"
#include "vehicle/information_scramble.h"

namespace korvex {
namespace {

// Each test gets a fresh fixture, so files erased or damaged in b.dos.tools by one test are whole
// again in the next.
class DefinitionFiles : public ::testing::Test {
  protected:
    test::ToolsBench b;
    void SetUp() override {
        for (const char* name : {"GMVN1.REF", "GMVN2.REF", "GMMASTR1.DDF", "GMMASTR2.DDF"})
            b.dos.tools[name] = test::fixture_bytes(std::string(name) + ".hex");
    }
    // The array is zeroed first so that a shorter VIN leaves no tail of the previous one, and the
    // copy stops one byte early so that the last byte stays the terminator.
    void set_vin(const char* vin) {
        b.st.vin.fill(0);
        std::memcpy(b.st.vin.data(), vin, std::min(std::strlen(vin), b.st.vin.size() - 1));
    }
    std::string filename() const { return b.st.current_filename.data(); }
    // The loader takes its name from the program state, not from an argument, so the name has to
    // be set before every call.
    u8 load(const char* name) {
        b.set_filename(name);
        return load_system_definition(b.cx);
    }
    // The master file image passes through the capture memory, so a load must leave none of it
    // behind, whether it succeeds or is refused.
    bool capture_memory_clear() const {
        for (u8 x : b.st.capture_memory)
            if (x != 0) return false;
        return true;
    }
};

TEST_F(DefinitionFiles, LookupTakesTheReferenceFileOfTheModelYear) {
    set_vin("1G2NE27R1GC100001");  // year G, engine R
    EXPECT_EQ(lookup_vin_reference(b.cx), kStatusOk) << testing::PrintToString(b.keys.messages());
    EXPECT_EQ(filename(), "GMVN1.REF");
    ASSERT_EQ(b.st.ref_count, 1);
    EXPECT_EQ(std::string(b.st.ref_records[0].begin(), b.st.ref_records[0].begin() + 7), "TBI1 04");

    // Position 10 of the VIN (S) picks the file and position 8 (7) the engine. The count is 1
    // again afterwards, so a second lookup replaces the first one's record instead of adding to
    // it.
    set_vin("1G1JC5277S7100001");  // year S, engine 7
    EXPECT_EQ(lookup_vin_reference(b.cx), kStatusOk);
    EXPECT_EQ(filename(), "GMVN2.REF");
    ASSERT_EQ(b.st.ref_count, 1);
    EXPECT_EQ(std::string(b.st.ref_records[0].begin(), b.st.ref_records[0].begin() + 4), "TBI3");
    EXPECT_TRUE(b.keys.prompts.empty());
    EXPECT_FALSE(b.dos.in_tools());
    EXPECT_EQ(b.dos.open_handles, 0);
}

TEST_F(DefinitionFiles, LookupErrorsAreShownOnce) {
    // This is a copy, so the good file in the map stays intact. The cases below also copy their
    // bytes before the loop starts to erase and overwrite the map entry.
    auto wrong_id = b.dos.tools["GMVN1.REF"];
    wrong_id[0] = 'X';
    struct Case {
        const char* what;
        const char* vin;
        std::vector<u8> file;  // empty: missing
        const char* message;
    } cases[] = {
        {"no record", "1G2NE27X1GC100001", b.dos.tools["GMVN1.REF"],
         "CANNOT LOCATE PROPER MODEL, CHECK VIN ENTRY"},
        {"identity", "1G2NE27R1GC100001", wrong_id, "FILE ID MISMATCH IN GMVN1.REF"},
        {"missing", "1G2NE27R1GC100001", {}, "CANNOT FIND GMVN1.REF"},
        {"cut off", "1G2NE27R1GC100001", std::vector<u8>(wrong_id.begin(), wrong_id.begin() + 20),
         "FILE ID MISMATCH IN GMVN1.REF"},
    };
    for (const auto& c : cases) {
        // Without this the messages of earlier cases would add up. The comparison with a
        // one-element list then proves that the error was shown exactly once.
        b.keys.prompts.clear();
        if (c.file.empty())
            b.dos.tools.erase("GMVN1.REF");
        else
            b.dos.tools["GMVN1.REF"] = c.file;
        set_vin(c.vin);
        EXPECT_EQ(lookup_vin_reference(b.cx), kStatusCancelled) << c.what;
        EXPECT_EQ(b.st.ref_count, 0) << c.what;
        EXPECT_EQ(b.keys.messages(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(b.dos.open_handles, 0) << c.what;
    }
}

TEST_F(DefinitionFiles, LoadBuildsTheSystemAndItsDermRecord) {
    EXPECT_EQ(load("GM6TBI1.DDF"), kStatusOk);
    EXPECT_TRUE(b.keys.prompts.empty());
    EXPECT_STREQ(b.st.system_id.data(), "GM6TBI1");
    EXPECT_STREQ(b.st.definition_name.data(), "GM6TBI1.DDF");
    // Reading the record puts the master file's name in current_filename, so the load has to bring
    // the requested name back.
    EXPECT_EQ(filename(), "GM6TBI1.DDF");
    EXPECT_EQ(b.st.frame_length, 7);
    EXPECT_EQ(b.st.field_count, 35);
    EXPECT_EQ(b.st.has_history_codes, 1);
    EXPECT_EQ(b.st.derm_link_type, 3);
    EXPECT_EQ(b.st.derm_frame_length, 3);
    EXPECT_EQ(b.st.derm_code_names[2], 2);
    // Text set 2 is the current one.
    EXPECT_EQ(std::string_view(b.st.code_texts.data(), kCodeTextSet2Bytes), code_text_set_bytes(2));
    EXPECT_TRUE(capture_memory_clear());
    EXPECT_FALSE(b.dos.in_tools());
    EXPECT_EQ(b.dos.open_handles, 0);
}

TEST_F(DefinitionFiles, YearCodeFAndAboveLoadsFromTheSecondMasterFile) {
    // The third character of the name selects the master file: GM6TBI1 comes from GMMASTR1.DDF,
    // GMGTBI3 from GMMASTR2.DDF.
    EXPECT_EQ(load("GMGTBI3.DDF"), kStatusOk);
    EXPECT_EQ(b.st.frame_length, 1);
    EXPECT_EQ(b.st.has_derm, 0);
    EXPECT_EQ(b.st.derm_frame_length, 0);
    EXPECT_EQ(b.st.code_text_set, 1);
    EXPECT_EQ(std::string_view(b.st.code_texts.data(), kCodeTextSet1Bytes), code_text_set_bytes(1));
}

TEST_F(DefinitionFiles, RefusedLoadsNameTheRecordAndKeepThePreviousSystem) {
    // This good load supplies the system that the refused loads must leave in place. If it fails,
    // the cases prove nothing, hence ASSERT.
    ASSERT_EQ(load("GM6TBI1.DDF"), kStatusOk);
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"GM6LNK0.DDF", "DATA ERROR IN GM6LNK0.DDF"},
        {"GM6LNK6.DDF", "DATA ERROR IN GM6LNK6.DDF"},
        {"GM6MOD9.DDF", "DATA ERROR IN GM6MOD9.DDF"},
        {"GM6KIND.DDF", "DATA ERROR IN GM6KIND.DDF"},
        {"GM6VALC.DDF", "DATA ERROR IN GM6VALC.DDF"},
        {"GM6BITC.DDF", "DATA ERROR IN GM6BITC.DDF"},
        {"GM6DRM2.DDF", "DATA ERROR IN GM6DRM2.DDF"},      // its DERM record has an E1h byte
        {"GM6DRM3.DDF", "DATA ERROR IN MASTER DDF FILE"},  // its DERM record is missing
        {"GM6NONE.DDF", "DATA ERROR IN MASTER DDF FILE"},
    };
    for (const auto& c : cases) {
        b.keys.prompts.clear();
        // The memory is already zero after the first load, so it is filled with a nonzero byte to
        // prove that the refused load itself clears it.
        b.st.capture_memory.assign(b.st.capture_memory.size(), 0xAA);
        EXPECT_EQ(load(c.name), kStatusCancelled) << c.name;
        EXPECT_EQ(b.keys.messages(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_STREQ(b.st.system_id.data(), "GM6TBI1") << c.name;
        EXPECT_EQ(b.st.frame_length, 7) << c.name;
        EXPECT_TRUE(capture_memory_clear()) << c.name;
        // Only the loaded system is kept. The current file name does move on to the refused
        // definition.
        EXPECT_EQ(filename(), c.name);
        EXPECT_FALSE(b.dos.in_tools());
        EXPECT_EQ(b.dos.open_handles, 0) << c.name;
    }
}

TEST_F(DefinitionFiles, MasterFileProblems) {
    b.dos.tools.erase("GMMASTR1.DDF");
    EXPECT_EQ(load("GM6TBI1.DDF"), kStatusCancelled);
    EXPECT_EQ(b.keys.messages(), std::vector<std::string>{"CANNOT FIND GMMASTR1.DDF"});
    EXPECT_EQ(filename(), "GM6TBI1.DDF");

    // An image beyond 1 MiB would be searched cut and written back short.
    b.keys.prompts.clear();
    // The zeros go after the real records and GM6TBI1 is the first of them, so it could still be
    // found. At 1,048,577 bytes the image is one byte over the limit, and only its size can cause
    // the refusal.
    auto big = test::fixture_bytes("GMMASTR1.DDF.hex");
    big.resize((std::size_t{1} << 20) + 1, 0);
    b.dos.tools["GMMASTR1.DDF"] = big;
    EXPECT_EQ(load("GM6TBI1.DDF"), kStatusCancelled);
    EXPECT_EQ(b.keys.messages(), std::vector<std::string>{"DATA ERROR IN MASTER DDF FILE"});
    EXPECT_EQ(b.dos.open_handles, 0);

    b.keys.prompts.clear();
    // The oversized file is still in the map, but the missing directory is reported first because
    // no file is reached.
    b.dos.tools_exists = false;
    EXPECT_EQ(load("GM6TBI1.DDF"), kStatusCancelled);
    EXPECT_EQ(b.keys.messages(), std::vector<std::string>{"DIRECTORY PATH NOT FOUND"});
}

TEST_F(DefinitionFiles, StoredRecordReplacesItsPlaceInTheImage) {
    b.set_filename("GM6TBI1.DDF");
    ASSERT_EQ(load("GM6TBI1.DDF"), kStatusOk);
    b.set_filename("GM6TBI1.DDF");
    // The load returned to the start directory, while read_definition_record is called with the
    // tools directory already current.
    b.dos.change_directory("\\GM_TOOLS");
    ASSERT_EQ(read_definition_record(b.cx), kStatusOk);
    EXPECT_EQ(filename(), "GMMASTR1.DDF");
    ASSERT_EQ(b.st.definition_record_length, 68);
    // Move the value field of byte 2 from slot 2 to slot 9, as the exchange does.
    const std::size_t value_slot = 19 + 9 + 13 + 2;
    // The offset is 19 + 9 + 13 + 2 = 43. If a fixture change shifts the record, the test stops
    // here instead of patching some other byte.
    ASSERT_EQ(b.st.io_block[value_slot], 2);
    b.st.io_block[value_slot] = 9;
    store_definition_record(b.cx);
    EXPECT_EQ(b.st.status, kStatusOk);
    const auto image = test::fixture_bytes("GMMASTR1.DDF.hex");
    // The record is the first in the master file, so offset 43 in io_block is also offset 43 in
    // the image. From 44 to the end the image must equal the fixture, which shows that the store
    // touched no later record.
    EXPECT_EQ(b.st.capture_memory[value_slot], 9);
    EXPECT_TRUE(std::equal(image.begin() + value_slot + 1, image.end(),
                           b.st.capture_memory.begin() + value_slot + 1));
    // The patched byte reaches the field table only through this rebuild. Entry 16 is the value
    // field of byte 2, whose slot was moved.
    ASSERT_EQ(rebuild_frame_layout(b.cx), kStatusOk);
    EXPECT_EQ(b.st.fields[16].slot, 9);
}

// GMSYST.INF of three records, scrambled as the file stores them.
std::vector<u8> information_file(const std::vector<std::vector<std::string>>& records,
                                 std::size_t pad_first = 0) {
    // The identity, the separators and the line ends are stored plain; only the text is scrambled.
    std::vector<u8> f = {'G', 'M', 'S', 'Y', 'S', 'T', '.', 'I', 'N', 'F'};
    bool first = true;
    for (const auto& record : records) {
        f.push_back(kInfoRecordSeparator);
        for (const auto& line : record) {
            for (char c : line) f.push_back(*scramble_info_byte(static_cast<u8>(c)));
            f.push_back(kInfoLineEnd);
            f.push_back(0x0A);
        }
        // The padding goes before the two line-end bytes, so it lengthens the last line of the
        // first record: with pad_first 3, "One." becomes "One.xxx". That record therefore needs at
        // least one line.
        if (first) f.insert(f.end() - 2, pad_first, *scramble_info_byte('x'));
        first = false;
    }
    return f;
}

TEST_F(DefinitionFiles, InformationRecordIsShownLineByLine) {
    // The first record is long enough that record 3 begins in the second block.
    b.dos.tools["GMSYST.INF"] = information_file(
        {{"Coolant temperature."},
         {"Engine speed from the reference pulses.", "Idle: 600-900 RPM, $ and $$ kept."},
         {"Last."}},
        0);
    b.st.cursor_row = 5;
    EXPECT_EQ(show_information_record(b.cx, 2), kStatusOk);
    EXPECT_EQ(b.row_text(5).substr(0, 40), "Engine speed from the reference pulses. ");
    EXPECT_EQ(b.row_text(6).substr(0, 34), "Idle: 600-900 RPM, $ and $$ kept. ");
    // A blank row here shows that output stopped at the separator before record 3. The cursor ends
    // at 5 + 2 lines = 7.
    EXPECT_EQ(b.row_text(7).substr(0, 5), "     ");
    EXPECT_EQ(b.st.cursor_row, 7);
    EXPECT_EQ(b.dos.open_handles, 0);
    EXPECT_FALSE(b.dos.in_tools());
}

TEST_F(DefinitionFiles, InformationRecordAcrossBlocksAndAtTheEnd) {
    // Each filler record takes 1 + 170 + 2 = 173 bytes, so record 41 starts at 10 + 40 x 173 =
    // 6930. Byte 5120 falls inside the text of record 30, so the search has to carry on through a
    // record that is split there.
    std::vector<std::vector<std::string>> records(40, {std::string(170, 'a')});
    records.push_back({"The last record ends with the file."});
    b.dos.tools["GMSYST.INF"] = information_file(records);
    ASSERT_GT(b.dos.tools["GMSYST.INF"].size(), 5120u);
    b.st.cursor_row = 3;
    EXPECT_EQ(show_information_record(b.cx, 41), kStatusOk);
    EXPECT_EQ(b.row_text(3).substr(0, 35), "The last record ends with the file.");
    EXPECT_TRUE(b.keys.prompts.empty());
}

TEST_F(DefinitionFiles, InformationErrors) {
    const auto good = information_file({{"One."}, {"Two."}});
    auto wrong_id = good;
    // Index 6 is the dot of GMSYST.INF, so a single wrong byte in the identity is enough for a
    // refusal.
    wrong_id[6] = '_';
    // An empty file stands for a missing one. The 181-byte line is one byte over the longest
    // accepted, and record 3 is one past the two in the good file.
    struct Case {
        const char* what;
        std::vector<u8> file;
        u8 record;
        const char* message;
    } cases[] = {
        {"record beyond the last", good, 3, "DATA ERROR IN GMSYST.INF"},
        {"identity", wrong_id, 1, "FILE ID MISMATCH IN GMSYST.INF"},
        {"line over 180 bytes", information_file({{std::string(181, 'b')}}), 1,
         "DATA ERROR IN GMSYST.INF"},
        {"missing", {}, 1, "CANNOT FIND GMSYST.INF"},
    };
    for (const auto& c : cases) {
        b.keys.prompts.clear();
        if (c.file.empty())
            b.dos.tools.erase("GMSYST.INF");
        else
            b.dos.tools["GMSYST.INF"] = c.file;
        EXPECT_EQ(show_information_record(b.cx, c.record), kStatusCancelled) << c.what;
        EXPECT_EQ(b.keys.messages(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(b.dos.open_handles, 0) << c.what;
    }
}

}  // namespace
}  // namespace korvex
