// The error table, its messages on the prompt line, and the device-error
// dialog running inside failing DOS calls of the POSIX services.
#include "shell/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "shell/files.h"
#include "shell/screen.h"
#include "support/program_harness.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

namespace scan = platform::scan;
using K = ErrorKind;

// The rows and the table are checked in both directions: each row must match its entry, and each
// number without a row must be an empty entry. A new message in the table therefore needs a row
// here too.
TEST(ErrorTable, EveryEntry) {
    struct Row {
        int number;
        K kind;
        const char* message;
        const char* device_message;
    } rows[] = {
        {1, K::kWait, "INVALID FUNCTION NUMBER", nullptr},
        {2, K::kWaitName, "CANNOT FIND", nullptr},
        {3, K::kWait, "DIRECTORY PATH NOT FOUND", nullptr},
        {4, K::kWait, "TOO MANY OPEN FILES", nullptr},
        {5, K::kWait, "FILE ACCESS DEINIED", nullptr},
        {6, K::kWaitName, "INVALID FILE NAME", nullptr},
        {7, K::kWait, "MEMORY CONTROL BLOCKS DESTROYED", nullptr},
        {8, K::kWait, "INSUFFICIENT MEMORY", nullptr},
        {9, K::kWait, "INVALID MEMORY BLOCK ADDRESS", nullptr},
        {10, K::kWait, "INVALID ENVIRONMENT", nullptr},
        {11, K::kWait, "INVALID FORMAT", nullptr},
        {12, K::kWait, "INVALID ACCESS CODE", nullptr},
        {13, K::kWait, "INVALID DATA", nullptr},
        {14, K::kWait, "ERROR 14", nullptr},
        {15, K::kWait, "INVALID DRIVE", nullptr},
        {16, K::kWait, "ATTEMPT TO REMOVE DIRECTORY", nullptr},
        {17, K::kWait, "NOT SAME DEVICE", nullptr},
        {18, K::kWait, "NO MORE FILES", nullptr},
        {19, K::kWaitName, "DATA ERROR IN", nullptr},
        {20, K::kWait, "CANNOT LOCATE PROPER MODEL, CHECK VIN ENTRY", nullptr},
        {21, K::kWaitName, "FILE ID MISMATCH IN", nullptr},
        {22, K::kShow, "DISK IS WRITE PROTECTED", nullptr},
        {23, K::kShow, "GENERAL SYSTEM ERROR ENCOUNTERED", nullptr},
        {24, K::kShow, "DISK DRIVE NOT READY", "PRINTER NOT READY"},
        {25, K::kShow, "GENERAL SYSTEM ERROR ENCOUNTERED", nullptr},
        {26, K::kShow, "DISK DATA ERROR, DISKETTE MAY BE DEFECTIVE", nullptr},
        {27, K::kShow, "GENERAL SYSTEM ERROR ENCOUNTERED", nullptr},
        {28, K::kShow, "DISK SEEK FAILURE, UNABLE TO LOCATE PROPER TRACK", nullptr},
        {29, K::kShow, "NON-DOS DISK, NOT USABLE", nullptr},
        {30, K::kShow, "UNABLE TO LOCATE PROPER DISK SECTOR", nullptr},
        {31, K::kShow, "PRINTER OUT OF PAPER", nullptr},
        {32, K::kShow, "UNABLE TO WRITE DATA ON DISK", "PRINTER NOT RESPONDING"},
        {33, K::kShow, "UNABLE TO READ DATA FROM DISK", nullptr},
        {34, K::kShow, "GENERAL SYSTEM ERROR ENCOUNTERED", nullptr},
        {60, K::kWait, "ECM MODE SELECTION ERROR", nullptr},
        {61, K::kWait, "VEHICLE COMMUNICATION CABLE NOT PRESENT", nullptr},
        {62, K::kWait, "DISK FULL", nullptr},
        {63, K::kWait, "DATA ERROR IN MASTER DDF FILE", nullptr},
    };
    // Numbers that have a row are marked here, so the second loop can tell a gap from a listed
    // entry.
    std::array<bool, kErrorTableSize> listed{};
    for (const auto& r : rows) {
        const ErrorEntry& e = kErrorTable[r.number];
        listed[r.number] = true;
        EXPECT_EQ(e.kind, r.kind) << r.number;
        EXPECT_STREQ(e.message, r.message) << r.number;
        // EXPECT_STREQ accepts a null on one side as a plain mismatch, but entries with no printer
        // wording must hold a real null pointer, so they get their own check.
        if (r.device_message) {
            EXPECT_STREQ(e.device_message, r.device_message) << r.number;
        } else {
            EXPECT_EQ(e.device_message, nullptr) << r.number;
        }
    }
    for (int n = 0; n < kErrorTableSize; ++n) {
        if (!listed[n]) {
            EXPECT_EQ(kErrorTable[n].kind, K::kNone) << n;  // 0 and 35 to 59
        }
    }
}

