// Translate through its keys in a whole program harness: the known buffer file
// DEMO5.GDF to a dBase table and to a text report, the Abort/Overwrite
// question, an unreadable source, Esc at a name, a failing disk that leaves an
// older table whole, and a frame file's single record.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "files/translation.h"
#include "support/program_harness.h"
#include "translation_fixture.h"
#include "vehicle/fixture_bytes.h"

namespace korvex {
namespace {

using platform::DosOp;

std::string demo_file() {
    std::ifstream in(std::string(KORVEX_SOURCE_DIR) + "/tests/fixtures/files/DEMO5.GDF.hex");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto bytes = test::bytes_from_annotated(text);
    return {bytes.begin(), bytes.end()};
}

// The Translate item over a started program whose data directory is the start
// directory, holding DEMO5.GDF.
struct TranslateRun {
    test::ProgramRun run;
    u16 record_length = 0;
    u8 status = 0xEE;
    u8 quiet = 0xEE;

    TranslateRun() {
        run.put_shipped_tools();
        run.put_file("DEMO5.GDF", demo_file());
    }
    test::ProgramResult go(std::string_view keys) {
        return run.run_entry(
            [&](Context& cx, const std::string&) {
                test::start_like_the_program(cx);
                status = translate_data_file(cx);
                quiet = cx.st.quiet;
                record_length = cx.st.record_length;
            },
            keys);
    }
};

// Dbase, the source DEMO5, the destination OUT.
constexpr const char* kToDbase = "key d\ntype DEMO5\nkey Enter\ntype OUT\nkey Enter\n";
constexpr const char* kToText = "key t\ntype DEMO5\nkey Enter\ntype OUT\nkey Enter\n";

TEST(TranslateProgram, MenuAndExit) {
    TranslateRun t;
    const auto r = t.go("dump\nkey Right\ndump\nkey Left\nkey Enter\n");
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][22].substr(0, 30), "TRANSLATE:  Dbase  Exit  Text ");
    EXPECT_EQ(r.dumps[0][23].substr(0, 15), "Exit this mode ");
    EXPECT_EQ(r.dumps[1][23].substr(0, 41), "Translate data file to ASCII text format ");
    EXPECT_EQ(t.status, kStatusOk);
    EXPECT_FALSE(t.run.exists("OUT.DBF"));
    EXPECT_EQ(r.row(0).substr(37, 7), "KORVEX ");  // the vehicle header is drawn again
}

// The table through the keys is the one the dBase writer gives for the same
// record (read back by two readers in translation_dbase_test.cpp).
TEST(TranslateProgram, BufferFileToDbase) {
    TranslateRun t;
    const auto r =
        t.go(std::string("key d\ndump\ntype DEMO5\nkey Enter\ndump\ntype OUT\nkey Enter\n"));
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][0].substr(0, 21), "Available Data Files:");
    EXPECT_EQ(r.dumps[0][1].substr(0, 5), "DEMO5");
    EXPECT_EQ(r.dumps[0][23].substr(0, 38), "Enter source file to translate from...");
    EXPECT_EQ(r.dumps[1][18].substr(0, 21), "INPUT FILE: DEMO5.GDF");
    EXPECT_EQ(r.dumps[1][23].substr(0, 41), "Enter destination file to translate to...");
    const std::string table = t.run.read_file("OUT.DBF");
    ASSERT_EQ(table.size(), 801u + 5 * 145);
    test::ProgramRun direct;
    ASSERT_TRUE(direct.put_shipped_tools());
    direct.run_entry(
        [&](Context& cx, const std::string&) {
            test::start_like_the_program(cx);
            test::load_demo_record(cx, 5, 2);
            set_current_filename(cx, "DEMO.DBF");
            file_create(cx);
            write_dbase_header(cx, 5);
            write_dbase_records(cx, 5);
            file_close(cx);
        },
        "");
    EXPECT_EQ(table, direct.read_file("DEMO.DBF"));
    EXPECT_FALSE(t.run.exists("OUT.DB$"));
    EXPECT_EQ(t.status, kStatusOk);
    EXPECT_EQ(t.quiet, 0);
}

// The report of the trigger frame (frame 2: 850 RPM, codes (24) and (12)),
// with no lone CR before it and no form feed anywhere.
TEST(TranslateProgram, BufferFileToText) {
    TranslateRun t;
    t.go(kToText);
    const std::string text = t.run.read_file("OUT.TXT");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(0, 46), "KORVEX (R)  Vehicle Diagnostic Status Report\r\n");
    EXPECT_EQ(text.find('\f'), std::string::npos);
    EXPECT_NE(text.find("Vehicle Make: PONTIAC   \r\nModel Year: 1986\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nEngine Speed...................  850 RPM\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nMAP Sensor Voltage............. 2.51 VDC\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nFactory Test Mode..............   No\r\n"), std::string::npos);
    const std::string codes = "TROUBLE CODE STATUS\r\n" + std::string(48, '-') +
                              "\r\nCurrent ECM Codes\r\n"
                              "(24) VEHICLE SPEED SENSOR CIRCUIT MALFUNCTION\r\n"
                              "(12) NO DISTRIBUTOR REFERENCE PULSES\r\n";
    ASSERT_GE(text.size(), codes.size());
    EXPECT_EQ(text.substr(text.size() - codes.size()), codes);
}

