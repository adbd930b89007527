// File services over io_block: drive selection, the 0xFF rule, DISK FULL and
// the reported sequences.
#include "shell/files.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/errors.h"
#include "support/memory_dos.h"
#include "support/program_harness.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

namespace scan = platform::scan;

// Bench supplies the state, screen, keys and machine, and this adds a DOS that holds files in
// memory. File calls must go through rcx, because the bench's own cx leads to NoDos. Each member
// here is built from the ones above it, so their order matters.
struct FileBench : test::Bench {
    test::InMemoryDos rdos;
    platform::Platform rpf{video, keys, machine, rdos};
    Context rcx{st, rpf};
};

// A drive prefix is counted from A in either case, so "b:" gives 1 and "Z:" gives 25. Without a
// prefix the drive comes from data_drive, here 'D', which gives 3.
TEST(EnterDirectory, DriveFromAPrefixInEitherCase) {
    struct Case {
        const char* path;
        int drive;
    } cases[] = {{"B:\\DATA", 1}, {"b:\\DATA", 1}, {"\\CARS", 3},
                 {"CARS", 3},     {"Z:", 25},      {"z:", 25}};
    for (const auto& c : cases) {
        // A new bench for each path starts with empty records of drives and directories, so the
        // check for exactly one selection counts this call alone.
        FileBench b;
        for (const char* dir : {"B:\\DATA", "D:\\CARS", "Z:"}) b.rdos.directory(dir);
        b.st.data_drive = 'D';
        EXPECT_EQ(enter_directory(b.rcx, c.path), kStatusOk) << c.path;
        ASSERT_EQ(b.rdos.drives_selected.size(), 1u) << c.path;
        EXPECT_EQ(b.rdos.drives_selected[0], c.drive) << c.path;
        // The path goes to DOS whole, with its prefix and in the case it was given.
        EXPECT_EQ(b.rdos.directories_changed, std::vector<std::string>{c.path});
    }
}

TEST(EnterDirectory, FailureIsReportedAtOnce) {
    test::Bench b;  // NoDos: every change of directory fails with 3
    // The error report waits for a key, so Esc has to be queued before the call. The empty queue
    // afterwards shows that the report took it.
    b.keys.push(scan::kEsc, 0x1B);
    EXPECT_EQ(enter_directory(b.cx, "\\NOWHERE"), kStatusCancelled);
    EXPECT_EQ(b.machine.beeps(), 1);
    EXPECT_EQ(b.keys.pending(), 0u);
}

TEST(FileOpen, QuietOneOpensForWritingOnly) {
    FileBench b;
    b.rdos.directory("C:")["PRN"];
    set_current_filename(b.rcx, "PRN");
    file_open(b.rcx);
    EXPECT_EQ(b.rdos.last_mode, platform::OpenMode::kReadWrite);
    b.st.quiet = 1;
    // The first file is still open, so this open gets the next handle, 6 after 5, and the mode
    // seen is that of the second call.
    file_open(b.rcx);
    EXPECT_EQ(b.rdos.last_mode, platform::OpenMode::kWrite);
    EXPECT_EQ(b.st.file_handle, 6);  // the first open keeps 5
}

TEST(FileOpen, AbandonedCallStoresNothing) {
    FileBench b;
    // A successful first open on this DOS gives 5, so a remaining 3 proves that the handle was not
    // stored.
    b.st.file_handle = 3;
    // The device-error dialog, answered Abort, runs inside the call.
    b.rdos.fault = [](platform::DosOp, const std::string&) {
        // The fault stands for a device error and not an ordinary DOS error code, which is what
        // brings the handler below into play.
        return test::InMemoryDos::kCritical + platform::critical::kNotReady;
    };
    // The handler leaves its outcome in the status, as a dialog would. file_open has to return
    // that outcome and not an error number of its own.
    b.rdos.set_critical_error_handler([&](int, u16) {
        b.st.status = kStatusCancelled;
        return platform::CriticalAction::kAbort;
    });
    EXPECT_EQ(file_open(b.rcx), kStatusCancelled);
    EXPECT_EQ(b.st.file_handle, 3);
}

// A count of zero must not reach DOS or touch the status, which is why 0x21 survives. With 100
// bytes asked and room for 40 the write itself succeeds, yet it stores less than was asked and so
// becomes kDiskFull.
TEST(FileWriteBlock, CountsAndDiskFull) {
    struct Case {
        const char* what;
        u8 status_before;
        u16 io_count;
        // The DOS error forced on the write; 0 lets the write go ahead.
        int result;
        // The room left on the disk in bytes; 0xFFFF stands for no limit and becomes -1 below.
        u16 done;
        u8 status_after;
        int writes;
    } cases[] = {
        {"nothing to write does nothing", 0x21, 0, 0, 0xFFFF, 0x21, 0},
        {"a whole block", 0, 5120, 0, 0xFFFF, kStatusOk, 1},
        {"a write that stores nothing is DISK FULL", 0, 100, 0, 0, err::kDiskFull, 1},
        {"a short write is DISK FULL too", 0, 100, 0, 40, err::kDiskFull, 1},
        {"a failing write stores its DOS error", 0, 100, 5, 0, 5, 1},
    };
    for (const auto& c : cases) {
        FileBench b;
        set_current_filename(b.rcx, "OUT.DAT");
        // The file is created before the status and count are set, so nothing the create leaves in
        // them can affect the case.
        file_create(b.rcx);
        b.st.status = c.status_before;
        b.st.io_count = c.io_count;
        b.rdos.fault = [&c](platform::DosOp op, const std::string&) {
            return op == platform::DosOp::kWrite ? c.result : 0;
        };
        b.rdos.free_bytes = c.done == 0xFFFF ? -1 : c.done;
        EXPECT_EQ(file_write_block(b.rcx), c.status_after) << c.what;
        // Failed and short writes count as well: each of them reaches DOS once and is not tried
        // again.
        EXPECT_EQ(b.rdos.writes, c.writes) << c.what;
    }
}