TEST(ReportError, WaitEntryNeedsEscAndLeavesABlankPromptLine) {
    test::Bench b;
    b.st.status = 2;
    std::copy_n("GMDFLT.DAT", 10, b.st.current_filename.begin());
    b.st.cursor_row = 7, b.st.cursor_col = 9;
    b.video.set_cursor(7, 9);
    // Two wrong keys come before Esc. Each must be refused with a beep and leave the wait running.
    b.keys.push(0x2D, 'x');
    b.keys.push(scan::kEnter, 0x0D);
    b.keys.push(scan::kEsc, 0x1B);
    std::string shown;
    // The line as it stands while waiting: this bench ends at the first key it lacks.
    {
        // By the time report_error returns on the first bench the prompt line is blank again, so
        // the waiting text needs a second bench. With no key queued, the wait ends in
        // ProgramTerminated and the line stays as drawn.
        test::Bench w;
        w.st.status = 2;
        w.st.prompts_flash = 1;
        std::copy_n("GMDFLT.DAT", 10, w.st.current_filename.begin());
        try {
            report_error(w.cx);
        } catch (const platform::ProgramTerminated&) {
        }
        shown = w.row_text(24);
        // 0xF0 is the inverse attribute 0x70 with the blink bit 0x80 added, which prompts_flash
        // asks for.
        EXPECT_EQ(w.video.read_cell(24, 0).attr, 0xF0);   // flashing prompts
        // Column 20 is the first letter of the name: 8 columns of "ERROR=> ", 11 of "CANNOT FIND"
        // and one blank come before it. The name must not blink.
        EXPECT_EQ(w.video.read_cell(24, 20).attr, 0x70);  // the name, inverse too
        EXPECT_TRUE(w.video.cursor_hidden());
    }
    EXPECT_EQ(shown.substr(0, 31), "ERROR=> CANNOT FIND GMDFLT.DAT ");
    // The hint is 21 characters long, so starting at column 59 it ends exactly at the last of the
    // 80 columns.
    EXPECT_EQ(shown.substr(59), "PRESS \"Esc\" TO RESUME");

    report_error(b.cx);
    EXPECT_EQ(b.st.status, kStatusCancelled);
    EXPECT_EQ(b.machine.beeps(), 3);  // the error, then "x" and Enter
    // Nothing is left over, so Esc was taken from the queue and cannot reach whatever reads keys
    // next.
    EXPECT_EQ(b.keys.pending(), 0u);
    EXPECT_EQ(b.row_text(24), std::string(80, ' '));
    EXPECT_EQ(b.video.read_cell(24, 40).attr, 0x70);
    // The cursor has to come back both in the program's own state and on the video side, since the
    // wait hides it.
    EXPECT_EQ(b.st.cursor_row, 7);
    EXPECT_EQ(b.st.cursor_col, 9);
    EXPECT_EQ(b.video.cursor_row(), 7);
    EXPECT_EQ(b.video.cursor_col(), 9);
}

