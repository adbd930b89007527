// korvex-ddf as a user runs it: compiled bytes of a small source, the refusals
// with their file, line and reason, no partial output, the round trip of every
// shipped source through the binary form, and the list command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "vehicle/definition_record.h"

namespace {

namespace fs = std::filesystem;

// The two roots come from the build as macros. The paths below are built from them, so these lines
// must stay above the others: objects in one file are initialised from top to bottom.
const fs::path kSource = KORVEX_SOURCE_DIR;
const fs::path kBinary = KORVEX_BINARY_DIR;
// The tests start this program as a separate process, so it must be built before they run.
const fs::path kTool = kBinary / "korvex-ddf";
const fs::path kFixtures = kSource / "tests" / "fixtures" / "ddf";

// The status starts at -1, which is neither the 0 of success nor the 1 of a refusal that the tests
// look for.
struct ToolRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// The tool's own path is quoted here, but args goes to the shell as it is, so callers put quotes
// round their paths. Joining stderr to stdout lets a test find a refusal in the same text as
// normal output.
ToolRun run(const std::string& args) {
    auto c = korvex::test::run_command("'" + kTool.string() + "' " + args + " 2>&1");
    return {c.exit_code, std::move(c.out)};
}

// Binary mode keeps NUL bytes and CR LF pairs as they are on disk. A file that cannot be opened
// gives an empty string and no error, so a missing file shows up as a difference in the
// comparison.
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held before. The stream is closed when the function returns, so the tool
// started next reads the whole text.
void write_text(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// The statements of a source: comments, trailing blanks and empty lines removed.
std::string statements(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        // A line that starts with a bar is running text, where # is an ordinary character. It is
        // not searched for a comment, but it still loses its trailing blanks.
        bool info = line.rfind("|", 0) == 0;
        if (!info) {
            // A # between quotes belongs to a name and must stay. In: bit 0 "No #1" # note, the
            // first # is met while quoted is true and the second after it has turned false, which
            // leaves: bit 0 "No #1".
            bool quoted = false;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '"') quoted = !quoted;
                if (line[i] == '#' && !quoted) {
                    // Drops the # and all after it. The loop has to end here, since the rest of
                    // the line is gone.
                    line.resize(i);
                    break;
                }
            }
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // A line that held nothing but a comment is empty by now and disappears. Leading blanks
        // are kept, so two sources must also agree in their indentation.
        if (!line.empty()) out += line + "\n";
    }
    return out;
}

// Gives each test an empty directory of its own. The process number and the test name are both in
// its name, so tests running side by side do not write into each other's files.
class DdfTool : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("korvex_ddf_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers come round again, so files left by a broken-off run could still be here
        // and would upset the tests that count files or expect none.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // GoogleTest calls this after a failed assertion too, so the directory goes away either way.
    void TearDown() override { fs::remove_all(dir); }
};