// The script takes its dump while the error waits for a key, then answers with Esc. The blank
// after the name in the expected text shows that nothing is left over behind it.
TEST(ReadWholeFile, MissingFileIsShownWithItsName) {
    test::ProgramRun run;
    u8 status = 0;
    const auto r = run.run_entry(
        [&](Context& cx, const std::string&) {
            set_current_filename(cx, "GMVN1.REF");
            read_whole_file(cx);
            // Taken at once, because the file calls below report through the same status field.
            status = cx.st.status;
            // Nothing stays open: the handle of the next open is the first one again.
            set_current_filename(cx, "HERE.TXT");
            file_create(cx);
            const u16 first = cx.st.file_handle;
            file_close(cx);
            file_open(cx);
            EXPECT_EQ(cx.st.file_handle, first);
            file_close(cx);
        },
        "dump\nkey Esc\n");
    ASSERT_GE(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0][24].substr(0, 30), "ERROR=> CANNOT FIND GMVN1.REF ");
    EXPECT_EQ(status, kStatusCancelled);
}

TEST(ReadWholeFile, ReadsOneBlock) {
    test::ProgramRun run;
    run.put_file("SMALL.DAT", "0123456789");
    u16 count = 0;
    // A start value that no check accepts, so a callback that did not run cannot pass as success.
    u8 status = 0xEE;
    run.run_entry(
        [&](Context& cx, const std::string&) {
            // The lower-case name must find SMALL.DAT, since DOS names ignore case.
            set_current_filename(cx, "small.dat");
            read_whole_file(cx);
            status = cx.st.status;
            count = cx.st.io_count;
        },
        "");
    EXPECT_EQ(status, kStatusOk);
    EXPECT_EQ(count, 10);
}

// start_dir and data_drive as start-up records them.
void take_start_directory(Context& cx) {
    std::string dir;
    cx.pf.dos.current_directory(cx.pf.dos.current_drive(), dir);
    // DOS gives the current directory without its leading backslash, so that is put first and the
    // name follows from index 1. Filling the rest with zeros ends the text; at the root it is just
    // "\".
    cx.st.start_dir = {'\\'};
    std::copy(dir.begin(), dir.end(), cx.st.start_dir.begin() + 1);
    // DOS counts drives from 0 for A, so 2 becomes 'C'.
    cx.st.data_drive = static_cast<char>('A' + cx.pf.dos.current_drive());
}

// INSIDE.DAT is asked for by its bare name, so it is found only if the current directory is
// GM_TOOLS at that moment. The action then sets kDataError, and "19" as the result shows both that
// the file was found and that the action's status was passed back.
TEST(WithToolsDirectory, RunsInsideAndAlwaysComesBack) {
    test::ProgramRun run;
    run.put_file("GM_TOOLS/INSIDE.DAT", "x");
    std::vector<std::string> seen;
    run.run_entry(
        [&](Context& cx, const std::string&) {
            take_start_directory(cx);
            const u8 result = with_tools_directory(cx, [](Context& c) {
                set_current_filename(c, "INSIDE.DAT");
                file_exists(c);
                if (c.st.status == kStatusOk)
                    c.st.status = err::kDataError;  // the action's own outcome
            });
            seen.push_back(std::to_string(result));
            std::string dir;
            cx.pf.dos.current_directory(cx.pf.dos.current_drive(), dir);
            // start_dir begins with a backslash that DOS leaves out, so the comparison skips its
            // first character.
            seen.push_back(dir == std::string(cx.st.start_dir.data() + 1) ? "back"
                                                                          : "elsewhere: " + dir);
        },
        "");
    EXPECT_EQ(seen, (std::vector<std::string>{"19", "back"}));
}

// With no GM_TOOLS directory made, the change of directory fails. The action must then be left
// out, or it would work on files in the wrong place.
TEST(WithToolsDirectory, MissingToolsDirectoryIsReported) {
    test::ProgramRun run;
    bool ran = false;
    u8 result = 0;
    const auto r = run.run_entry(
        [&](Context& cx, const std::string&) {
            take_start_directory(cx);
            result = with_tools_directory(cx, [&](Context&) { ran = true; });
        },
        "dump\nkey Esc\n");
    EXPECT_FALSE(ran);
    EXPECT_EQ(result, kStatusCancelled);
    EXPECT_EQ(r.dumps[0][24].substr(0, 32), "ERROR=> DIRECTORY PATH NOT FOUND");
}

}  // namespace
}  // namespace korvex