// The kCharacterDevice bit in the device info picks the wording. Status 24 with 0x0002 gives the
// disk text, and with the bit set the printer text. Status 31 has no separate device message, so
// its ordinary text shows even with the bit set.
TEST(ReportError, ShowEntriesTellDisksFromDevices) {
    struct Case {
        u8 status;
        u16 device_info;
        const char* text;
    } cases[] = {
        {24, 0x0002, "DISK DRIVE NOT READY"},
        {24, 0x8000 | platform::critical::kCharacterDevice, "PRINTER NOT READY"},
        {32, 0x0000, "UNABLE TO WRITE DATA ON DISK"},
        {32, platform::critical::kCharacterDevice, "PRINTER NOT RESPONDING"},
        {31, platform::critical::kCharacterDevice, "PRINTER OUT OF PAPER"},
    };
    for (const auto& c : cases) {
        // No key is queued, so an entry that waited for one would end in ProgramTerminated instead
        // of returning.
        test::Bench b;
        b.st.status = c.status;
        b.st.critical_device_info = c.device_info;
        b.st.quiet = 3;  // error lines always show
        report_error(b.cx);
        EXPECT_EQ(b.row_text(24).substr(0, 8 + std::string(c.text).size()),
                  std::string("ERROR=> ") + c.text)
            << int(c.status);
        EXPECT_EQ(b.st.status, c.status);  // no wait, status unchanged
        EXPECT_EQ(b.st.quiet, 3);
    }
}

// A status past the last entry must not index the table. It behaves like a waiting entry: one
// beep, then Esc turns the status into kStatusCancelled.
TEST(ReportError, NumberBeyondTheTableIsStillShown) {
    test::Bench b;
    b.st.status = 100;
    b.keys.push(scan::kEsc, 0x1B);
    report_error(b.cx);
    EXPECT_EQ(b.st.status, kStatusCancelled);
    EXPECT_EQ(b.machine.beeps(), 1);
}

// The dialog inside real DOS calls: a write-protected directory and a printer
// that is out of paper.
struct DialogRun {
    // The harness is a member so that a test can set up faults before go and look at the files
    // after it.
    test::ProgramRun run;
    u8 status = 0;
    std::string file_bytes;

    test::ProgramResult go(std::string_view keys, const std::function<void(Context&)>& work) {
        return run.run_entry(
            [&](Context& cx, const std::string&) {
                // The handler must be in place before work runs, because the dialog opens from
                // inside the failing DOS call and its answer decides whether that call is tried
                // again.
                cx.pf.dos.set_critical_error_handler(
                    [&cx](int code, u16 info) { return critical_error_handler(cx, code, info); });
                cx.st.data_drive = 'C';
                // These two rows are what the dialog draws over. The tests look for them
                // afterwards to see that the screen was put back.
                put_string_at(cx, 22, 0, "DISK:  Delete  Exit");
                put_string_at(cx, 24, 0, "COMMAND=>");
                work(cx);
                status = cx.st.status;
            },
            keys);
    }
};

void create_in_start_dir(Context& cx) {
    set_current_filename(cx, "SAVED.GDF");
    // After a failed create there is nothing to write or close, and the status it left is the one
    // go copies out.
    if (file_create(cx) != kStatusOk) return;
    cx.st.io_block[0] = 'K';
    cx.st.io_count = 1;
    file_write_block(cx);
    // The write's result is kept across file_close, so a close that succeeds cannot hide a failed
    // write. If the write went well, the status of the close stands.
    const u8 outcome = cx.st.status;
    file_close(cx);
    if (outcome != kStatusOk) cx.st.status = outcome;
}