// Both directions are checked against fixtures: the compiler against bytes kept as hex text, the
// dump against the source. An error that cancels itself out in a round trip would still show in
// the bytes.
TEST_F(DdfTool, SmallSourceCompilesToKnownBytes) {
    ToolRun r = run("compile '" + (kFixtures / "tiny.sys").string() + "' '" +
                    (dir / "tiny.ddf").string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    // The hex text is read as words separated by white space, each one byte in base 16.
    std::string hex = read_text(kFixtures / "tiny.ddf.hex");
    std::vector<unsigned char> expected;
    std::istringstream in(hex);
    std::string byte;
    while (in >> byte) expected.push_back(static_cast<unsigned char>(std::stoi(byte, nullptr, 16)));
    std::string got = read_text(dir / "tiny.ddf");
    // The bytes are compared as unsigned char; a plain char may be signed, and then a byte such as
    // 0xF0 would not equal its number.
    EXPECT_EQ(std::vector<unsigned char>(got.begin(), got.end()), expected);

    // And back: the dump gives the same statements.
    ToolRun d = run("dump '" + (dir / "tiny.ddf").string() + "'");
    ASSERT_EQ(d.status, 0) << d.output;
    EXPECT_EQ(statements(d.output), statements(read_text(kFixtures / "tiny.sys")));
}

// Each refusal: one edit of the small source and the message it must give.
TEST_F(DdfTool, BadSourcesAreRefusedWithFileLineAndReason) {
    const std::string base = read_text(kFixtures / "tiny.sys");
    // Changes the first place where the text occurs and leaves base alone, so the cases do not
    // build on each other. If the text is missing, the check names it and the replace then throws,
    // since npos is past the end.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = base;
        std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // The frame length is raised to 101 together with the layout, so the limit of 100 bytes is
    // what gets reported and not a disagreement between the two. Bytes 4 to 100 are added to the
    // four already there.
    std::string many_bytes = replace("frame 4", "frame 101");
    // The closing end line is cut off so that more bytes can follow, and is put back after the
    // loop.
    many_bytes = many_bytes.substr(0, many_bytes.rfind("end\n"));
    for (int i = 4; i < 101; ++i)
        many_bytes += "byte " + std::to_string(i) + " value code 0 slot 0 -\n";
    many_bytes += "end\n";
    // Stays far below 100 bytes, so the limit on fields is the one reached. The loop adds 36 bytes
    // of 8 bits, which is 288 fields, and with the 18 of the small source that makes the 306 in
    // the message.
    std::string many_fields = replace("frame 4", "frame 40");
    many_fields = many_fields.substr(0, many_fields.rfind("end\n"));
    for (int i = 4; i < 40; ++i) {
        many_fields += "byte " + std::to_string(i) + " current\n";
        for (int b = 0; b < 8; ++b) many_fields += "  bit " + std::to_string(b) + " -\n";
    }
    many_fields += "end\n";

    // The message starts with the line number, which counts the lines of tiny.sys after the edit.
    // Adding or removing a line in that fixture moves these numbers.
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"unknown field name", replace("\"Engine Speed\"", "\"Engine Sped\""),
         ":19: unknown field name \"Engine Sped\""},
        {"value code outside its table", replace("value code 1 ", "value code 139 "),
         ":19: value code 139 is outside the value table (0-138)"},
        {"bit code outside its table", replace("code 3 slot 2", "code 32 slot 2"),
         ":12: bit code 32 is outside the bit table (0-31)"},
        {"trouble-code text outside its set", replace("text 13", "text 254"),
         ":21: trouble-code text 254 is outside its set (1-253)"},
        {"two value fields in one slot",
         replace("byte 3 prom low", "byte 3 value code 4 slot 1 \"Battery Voltage\""),
         ":29: byte 3: slot 1 already holds a field; a value field shares its slot with none"},
        {"value field sharing a bit's slot",
         replace("slot 1 \"Engine Speed\"", "slot 2 \"Engine Speed\""),
         ":19: byte 1: slot 2 already holds a field"},
        {"layout over 100 bytes", many_bytes, ":9: layout of 101 bytes is over 100"},
        {"layout over 300 fields", many_fields, ":9: layout of 306 fields is over 300"},
        {"frame length disagrees", replace("frame 4", "frame 5"),
         ":9: frame length 5 disagrees with the 4 bytes of the layout"},
        {"byte out of order", replace("byte 3 prom", "byte 4 prom"), ":29: expected byte 3"},
        {"missing bit line", replace("  bit 7 text 1\n", ""),
         ":28: byte 2 needs 8 bit lines, bit 0 first; bit 7 is missing"},
        {"slot outside the screen", replace("slot 1 \"Engine", "slot 61 \"Engine"),
         ":19: slot 61 is not 0-60 or F0"},
        {"link type out of range", replace("link 1", "link 6"),
         ":3: link must be a number from 1 to 5"},
        {"message set past the table's last row",
         replace("messages 0", "messages " + std::to_string(korvex::kMessageSetLast + 1)),
         ":5: messages must be a number from 0 to " + std::to_string(korvex::kMessageSetLast)},
        {"8192-baud link without a usable mode variant", replace("link 1", "link 3"),
         ":3: link type 3 or 4 needs mode variant 5 or 8"},
        {"no end", replace("end\n", ""), ":29: the file must end with: end"},
        {"erase without a clear command", replace("erasable 0", "erasable 1"),
         ":3: erasable needs an 8192-baud message set that sends the clear command"},
        {"16-bit code without its other byte",
         replace("value code 1 slot 1", "value code 47 slot 1"),
         ":19: byte 1: value code 47 reads the next byte, which must be a value byte"},
    };
    // The source keeps one name and is overwritten for each case, so the path in front of the
    // message is the same throughout.
    for (const auto& c : cases) {
        fs::path src = dir / "GM6TST1.sys";
        write_text(src, c.text);
        ToolRun r = run("compile '" + src.string() + "' '" + (dir / "out.ddf").string() + "'");
        EXPECT_EQ(r.status, 1) << c.what;
        // The path and the message are joined without a gap, so this checks the whole form of a
        // refusal: file, line and reason in one piece.
        EXPECT_NE(r.output.find(src.string() + c.message), std::string::npos)
            << c.what << ": got " << r.output;
        // The cases share one directory, so an output file left by one of them would make the
        // later ones fail here too. The first failure reported is the one to look at.
        EXPECT_FALSE(fs::exists(dir / "out.ddf")) << c.what << ": no output file may be left";
    }
}

