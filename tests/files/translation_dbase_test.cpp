// The dBase III table of a known record of the demo system, written by the
// translation and read back by two independent readers (shapelib's dbfdump
// and Python's dbfread): field names, types, widths, decimals, the record
// count and every value, Frame_num from -P on, blank Trbl_Codes without codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/translation.h"
#include "report/report_fixture.h"
#include "support/command.h"
#include "support/program_harness.h"
#include "support/test_machine.h"
#include "translation_fixture.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

using test::Command;

// Both streams, as a user at the terminal sees them.
Command run_command(const std::string& cmd) {
    return test::run_command(cmd + " 2>&1");
}

bool have(const char* program) {
    return run_command(std::string("command -v ") + program).exit_code == 0;
}

// Writes the table of the known record (R frames, P before the trigger) as DEMO.DBF.
std::string translate_record(test::ProgramRun& run, u16 r, u16 p) {
    bool ok = false;
    run.run_entry(
        [&](Context& cx, const std::string&) {
            test::start_like_the_program(cx);
            if (!test::load_demo_record(cx, r, p)) return;
            set_current_filename(cx, "DEMO.DBF");
            if (file_create(cx) != kStatusOk) return;
            ok = write_dbase_header(cx, r) == kStatusOk && write_dbase_records(cx, r) == kStatusOk;
            ok = file_close(cx) == kStatusOk && ok;
        },
        "");
    EXPECT_TRUE(ok);
    return run.dir() + "/DEMO.DBF";
}

constexpr const char* kDbfreadScript = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], raw=False, char_decode_errors='strict')
print('records', len(t))
for f in t.fields:
    print('field', f.name, f.type, f.length, f.decimal_count)
for rec in t:
    print('|'.join(repr(v) for v in rec.values()))
)";

TEST(DbaseTable, HeaderAndSizeOfTheKnownRecord) {
    test::ProgramRun run;
    if (!run.put_shipped_tools()) GTEST_SKIP() << "the build has no GM_TOOLS";
    translate_record(run, 5, 2);
    const std::string b = run.read_file("DEMO.DBF");
    // 23 data slots: a header of 32 x 26 + 1 bytes, records of 6 x 25 + 1.
    ASSERT_EQ(b.size(), 833u + 5 * 151);  // no end-of-file byte after the last record
    EXPECT_EQ(b.substr(0, 12), std::string("\x03\x67\x03\x07\x05\0\0\0\x41\x03\x97\0", 12));
    EXPECT_EQ(b.substr(12, 20), std::string(20, '\0'));
    EXPECT_EQ(b[832], '\x0D');
    EXPECT_EQ(b.substr(32, 11), std::string("ENGINE_RPM\0", 11));  // slot 1
    EXPECT_EQ(b[43], 'N');
    EXPECT_EQ(b[48], 6);
    EXPECT_EQ(b.substr(32 * 24, 12), std::string("Trbl_Codes\0C", 12));
    EXPECT_EQ(b.substr(32 * 25, 12), std::string("Frame_num\0\0N", 12));
    // Record 1: not deleted, engine speed left-aligned in its column.
    EXPECT_EQ(b.substr(833, 13), " 800   2.51  ");
    EXPECT_EQ(b.substr(833 + 1 + 6 * 23, 12), "      -2    ");  // no codes, then -P
}

struct Field {
    const char* name;
    char type;
    int decimals;
};
// Slots 1 to 23 of GM6TBI1, then the two columns of the translation.
constexpr Field kFields[] = {
    {"ENGINE_RPM", 'N', 0}, {"MAP_VOLT", 'N', 2},                            // code 29: hundredths
    {"THROT_VOLT", 'N', 2}, {"O2_VOLTS", 'N', 0},   {"VHCL_SPEED", 'N', 1},  // code 2: one decimal
    {"BATT_VOLT", 'N', 1},  {"IAC_POS", 'N', 0},    {"BLM", 'N', 0},        {"FCTRY_TEST", 'C', 0},
    {"BATT_STAT", 'C', 0},  {"CLR_FLOOD", 'C', 0},  {"LEARN_CTRL", 'C', 0}, {"ASYNC_MODE", 'C', 0},
    {"FUEL_MIXT", 'C', 0},  {"LOOP_STAT", 'C', 0},  {"PWR_STR_SW", 'C', 0}, {"AC_REQUEST", 'C', 0},
    {"CRANK_STAT", 'C', 0}, {"PN_SW", 'C', 0},      {"TCC", 'C', 0},        {"FAN_RELAY", 'C', 0},
    {"AC_CLUTCH", 'C', 0},  {"INTEGRATOR", 'N', 0}, {"Trbl_Codes", 'C', 0}, {"Frame_num", 'N', 0},
};
constexpr int kColumns = 25;