TEST(CriticalErrorDialog, AbortAbandonsTheCall) {
    DialogRun d;
    d.run.write_protect("");
    const auto r = d.go("dump\nkey Enter\n", create_in_start_dir);
    // The run yields one screen more than the script's single dump. Index 0 is the one taken while
    // the dialog is up.
    ASSERT_EQ(r.dumps.size(), 2u);
    const auto& during = r.dumps[0];
    EXPECT_EQ(during[22].substr(0, 28), "DEVICE ERROR:  Abort  Retry ");
    EXPECT_EQ(during[23].substr(0, 28), "Abort the current operation ");
    EXPECT_EQ(during[24].substr(0, 32), "ERROR=> DISK IS WRITE PROTECTED ");
    // Abort leaves the cancelled status, as Esc does in a waiting entry, and not 22, the number of
    // the message shown.
    EXPECT_EQ(d.status, kStatusCancelled);
    EXPECT_FALSE(d.run.exists("SAVED.GDF"));
    // The screen is as it was before the failing call; no further message.
    EXPECT_EQ(r.row(22).substr(0, 20), "DISK:  Delete  Exit ");
    EXPECT_EQ(r.row(24).substr(0, 10), "COMMAND=> ");
    EXPECT_EQ(r.beeps, 1);
}

TEST(CriticalErrorDialog, RetryContinuesTheOperation) {
    DialogRun d;
    d.run.write_protect("", 1);  // the medium is writable again at the retry
    const auto r = d.go("key r\n", create_in_start_dir);
    EXPECT_EQ(d.status, kStatusOk);
    // The byte is written after the create, so finding it shows that the retried create succeeded
    // and the work simply went on.
    EXPECT_EQ(d.run.read_file("SAVED.GDF"), "K");
    EXPECT_EQ(r.row(22).substr(0, 20), "DISK:  Delete  Exit ");
}

// Sends "report" to LPT1 as the report does: opened for writing, one block, closed.
void print_report(Context& cx) {
    set_current_filename(cx, "LPT1");
    cx.st.quiet = 1;
    if (file_open(cx) != kStatusOk) return;
    cx.st.quiet = 0;
    const std::string_view text = "report";
    std::copy(text.begin(), text.end(), cx.st.io_block.begin());
    cx.st.io_count = static_cast<u16>(text.size());
    file_write_block(cx);
    // As in create_in_start_dir, a failed write outlives the close, while a fault first seen at
    // the close still reaches the test.
    const u8 outcome = cx.st.status;
    file_close(cx);
    if (outcome != kStatusOk) cx.st.status = outcome;
}

TEST(CriticalErrorDialog, PrinterFaultShowsThePrinterText) {
    DialogRun d;
    // Writing to /dev/full fails with ENOSPC. On a disk that means entry 62, DISK FULL, but on a
    // printer it must come out as entry 31.
    d.run.dos_options().devices["LPT1"] = "/dev/full";  // takes nothing: out of paper
    const auto r = d.go("dump\nkey a\n", print_report);
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][24].substr(0, 29), "ERROR=> PRINTER OUT OF PAPER ");
    EXPECT_EQ(d.status, kStatusCancelled);
}

// A spooler that refuses the first job and takes the second: Retry delivers it.
TEST(CriticalErrorDialog, RetryReachesAPrinterThatCameBack) {
    DialogRun d;
    const std::string tries = d.run.dir() + "/tries", job = d.run.dir() + "/job";
    // The leading bar makes the device a shell command that is fed the job. The first run finds no
    // "tries" file, creates it and exits with 1; the second finds it and copies its input to
    // "job".
    d.run.dos_options().devices["LPT1"] = "|if [ -e '" + tries + "' ]; then cat > '" + job +
                                          "'; else touch '" + tries + "'; exit 1; fi";
    const auto r = d.go("dump\nkey r\n", print_report);
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][22].substr(0, 28), "DEVICE ERROR:  Abort  Retry ");
    // The failed command is reported as entry 32 in its printer wording, not as "UNABLE TO WRITE
    // DATA ON DISK".
    EXPECT_EQ(r.dumps[0][24].substr(0, 31), "ERROR=> PRINTER NOT RESPONDING ");
    EXPECT_EQ(d.status, kStatusOk);
    // The exact match shows that the retry sent the whole block again and that the refused attempt
    // left nothing behind.
    EXPECT_EQ(d.run.read_file("job"), "report");
    EXPECT_EQ(r.row(22).substr(0, 20), "DISK:  Delete  Exit ");
}

}  // namespace
}  // namespace korvex