// A refused compile must not touch an output that is already there. Link 9 is outside 1 to 5, so
// the source fails on its second line.
TEST_F(DdfTool, FailedCompileLeavesTheOldOutputAndNoTemporaryFile) {
    write_text(dir / "out.ddf", "previous");
    write_text(dir / "GM6TST1.sys", "system GM6TST1\nlink 9\n");
    ToolRun r = run("compile '" + (dir / "GM6TST1.sys").string() + "' '" +
                    (dir / "out.ddf").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_text(dir / "out.ddf"), "previous");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    // The source and the old output. A third entry would be a temporary file that the tool had
    // left behind.
    EXPECT_EQ(files, 2u);
}

// Works on a copy of the data tree, so that removing a source does not harm the shipped ones. The
// build must name the missing record and leave no master file behind.
TEST_F(DdfTool, BuildRefusesASystemWhoseAirBagRecordIsMissing) {
    fs::create_directories(dir / "src");
    fs::copy(kSource / "data", dir / "src", fs::copy_options::recursive);
    fs::remove(dir / "src" / "systems" / "GMADRM1.sys");
    ToolRun r =
        run("build '" + (dir / "src").string() + "' '" + (dir / "out" / "GM_TOOLS").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("record GMADRM1 does not exist"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "out" / "GM_TOOLS" / "GMMASTR1.DDF"));
}

// Every shipped system source: compile, dump, compare statements, compile again.
TEST_F(DdfTool, EveryShippedSystemSourceRoundTrips) {
    std::size_t count = 0;
    for (const auto& e : fs::directory_iterator(kSource / "data" / "systems")) {
        const fs::path src = e.path();
        const fs::path bin = dir / (src.stem().string() + ".ddf");
        // The file is written under the test's own directory and serves as the reference for the
        // second compile below.
        ToolRun c = run("compile '" + src.string() + "' '" + bin.string() + "'");
        ASSERT_EQ(c.status, 0) << c.output;
        // Without a second path the dump goes to the output. Because stderr is joined to it, a
        // stray message from the tool would also count as a difference.
        ToolRun d = run("dump '" + bin.string() + "'");
        ASSERT_EQ(d.status, 0) << d.output;
        // Compares statements and not the raw text, since the comments of a source do not pass
        // through the binary form.
        EXPECT_EQ(statements(d.output), statements(read_text(src))) << src;
        // The dump is saved under the source's own file name and compiled again. Equal statements
        // could still hide a difference in meaning; equal bytes from both compiles rule that out.
        write_text(dir / src.filename(), d.output);
        ToolRun again = run("compile '" + (dir / src.filename()).string() + "' '" +
                            (dir / "again.ddf").string() + "'");
        ASSERT_EQ(again.status, 0) << again.output;
        EXPECT_EQ(read_text(dir / "again.ddf"), read_text(bin)) << src;
        ++count;
    }
    // An empty directory would let the loop pass without checking anything.
    EXPECT_GT(count, 0u);
}

// The built GM_TOOLS files dump back to the shipped sources, and a tree built
// from the dumps gives the same bytes.
TEST_F(DdfTool, BuiltFilesDumpBackToTheShippedSources) {
    // These are the files that the build made, so the test needs a finished build and not just the
    // tool.
    const fs::path tools = kBinary / "GM_TOOLS";
    fs::create_directories(dir / "src" / "systems");
    fs::create_directories(dir / "src" / "vin");
    fs::create_directories(dir / "src" / "info");
    fs::create_directories(dir / "src" / "settings");
    // Given a directory as second path, the dump of a master file writes one source for each
    // record into it.
    for (const char* master : {"GMMASTR1.DDF", "GMMASTR2.DDF"}) {
        ToolRun r = run("dump '" + (tools / master).string() + "' '" +
                        (dir / "src" / "systems").string() + "'");
        ASSERT_EQ(r.status, 0) << r.output;
    }
    // Goes by the dumped files. One without a shipped source of the same name is compared with an
    // empty text and fails.
    for (const auto& e : fs::directory_iterator(dir / "src" / "systems"))
        EXPECT_EQ(statements(read_text(e.path())),
                  statements(read_text(kSource / "data" / "systems" / e.path().filename())))
            << e.path().filename();
    // Pairs each remaining file with the subdirectory in which the build looks for its source, so
    // that the dumps together form a tree that can be built again.
    const std::pair<const char*, const char*> others[] = {{"GMVN1.REF", "vin"},
                                                          {"GMVN2.REF", "vin"},
                                                          {"GMSYST.INF", "info"},
                                                          {"GMDFLT.DAT", "settings"},
                                                          {"GMOPTN.DAT", "settings"}};
    for (const auto& [file, sub] : others) {
        ToolRun r =
            run("dump '" + (tools / file).string() + "' '" + (dir / "src" / sub).string() + "'");
        ASSERT_EQ(r.status, 0) << r.output;
    }
    // The dumps choose their own names: the reference files keep theirs with a small ref, while
    // the information and settings files become txt.
    for (const char* f : {"vin/GMVN1.ref", "vin/GMVN2.ref", "info/GMSYST.txt",
                          "settings/GMDFLT.txt", "settings/GMOPTN.txt"})
        EXPECT_EQ(statements(read_text(dir / "src" / f)),
                  statements(read_text(kSource / "data" / f)))
            << f;
    // This file is plain text and has no dump, so it is copied to complete the tree.
    fs::copy_file(kSource / "data" / "KVXINFO.TXT", dir / "src" / "KVXINFO.TXT");
    ToolRun b =
        run("build '" + (dir / "src").string() + "' '" + (dir / "out" / "GM_TOOLS").string() + "'");
    ASSERT_EQ(b.status, 0) << b.output;
    // Here the bytes must be equal, not just the statements: the dumps have to carry all that goes
    // into the seven files.
    for (const char* f : {"GMMASTR1.DDF", "GMMASTR2.DDF", "GMVN1.REF", "GMVN2.REF", "GMSYST.INF",
                          "GMDFLT.DAT", "GMOPTN.DAT"})
        EXPECT_EQ(read_text(dir / "out" / "GM_TOOLS" / f), read_text(tools / f)) << f;
}