// An existing name asks Abort or Overwrite: Abort asks for another name,
// Overwrite puts the new table in the old one's place.
TEST(TranslateProgram, AbortOrOverwriteAnExistingFile) {
    TranslateRun t;
    t.run.put_file("OUT.DBF", "older");
    const auto r = t.go(
        "key d\ntype DEMO5\nkey Enter\ntype OUT\nkey Enter\ndump\nkey a\ndump\n"
        "type NEW\nkey Enter\n");
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][22].substr(0, 24), "FILE:  Abort  Overwrite ");
    EXPECT_NE(r.dumps[0][24].find("FILE BY THIS NAME ALREADY EXISTS"), std::string::npos);
    EXPECT_EQ(r.dumps[1][23].substr(0, 41), "Enter destination file to translate to...");
    EXPECT_EQ(t.run.read_file("OUT.DBF"), "older");
    EXPECT_EQ(t.run.read_file("NEW.DBF").size(), 801u + 5 * 145);

    TranslateRun o;
    o.run.put_file("OUT.DBF", "older");
    o.go(std::string(kToDbase) + "key o\n");
    EXPECT_EQ(o.run.read_file("OUT.DBF").size(), 801u + 5 * 145);
    EXPECT_FALSE(o.run.exists("OUT.DB~"));
}

// The disk fills up while the table is written: "DISK FULL", and the older
// table of that name is as it was, with no half-written file beside it.
TEST(TranslateProgram, FailingDiskLeavesTheOlderTable) {
    TranslateRun t;
    t.run.put_file("OUT.DBF", "older");
    int writes = 0;
    t.run.dos_options().fault = [&](DosOp op, const std::string& path) {
        const bool fresh = path.size() > 4 && path.substr(path.size() - 4) == ".DB$";
        return op == DosOp::kWrite && fresh && ++writes == 3 ? ENOSPC : 0;
    };
    const auto r =
        t.go("key d\ntype DEMO5\nkey Enter\ntype OUT\nkey Enter\nkey o\ndump\nkey Esc\n");
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][24].substr(0, 18), "ERROR=> DISK FULL ");
    EXPECT_EQ(r.dumps[0][12].substr(28, 20), "Processing record: 2");
    EXPECT_EQ(t.run.read_file("OUT.DBF"), "older");
    EXPECT_FALSE(t.run.exists("OUT.DB$"));
    EXPECT_EQ(t.status, kStatusOk);
}

// A source that is not a data file is refused before any destination is asked.
TEST(TranslateProgram, UnreadableSourceEndsTheTranslation) {
    TranslateRun t;
    std::string bad = demo_file();
    bad[0] = 'X';
    t.run.put_file("BAD.GDF", bad);
    const auto r = t.go("key d\ntype BAD\nkey Enter\ndump\nkey Esc\n");
    ASSERT_GE(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0][24].substr(0, 36), "ERROR=> FILE ID MISMATCH IN BAD.GDF ");
    EXPECT_EQ(t.status, kStatusOk);
    EXPECT_EQ(r.row(23).find("Enter destination"), std::string::npos);
}

TEST(TranslateProgram, EscAtEitherNameWritesNothing) {
    for (const char* keys : {"key d\nkey Esc\n", "key t\ntype DEMO5\nkey Enter\nkey Esc\n"}) {
        TranslateRun t;
        t.go(keys);
        EXPECT_EQ(t.status, kStatusOk) << keys;
        EXPECT_FALSE(t.run.exists("OUT.DBF")) << keys;
        EXPECT_FALSE(t.run.exists("OUT.TXT")) << keys;
    }
}

// A frame file gives one record, numbered -P, and does not leave its one
// record as the record length.
TEST(TranslateProgram, FrameFileGivesOneRecord) {
    TranslateRun t;
    std::string frame_file = demo_file().substr(0, 37);
    frame_file[0] = '\xEA';
    const auto frame = test::demo_frame(2);
    frame_file += std::string(frame.begin(), frame.end());
    frame_file += std::string("\0\0", 2);
    t.run.put_file("ONE.GDF", frame_file);
    t.go("key d\ntype ONE\nkey Enter\ntype OUT\nkey Enter\n");
    const std::string table = t.run.read_file("OUT.DBF");
    ASSERT_EQ(table.size(), 801u + 145);
    EXPECT_EQ(table.substr(4, 4), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(table.substr(801 + 133, 12), "24 12 -16   ");  // P is the option's 16
    EXPECT_GT(t.record_length, 1);  // the one record is not left as the setting
}

// From the main menu: Disk, Translate, Text; afterwards the file is the
// current data and the data screen shows its trigger frame.
TEST(TranslateProgram, FromTheMainMenuThroughTheDiskScreen) {
    test::ProgramRun run;
    if (!run.put_shipped_tools()) GTEST_SKIP() << "the build has no GM_TOOLS";
    run.put_file("DEMO5.GDF", demo_file());
    const auto r = run.run(std::string("key Enter\nkey 2\nkey Enter\nkey Enter\nkey d\nkey t\n") +
                           // The report looks at the keys as it goes: the next ones wait.
                           kToText + "wait 1\ndump\nkey e\ndump\nkey e\nkey 3\n");
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][22].substr(0, 47), "DISK:  Delete  Exit  Retrieve  Save  Translate ");
    EXPECT_NE(run.read_file("OUT.TXT").find("Engine Speed...................  850 RPM\r\n"),
              std::string::npos);
    const std::string& rpm_row = r.dumps[1][6];
    EXPECT_EQ(rpm_row.substr(2, 12), "Engine Speed");
    EXPECT_NE(rpm_row.find("850 RPM"), std::string::npos) << rpm_row;
    EXPECT_EQ(r.dumps[1][22].substr(1, 9), "Configure");
}

}  // namespace
}  // namespace korvex
