// The data screen's commands in the whole program: Info with the GMSYST.INF
// text, Exchange written into the master file, paging from the main menu.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "support/vin_program.h"

namespace korvex {
namespace {

using test::kLeaveProgram;
using test::kToVinEntry;

// The default VIN, confirmed: GM6TBI1 under the main menu.
const std::string kToMainMenu = std::string(kToVinEntry) + "key Enter\nkey y\n";

// The script pauses at four points: the field selection, the description, the selection again
// after any key, and the main menu after Esc. Info therefore returns to the selection it was
// called from, and only Esc there leaves the command.
TEST(DataScreenProgram, InfoShowsTheFieldsDescription) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const auto r =
        run.run(kToMainMenu + "key i\ndump\nkey Enter\ndump\nkey Space\ndump\nkey Esc\ndump\n" +
                kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    // The script asks for four dumps; the fifth comes after them, so indexes 0 to 3 follow the
    // script's order.
    ASSERT_EQ(r.dumps.size(), 5u);
    EXPECT_EQ(r.dumps[0][22].substr(0, 5), "INFO:");
    EXPECT_EQ(r.dumps[0][24].substr(10, 36), "SELECT DATA FIELD THEN PRESS \"Enter\"");
    const auto& info = r.dumps[1];
    EXPECT_EQ(info[0].substr(23, 33), "KORVEX SYSTEM INFORMATION DISPLAY");
    EXPECT_EQ(info[1].substr(0, 2), "\xC9\xCD");
    EXPECT_EQ(info[2].substr(2, 38), "Selected Data Field Information =>    ");
    EXPECT_EQ(info[2].substr(41, 12), "Engine Speed");
    // The number ends in the fifth column of its cell and the unit starts in the seventh, so with
    // the cell at column 69 the 0 stands in column 73 and RPM begins in column 75.
    EXPECT_EQ(info[2].substr(69, 9), "    0 RPM");
    // Searching the whole row fixes where the text breaks between rows 5 and 6, but not the column
    // it starts in.
    EXPECT_NE(info[5].find("Engine Speed is the crankshaft speed in revolutions per minute,"),
              std::string::npos);
    EXPECT_NE(info[6].find("taken from the distributor reference pulses."), std::string::npos);
    EXPECT_EQ(info[24].substr(10, 28), "Press any key to continue...");
    // Back in the selection on the data screen.
    EXPECT_EQ(r.dumps[2][6].substr(2, 12), "Engine Speed");
    EXPECT_EQ(r.dumps[2][22].substr(0, 5), "INFO:");
    EXPECT_EQ(r.dumps[3][22].substr(1, 9), "Configure");
}

// The four paging keys alternate between a refused and an accepted move: PgUp beeps, PgDn opens
// page 2, PgDn beeps, PgUp returns to page 1. Each dump follows an accepted move in the first half
// and the whole sequence in the second.
TEST(DataScreenProgram, PagingFromTheMainMenu) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const auto r = run.run(kToMainMenu + "key PgUp\nkey PgDn\ndump\nkey PgDn\nkey PgUp\ndump\n" +
                           kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.beeps, 2);  // PgUp on page 1, PgDn on page 2
    // Row 6, column 2 is the first cell of either page, so the name found there tells which page
    // is drawn.
    EXPECT_EQ(r.dumps[0][6].substr(2, 19), "Coolant Temperature");
    // Column 79 lies outside the frame and holds the page mark: an up arrow in row 6 on page 2, a
    // down arrow in row 20 on page 1.
    EXPECT_EQ(r.dumps[0][6][79], '\x18');
    EXPECT_EQ(r.dumps[1][6].substr(2, 12), "Engine Speed");
    EXPECT_EQ(r.dumps[1][20][79], '\x19');
}

TEST(DataScreenProgram, PgDnBeepsWithoutASecondPage) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    // GM8PFI1 has one field, in slot 1.
    const auto r =
        run.run(std::string(kToVinEntry) +
                "type 1g9jc51x8j1100001\nkey Enter\nkey y\nkey PgDn\ndump\n" + kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(r.dumps[0][6].substr(2, 12), "Engine Speed");
    // A blank in column 79 of row 20 means no arrow is offered, which agrees with the beep.
    EXPECT_EQ(r.dumps[0][20][79], ' ');
}

// Exchange swaps Engine Speed (slot 1, a value) and Closed Loop Status (slot
// 2, a bit); the master file carries the swap into the next run.
TEST(DataScreenProgram, ExchangeIsWrittenIntoTheMasterFile) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    // Read before the run, because the run itself rewrites this file and the comparison below
    // needs the old bytes.
    const std::string before = run.read_file("GM_TOOLS/GMMASTR1.DDF");
    const auto r =
        run.run(kToMainMenu +
                "key o\nkey x\ndump\nkey y\ndump\nkey Enter\ndump\nkey Down\nkey Enter\ndump\n"
                "key Esc\nkey e\n" +
                kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(
        r.dumps[0][24].find("CURRENT VEHICLE DATA WILL BE LOST, DO YOU WANT TO CONTINUE? (Y/N)"),
        std::string::npos);
    EXPECT_EQ(r.dumps[1][22].substr(0, 9), "Exchange:");
    EXPECT_EQ(r.dumps[1][24].substr(10, 35), "SELECT FIRST DATA FIELD TO EXCHANGE");
    EXPECT_EQ(r.dumps[2][24].substr(10, 36), "SELECT SECOND DATA FIELD TO EXCHANGE");
    // Redrawn with the new places.
    EXPECT_EQ(r.dumps[3][6].substr(2, 18), "Closed Loop Status");
    EXPECT_EQ(r.dumps[3][7].substr(2, 12), "Engine Speed");

    const std::string after = run.read_file("GM_TOOLS/GMMASTR1.DDF");
    // The swap only overwrites slot bytes, so the length must stay the same.
    ASSERT_EQ(after.size(), before.size());
    std::string expected = before;
    // The record starts with a marker byte just before its name, hence the step back by one. Its
    // header is 19 bytes long, so the layout list begins at record + 19.
    const std::size_t record = before.find("GM6TBI1") - 1;
    // A value entry keeps its slot in the third byte, at +2, while a bit entry has the name before
    // the slot, which puts the slot of bit 0 at +3.
    expected[record + 19 + 2] = 0x02;  // E3 01 [01 -> 02] 23
    expected[record + 31 + 3] = 0x01;  // E1 01 17 [02 -> 01]
    // Comparing the whole file shows that these two bytes changed and nothing else did, in this
    // record or in the others.
    EXPECT_EQ(after, expected);
    EXPECT_FALSE(run.exists("GM_TOOLS/GMMASTR1.NEW"));
    EXPECT_FALSE(run.exists("GM_TOOLS/GMMASTR1.OLD"));
    // The distance from the first non-zero byte to the end is 0 only if there is no such byte, so
    // this expects the capture memory to be all zero after the exchange.
    EXPECT_EQ(run.state().capture_memory.end() - std::find_if(run.state().capture_memory.begin(),
                                                              run.state().capture_memory.end(),
                                                              [](u8 b) { return b != 0; }),
              0);

    // The same ProgramRun keeps its files, so this second start loads the layout from the
    // rewritten master file and not from memory.
    const auto again = run.run(kToMainMenu + "dump\n" + kLeaveProgram);
    EXPECT_EQ(again.exit_code, 0);
    EXPECT_EQ(again.dumps[0][6].substr(2, 18), "Closed Loop Status");
    EXPECT_EQ(again.dumps[0][7].substr(2, 12), "Engine Speed");
}

TEST(DataScreenProgram, ExchangeLeavesTheMasterFileWholeWhenTheWriteFails) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const std::string before = run.read_file("GM_TOOLS/GMMASTR1.DDF");
    run.write_protect("GM_TOOLS", 1);
    // The critical-error dialog of the new file's creation: Abort ends the
    // command without a further message.
    const auto r = run.run(kToMainMenu +
                           "key o\nkey x\nkey y\nkey Enter\nkey Down\nkey Enter\nkey Esc\ndump\n"
                           "key a\ndump\nkey e\n" +
                           kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    // The file is written when Esc ends the selection, so the dialog is already up at the first
    // dump, and the key a then answers it.
    EXPECT_NE(r.dumps[0][22].find("DEVICE ERROR:"), std::string::npos);
    EXPECT_EQ(r.dumps[1][21].substr(0, 8), "OPTIONS:");
    EXPECT_EQ(run.read_file("GM_TOOLS/GMMASTR1.DDF"), before);
    EXPECT_FALSE(run.exists("GM_TOOLS/GMMASTR1.NEW"));
}

// Failures after the new file exists: its writing, setting the old file
// aside, putting the new one in its place. Each fails once.
TEST(DataScreenProgram, ExchangeFailingPartWayKeepsTheOldMasterFile) {
    struct Fault {
        const char* what;
        platform::DosOp op;  // a rename counts as a removal of its old name
        const char* file;
        // The errno value the hook returns for the failing operation.
        int error;
        const char* answer;  // the key that acknowledges the failure
        const char* message;
    };
    const Fault rows[] = {
        {"write of the new file", platform::DosOp::kWrite, "GMMASTR1.NEW", ENOSPC, "Esc",
         "ERROR=> DISK FULL"},
        {"old file set aside", platform::DosOp::kRemove, "GMMASTR1.DDF", EACCES, "Esc", "ERROR=>"},
        {"new file put in place", platform::DosOp::kRemove, "GMMASTR1.NEW", EACCES, "Esc",
         "ERROR=>"},
    };
    for (const Fault& f : rows) {
        SCOPED_TRACE(f.what);
        test::ProgramRun run;
        test::put_vin_tools(run);
        const std::string before = run.read_file("GM_TOOLS/GMMASTR1.DDF");
        run.dos_options().one_step_replace = false;  // the DOS way, with its steps
        // The hook is stored as a copy and its captures are const inside the call; a shared
        // counter can still be lowered there and stays the same for every copy.
        auto left = std::make_shared<int>(1);
        const std::string suffix = std::string("/GM_TOOLS/") + f.file;
        // Returning 0 lets the operation go ahead; any other value makes it fail with that error.
        run.dos_options().fault = [f, left, suffix](platform::DosOp op, const std::string& path) {
            // The size test must come first: for a path shorter than the suffix, the unsigned
            // subtraction would wrap around.
            const bool hit = op == f.op && path.size() >= suffix.size() &&
                             path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
            // Only the first match fails. In the last row both the rename and the later clean-up
            // remove GMMASTR1.NEW, and the clean-up has to succeed for the checks below to hold.
            if (!hit || *left == 0) return 0;
            --*left;
            return f.error;
        };
        const auto r = run.run(
            kToMainMenu + "key o\nkey x\nkey y\nkey Enter\nkey Down\nkey Enter\nkey Esc\ndump\n" +
            "key " + f.answer + "\ndump\nkey e\n" + kLeaveProgram);
        EXPECT_EQ(r.exit_code, 0);
        ASSERT_EQ(r.dumps.size(), 3u);
        EXPECT_NE(r.dump_text(0).find(f.message), std::string::npos) << r.dump_text(0);
        EXPECT_EQ(r.dumps[1][21].substr(0, 8), "OPTIONS:");
        // In the last row the old file has already been set aside when the failure comes, so this
        // also requires that it was put back under its own name.
        EXPECT_EQ(run.read_file("GM_TOOLS/GMMASTR1.DDF"), before);
        EXPECT_FALSE(run.exists("GM_TOOLS/GMMASTR1.NEW"));
        EXPECT_FALSE(run.exists("GM_TOOLS/GMMASTR1.OLD"));
    }
}

TEST(DataScreenProgram, ExchangeAnsweredNoChangesNothing) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const auto r = run.run(kToMainMenu + "key o\nkey x\nkey n\nkey e\n" + kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    // Counting writes is stricter than comparing contents: rewriting the file with the same bytes
    // would fail here too.
    EXPECT_EQ(r.files_written.count("GM_TOOLS/GMMASTR1.DDF"), 0u);
}

}  // namespace
}  // namespace korvex