// The column texts of the five frames (see demo_frame), trailing blanks dropped.
const std::array<std::array<const char*, kColumns>, 5> kRecords = {{
    {"800",  "2.51", "0.49", "0",    "40",   "14.2", "10",   "128",  "  No",
     "Norm", "  No", "  No", "  No", "Lean", "  No", "  On", " Yes", "  No",
     "  No", " Off", " Off", " Off", "128",  "",     "-2"},
    {"825",  "2.51", "0.49", "0",    "41",   "14.2", "11",   "128",  " Yes",
     "High", "  No", "  No", "  No", "Lean", "  No", "  On", " Yes", "  No",
     "  No", " Off", " Off", " Off", "128",  "",     "-1"},
    // Codes (24) and (12), in the order of their bits.
    {"850",  "2.51", "0.49", "0",    "42",   "14.2",  "12",   "128",  "  No",
     "Norm", "  No", "  No", "  No", "Lean", "  No",  "  On", " Yes", "  No",
     "  No", " Off", " Off", " Off", "128",  "24 12", "0"},
    {"875",  "2.51", "0.49", "0",    "43",   "14.2", "13",   "128",  "  No",
     "Norm", "  No", "  No", "  No", "Lean", "  No", "  On", " Yes", "  No",
     "  No", " Off", " Off", " Off", "128",  "42",   "1"},
    // Every flag of byte 14: " Low" of its battery bit stands over slot 10.
    {"900",  "2.51", "0.49", "0",    "44",   "14.2", "14",   "128",  "  No",
     " Low", " Yes", " Yes", " Yes", "Rich", " Yes", "  On", " Yes", "  No",
     "  No", " Off", " Off", " Off", "128",  "",     "2"},
}};

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST(DbaseTable, ReadBackByDbfread) {
    // make test installs the readers (scripts/ensure-deps.sh); none must not pass.
    ASSERT_EQ(run_command("/usr/bin/python3 -c 'import dbfread'").exit_code, 0)
        << "python3-dbfread is not installed (scripts/ensure-deps.sh)";
    test::ProgramRun run;
    if (!run.put_shipped_tools()) GTEST_SKIP() << "the build has no GM_TOOLS";
    const std::string table = translate_record(run, 5, 2);
    const std::string script = run.dir() + "/read.py";
    std::ofstream(script) << kDbfreadScript;
    const Command c = run_command("/usr/bin/python3 " + script + " " + table);
    ASSERT_EQ(c.exit_code, 0) << c.out;
    // dbfread keeps the leading blanks of a character column and gives
    // numbers as Python numbers (an empty character column as '').
    std::string want = "records 5\n";
    for (const Field& f : kFields)
        want += std::string("field ") + f.name + " " + f.type + " 6 " + std::to_string(f.decimals) +
                "\n";
    for (const auto& rec : kRecords) {
        for (int i = 0; i < kColumns; ++i) {
            if (i) want += '|';
            want += kFields[i].type == 'C' ? "'" + std::string(rec[i]) + "'" : rec[i];
        }
        want += '\n';
    }
    EXPECT_EQ(c.out, want);
}

TEST(DbaseTable, ReadBackByDbfdump) {
    ASSERT_TRUE(have("dbfdump")) << "shapelib is not installed (scripts/ensure-deps.sh)";
    test::ProgramRun run;
    if (!run.put_shipped_tools()) GTEST_SKIP() << "the build has no GM_TOOLS";
    const std::string table = translate_record(run, 5, 2);
    const Command c = run_command("dbfdump -h -m -r " + table);
    ASSERT_EQ(c.exit_code, 0) << c.out;
    // dbfdump gives its field list, then per record "NAME: value" lines with
    // the value's blanks trimmed.
    std::string want;
    for (int i = 0; i < kColumns; ++i) {
        const Field& f = kFields[i];
        const char* kind = f.type == 'C' ? "C/String" : f.decimals ? "N/Double" : "N/Integer";
        want += "Field " + std::to_string(i) + ": Type=" + kind + ", Title=`" + f.name +
                "', Width=6, Decimals=" + std::to_string(f.decimals) + "\n";
    }
    for (std::size_t r = 0; r < kRecords.size(); ++r) {
        want += "\nRecord: " + std::to_string(r) + "\n";
        for (int i = 0; i < kColumns; ++i)
            want += std::string(kFields[i].name) + ": " + trimmed(kRecords[r][i]) + "\n";
    }
    std::string got;
    std::istringstream lines(c.out);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": ");
        if (line.rfind("Field ", 0) != 0 && line.rfind("Record", 0) != 0 &&
            colon != std::string::npos)
            line = line.substr(0, colon + 2) + trimmed(line.substr(colon + 2));
        got += line + "\n";
    }
    while (!got.empty() && got.back() == '\n') got.pop_back();
    while (!want.empty() && want.back() == '\n') want.pop_back();
    EXPECT_EQ(got, want);
}