// Looks for two whole lines, spacing included, so a change of column width or order fails here.
// The second has a dash for derm where the first has 0.
TEST_F(DdfTool, ListShowsOneLinePerRecord) {
    ToolRun r = run("list --tools '" + (kBinary / "GM_TOOLS").string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(
        r.output.find("GM6TBI1  link 1  modes 2  messages  0  frame  20  fields  69  derm 0\n"),
        std::string::npos)
        << r.output;
    EXPECT_NE(
        r.output.find("GMADRM1  link 5  modes 4  messages  9  frame  23  fields  65  derm -\n"),
        std::string::npos);
    // Every listed record comes from a shipped source.
    std::istringstream lines(r.output);
    std::string line;
    std::size_t count = 0;
    while (std::getline(lines, line)) {
        // The first seven characters of a line are the record's name, such as GM6TBI1, and the
        // source has the same name with .sys.
        EXPECT_TRUE(fs::exists(kSource / "data" / "systems" / (line.substr(0, 7) + ".sys")))
            << line;
        ++count;
    }
    // The loop is happy with no lines at all, so the count makes sure that it had some to check.
    EXPECT_GT(count, 1u);
}

// Checks the files that the build produced at fixed offsets, without the program's own builders. A
// wrong settings source is therefore found even when tool and program agree with each other.
TEST_F(DdfTool, ShippedSettingsAndInformationFileHaveTheirLayouts) {
    const std::string config = read_text(kBinary / "GM_TOOLS" / "GMDFLT.DAT");
    // The size is settled first, because the fixed offsets below are good only in a file of full
    // length.
    ASSERT_EQ(config.size(), 143u);
    EXPECT_EQ(config.substr(0, 10), "GMDFLT.DAT");
    EXPECT_EQ(config.substr(10, 17), "1G2NE27R1GC100001");
    EXPECT_EQ(config[27], '\0');
    EXPECT_EQ(static_cast<unsigned char>(config[28]), 66);  // page length
    EXPECT_EQ(config[29], 1);                               // vehicle port Lpt2
    EXPECT_EQ(config[30], 0);                               // printer port Lpt1
    EXPECT_EQ(config[31], '\0');                            // data directory: the start directory
    const std::string options = read_text(kBinary / "GM_TOOLS" / "GMOPTN.DAT");
    ASSERT_EQ(options.size(), 22u);
    EXPECT_EQ(options.substr(0, 10), "GMOPTN.DAT");
    // The values in file order from offset 10. The pre-store length is 16, 0 and the record length
    // 0xFF, 0xFF, both low byte first; the last byte is the divisor 1.
    const unsigned char expected[12] = {0x07, 1, 1, 0, 0, 16, 0, 0xFF, 0xFF, 0, 0, 1};
    // The length 12 is given because the array holds zeros; without it the string would end at the
    // first of them.
    EXPECT_EQ(options.substr(10), std::string(reinterpret_cast<const char*>(expected), 12));
    const std::string info = read_text(kBinary / "KVXINFO.TXT");
    EXPECT_GT(info.size(), 5120u);
    EXPECT_NE(info.find("\r\n"), std::string::npos);
    // With CR LF endings an empty line reads CR LF CR LF, so two LF in a row come from lines that
    // lack their CR.
    EXPECT_EQ(info.find("\n\n"), std::string::npos) << "every line ends in CR LF";
}

}  // namespace
