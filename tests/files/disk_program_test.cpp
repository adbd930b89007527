// The disk screen, its file list and Delete through the keys; a Save that
// fails part-way keeps the older file; a retrieve without the definitions.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "files/disk_menu.h"
#include "files/save_retrieve.h"
#include "files_program.h"

namespace korvex {
namespace {

using test::buffer_file;
using test::file_text;
using test::from_disk;

std::string box_row(char left, char fill, char middle, char right) {
    std::string row(79, fill);
    row[0] = left;
    if (middle != 0) row[39] = middle;
    row[78] = right;
    return row;
}

TEST(DiskProgram, ScreenShowsDriveDirectoryAndFreeSpace) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const auto r = run.run(test::kToMainMenu + "key d\ndump\nkey e\ndump\n" + test::kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.dumps.size(), 3u);
    const auto& s = r.dumps[0];
    EXPECT_EQ(s[5].substr(0, 79), box_row('\xCC', '\xCD', '\xCF', '\xB9'));
    EXPECT_EQ(s[6].substr(31, 16), "DISK INFORMATION");
    EXPECT_EQ(s[7].substr(0, 79), box_row('\xC7', '\xC4', 0, '\xB6'));
    EXPECT_EQ(s[8].substr(0, 23),
              "\xBA"
              "Current Drive...... C:");
    EXPECT_EQ(s[9].substr(1, 19), "Directory Path.....");
    EXPECT_EQ(s[9].substr(21, 1), "\\");  // the start directory
    EXPECT_EQ(s[10].substr(1, 19), "Available Space....");
    const auto free_end = s[10].find(" bytes free");
    ASSERT_NE(free_end, std::string::npos);
    EXPECT_GT(free_end, 21u);
    EXPECT_EQ(s[10].substr(21, free_end - 21).find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(s[11].substr(0, 79), box_row('\xC8', '\xCD', 0, '\xBC'));
    EXPECT_EQ(s[22].substr(0, 46), "DISK:  Delete  Exit  Retrieve  Save  Translate");
    EXPECT_EQ(s[23].substr(0, 14), "Exit this mode");
    // Exit brings the main screen back.
    EXPECT_EQ(r.dumps[1][22].substr(1, 9), "Configure");
}

TEST(DiskProgram, ListInKeyOrder) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    for (const char* name : {"RUN10", "RUN2", "RUN9", "A0", "A9"})
        run.put_file(std::string(name) + ".GDF", "x");
    run.put_file("NOTES.TXT", "not listed");
    const auto r = run.run(from_disk("key r\ndump\nkey Esc\n"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.dumps[0][1].substr(0, 48), "A9        A0        RUN10     RUN2      RUN9    ");
    EXPECT_EQ(r.dumps[0][2], std::string(80, ' '));
}

TEST(DiskProgram, AtMost152Names) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    for (int i = 0; i < 160; ++i) run.put_file("F" + std::to_string(1000 + i) + ".GDF", "x");
    const auto r = run.run(from_disk("key r\ndump\nkey Esc\n"));
    EXPECT_EQ(r.exit_code, 0);
    int names = 0;
    for (int row = 1; row <= 20; ++row)
        for (int col = 0; col < 80; col += 10)
            if (r.dumps[0][static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == 'F')
                ++names;
    EXPECT_EQ(names, 152);
    EXPECT_EQ(r.dumps[0][20], std::string(80, ' '));
    EXPECT_EQ(run.state().file_list_count, 152);
}

// With no data files the name is typed; a missing one is reported with its name.
TEST(DiskProgram, EmptyDirectoryStillTakesATypedName) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const auto r = run.run(from_disk("key r\ndump\ntype NONE\nkey Enter\ndump\nkey Esc\n"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.dumps[0][0].substr(0, 41), "No Data Files Available In This Directory");
    EXPECT_EQ(r.dumps[1][24].substr(0, 29), "ERROR=> CANNOT FIND NONE.GDF ");
}

TEST(DiskProgram, DeleteAnsweredNoKeepsTheFileYesDeletesIt) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    run.put_file("OLD.GDF", "kept");
    auto r = run.run(from_disk("key d\ndump\nkey Enter\ndump\nkey x\nkey n\ndump\n"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.dumps[0][0].substr(59, 21), "CAUTION!  Delete Mode");
    EXPECT_EQ(r.dumps[0][23].substr(0, 9), "Delete...");
    EXPECT_EQ(r.dumps[1][24].substr(10, 45), "DO YOU REALLY WANT TO DELETE THIS FILE? (Y/N)");
    EXPECT_EQ(r.dumps[2][6].substr(31, 16), "DISK INFORMATION");
    EXPECT_EQ(run.read_file("OLD.GDF"), "kept");

    r = run.run(from_disk("key d\nkey Enter\nkey y\n"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(run.exists("OLD.GDF"));

    // A typed name that is not there is reported with it.
    r = run.run(from_disk("key d\ntype NONE\nkey Enter\nkey y\ndump\nkey Esc\n"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.dumps[0][24].substr(0, 29), "ERROR=> CANNOT FIND NONE.GDF ");
}

// A save that fails after its new file exists: writing it, setting the old
// file aside, putting the new one in its place. The old file stays whole
// under its name and no new or set-aside copy is left behind.
TEST(DiskProgram, FailedSaveKeepsTheOlderFile) {
    struct Fault {
        const char* what;
        platform::DosOp op;  // a rename counts as a removal of its old name
        const char* file;
        int error;
        bool one_step;        // the rename replaces the old name, else the DOS way
        const char* message;  // on the screen when the failure is shown
    };
    const Fault rows[] = {
        {"full disk", platform::DosOp::kWrite, "RUN1.GD$", ENOSPC, true, "ERROR=> DISK FULL"},
        {"write error", platform::DosOp::kWrite, "RUN1.GD$", EIO, true, "DEVICE ERROR:"},
        {"new file put in place", platform::DosOp::kRemove, "RUN1.GD$", EACCES, true,
         "FILE ACCESS DEINIED"},
        {"DOS way: old file set aside", platform::DosOp::kRemove, "RUN1.GDF", EACCES, false,
         "FILE ACCESS DEINIED"},
        {"DOS way: new file put in place", platform::DosOp::kRemove, "RUN1.GD$", EACCES, false,
         "FILE ACCESS DEINIED"},
    };
    for (const Fault& f : rows) {
        SCOPED_TRACE(f.what);
        test::ProgramRun run;
        test::put_vin_tools(run);
        run.put_file("SRC.GDF", file_text(buffer_file(700, 16)));
        const std::string before = file_text(buffer_file(5, 1));
        run.put_file("RUN1.GDF", before);
        run.dos_options().one_step_replace = f.one_step;
        auto left = std::make_shared<int>(1);
        const std::string suffix = std::string("/") + f.file;
        run.dos_options().fault = [f, left, suffix](platform::DosOp op, const std::string& path) {
            const bool hit = op == f.op && path.size() >= suffix.size() &&
                             path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
            if (!hit || *left == 0) return 0;
            --*left;
            return f.error;
        };
        // A device-error dialog is answered Abort, a wait message Esc; the
        // other key beeps where it does not apply.
        const auto r =
            run.run(from_disk("key r\ntype SRC\nkey Enter\nkey s\nkey b\ntype RUN1\n"
                              "key Enter\nkey o\ndump\nkey a\nkey Esc\ndump\n"));
        EXPECT_EQ(r.exit_code, 0);
        ASSERT_GE(r.dumps.size(), 2u);
        EXPECT_NE(r.dump_text(0).find(f.message), std::string::npos) << r.dump_text(0);
        EXPECT_EQ(r.dumps[1][22].substr(0, 5), "DISK:");
        EXPECT_EQ(run.read_file("RUN1.GDF"), before);
        EXPECT_FALSE(run.exists("RUN1.GD$"));
        EXPECT_FALSE(run.exists("RUN1.GD~"));
        EXPECT_EQ(run.state().vehicle_data_unsaved, 0);  // from the retrieve, not the save
    }
}

// start_dir and data_dir as start-up and the configuration leave them.
void take_start_directory(Context& cx) {
    std::string dir;
    cx.pf.dos.current_directory(cx.pf.dos.current_drive(), dir);
    cx.st.start_dir = {'\\'};
    std::copy(dir.begin(), dir.end(), cx.st.start_dir.begin() + 1);
    cx.st.data_dir = cx.st.start_dir;
    cx.st.data_drive = static_cast<char>('A' + cx.pf.dos.current_drive());
}

TEST(DiskProgram, RetrieveWithoutTheDefinitionsKeepsTheCapture) {
    struct Case {
        const char* what;
        bool tools;
        const char* message;
    } cases[] = {
        {"GM_TOOLS without GMMASTR1.DDF", true, "ERROR=> CANNOT FIND GMMASTR1.DDF"},
        {"no GM_TOOLS", false, "ERROR=> DIRECTORY PATH NOT FOUND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ProgramRun run;
        if (c.tools) run.put_file("GM_TOOLS/GMMASTR2.DDF", "other years");
        run.put_file("RUN1.GDF", file_text(buffer_file(20, 4)));
        bool captured_kept = false;
        const auto r = run.run_entry(
            [&](Context& cx, const std::string&) {
                take_start_directory(cx);
                cx.st.capture_memory.assign(4096, 0x5A);
                cx.st.frame_length = 8;
                retrieve_data_file(cx);
                captured_kept =
                    std::all_of(cx.st.capture_memory.begin(), cx.st.capture_memory.end(),
                                [](u8 b) { return b == 0x5A; });
            },
            "key Enter\ndump\nkey Esc\n");
        ASSERT_GE(r.dumps.size(), 1u);
        EXPECT_EQ(r.dumps[0][24].substr(0, std::string(c.message).size()), c.message);
        EXPECT_TRUE(captured_kept);
        EXPECT_EQ(run.state().file_retrieved, 0);
        EXPECT_EQ(run.state().frame_length, 8);
    }
}

}  // namespace
}  // namespace korvex