// A buffer of 200 frames with 16 before the trigger: Frame_num runs from -16
// to 183 and record 17 carries " 0".
TEST(DbaseTable, FrameNumbersFromMinusP) {
    test::ProgramRun run;
    if (!run.put_shipped_tools()) GTEST_SKIP() << "the build has no GM_TOOLS";
    translate_record(run, 200, 16);
    const std::string b = run.read_file("DEMO.DBF");
    ASSERT_EQ(b.size(), 833u + 200 * 151);
    EXPECT_EQ(b.substr(4, 4), std::string("\xC8\0\0\0", 4));
    auto frame_num = [&](int record) { return b.substr(833 + 151 * record + 145, 6); };
    EXPECT_EQ(frame_num(0), "-16   ");
    EXPECT_EQ(frame_num(15), "-1    ");
    EXPECT_EQ(frame_num(16), " 0    ");
    EXPECT_EQ(frame_num(199), " 183  ");
}

// The first two current codes by their numbers: two characters and a blank
// each, a number of three characters ends the column; empty entries and texts
// without a number give nothing.
TEST(DbaseTable, TroubleCodeColumn) {
    struct Row {
        std::vector<u8> codes;
        const char* column;
    } rows[] = {
        {{}, "      "},     {{1}, "12    "},    {{1, 3}, "12 7  "},    {{1, 2}, "12 123"},
        {{2, 1}, "123   "}, {{4, 1}, "12    "}, {{1, 1, 3}, "12 12 "}, {{0, 3}, "7     "},
    };
    for (const auto& row : rows) {
        test::Bench b;
        const std::string texts = "(12) ONE$(123) TWO$(7) THREE$NO NUMBER$";
        std::copy(texts.begin(), texts.end(), b.st.code_texts.begin());
        b.st.current_code_count = static_cast<u8>(row.codes.size());
        std::copy(row.codes.begin(), row.codes.end(), b.st.current_codes.begin());
        u8 column[6];
        std::fill_n(column, 6, ' ');
        trouble_code_column(b.cx, column);
        EXPECT_EQ(std::string(column, column + 6), row.column) << row.codes.size();
    }
}

// A slot between 1 and M that no field holds still gets a readable column.
TEST(DbaseTable, EmptySlotGetsAColumnOfItsOwn) {
    test::ProgramRun run;
    run.run_entry(
        [&](Context& cx, const std::string&) {
            test::load_report_system(cx.st);  // slots 1, 2, 3 and 5
            cx.st.capture_memory.assign(64, 0);
            set_current_filename(cx, "GAP.DBF");
            file_create(cx);
            write_dbase_header(cx, 1);
            write_dbase_records(cx, 1);
            file_close(cx);
        },
        "");
    const std::string b = run.read_file("GAP.DBF");
    ASSERT_EQ(b.size(), 32u * 8 + 1 + 6 * 7 + 1);
    EXPECT_EQ(b.substr(32 * 4, 12), std::string("SLOT_4\0\0\0\0\0C", 12));
    EXPECT_EQ(b.substr(32 * 5, 12), std::string("VHCL_SPEED\0N", 12));
    ASSERT_EQ(run_command("/usr/bin/python3 -c 'import dbfread'").exit_code, 0);
    const Command c = run_command("/usr/bin/python3 -c \"import dbfread; t = dbfread.DBF('" +
                                  run.dir() + "/GAP.DBF'); print([f.name for f in t.fields])\"");
    EXPECT_EQ(c.out,
              "['ENGINE_RPM', 'LOOP_STAT', 'RUNR_TEMP', 'SLOT_4', 'VHCL_SPEED', 'Trbl_Codes', "
              "'Frame_num']\n");
}

}  // namespace
}  // namespace korvex
