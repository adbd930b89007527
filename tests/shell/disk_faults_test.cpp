// The whole program on a full disk and on a read-only GM_TOOLS: a full disk
// says DISK FULL and keeps the old settings file byte for byte; a read-only
// GM_TOOLS starts normally and refuses only the writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/program_harness.h"

namespace korvex {
namespace {

using test::ProgramRun;

// Title, service mode, the default VIN accepted and confirmed: the main menu.
constexpr const char* kToMainMenu = "key Enter\nkey 2\nkey Enter\nkey Enter\n";
// Configure: page length 40, Exit, and Yes to the UPDATE question.
constexpr const char* kSaveLength40 = "key c\nkey l\ntype 40\nkey Enter\nkey e\nkey y\n";

std::string at(const test::ScreenRows& rows, int row, int col, std::size_t n) {
    return rows[row].substr(col, n);
}

TEST(DiskFaults, AFullDiskSaysDiskFullAndKeepsTheOldSettings) {
    for (int full : {ENOSPC, EDQUOT}) {
        SCOPED_TRACE(full);
        ProgramRun run;
        ASSERT_TRUE(run.put_shipped_tools());
        const std::string config = run.read_file("GM_TOOLS/GMDFLT.DAT");
        const std::string options = run.read_file("GM_TOOLS/GMOPTN.DAT");
        run.dos_options().fault = [full](platform::DosOp op, const std::string&) {
            return op == platform::DosOp::kWrite ? full : 0;
        };
        // Configure's save, then the options file at the exit.
        const auto r = run.run(std::string(kToMainMenu) + kSaveLength40 +
                               "dump\nkey Esc\nkey e\nkey 3\ndump\nkey Esc\n");
        ASSERT_EQ(r.exit_code, 0) << r.text();
        ASSERT_EQ(r.dumps.size(), 3u);
        EXPECT_EQ(at(r.dumps[0], 24, 0, 18), "ERROR=> DISK FULL ") << r.dump_text(0);
        EXPECT_EQ(at(r.dumps[0], 22, 0, 16), "UPDATE:  Yes  No") << "no device-error dialog";
        EXPECT_EQ(at(r.dumps[1], 24, 0, 18), "ERROR=> DISK FULL ") << r.dump_text(1);
        EXPECT_EQ(r.row(0).substr(0, 26), "Thank you for using KORVEX");
        EXPECT_EQ(run.read_file("GM_TOOLS/GMDFLT.DAT"), config);
        EXPECT_EQ(run.read_file("GM_TOOLS/GMOPTN.DAT"), options);
        for (const char* left : {"GM_TOOLS/GMDFLT.NEW", "GM_TOOLS/GMDFLT.OLD",
                                 "GM_TOOLS/GMOPTN.NEW", "GM_TOOLS/GMOPTN.OLD"})
            EXPECT_FALSE(run.exists(left)) << left;
        EXPECT_EQ(run.state().page_length, 40);  // in force for this run all the same
    }
}

TEST(DiskFaults, AReadOnlyToolsDirectoryStartsAndRefusesOnlyWrites) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    const std::string config = run.read_file("GM_TOOLS/GMDFLT.DAT");
    run.write_protect("GM_TOOLS");
    // The start menu, the main menu; Configure's save is refused (Abort), and
    // so is the options file at the exit.
    const auto r = run.run(std::string("key Enter\ndump\nkey 2\nkey Enter\nkey Enter\n") +
                           kSaveLength40 + "dump\nkey a\nkey e\nkey 3\ndump\nkey a\n");
    ASSERT_EQ(r.exit_code, 0) << r.text();
    ASSERT_EQ(r.dumps.size(), 4u);
    EXPECT_EQ(at(r.dumps[0], 5, 33, 15), " SELECT OPTION ") << r.dump_text(0);
    EXPECT_EQ(at(r.dumps[1], 22, 0, 27), "DEVICE ERROR:  Abort  Retry") << r.dump_text(1);
    EXPECT_EQ(at(r.dumps[1], 24, 0, 31), "ERROR=> DISK IS WRITE PROTECTED");
    EXPECT_EQ(at(r.dumps[2], 24, 0, 31), "ERROR=> DISK IS WRITE PROTECTED") << r.dump_text(2);
    EXPECT_EQ(r.row(0).substr(0, 26), "Thank you for using KORVEX");
    EXPECT_EQ(run.read_file("GM_TOOLS/GMDFLT.DAT"), config);
    EXPECT_TRUE(r.files_written.empty());
}

// A GM_TOOLS that cannot be listed hides its files: access denied, not "cannot find".
TEST(DiskFaults, AToolsDirectoryThatCannotBeListedIsAccessDenied) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    const std::string tools = run.dir() + "/GM_TOOLS";
    run.dos_options().fault = [tools](platform::DosOp op, const std::string& path) {
        return op == platform::DosOp::kList && path == tools ? EACCES : 0;
    };
    const auto r = run.run("key Enter\ndump\nkey Esc\ndump\nkey Enter\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(at(r.dumps[0], 24, 0, 27), "ERROR=> FILE ACCESS DEINIED") << r.dump_text(0);
    EXPECT_EQ(at(r.dumps[1], 10, 16, 48), "CANNOT PROCEED WITHOUT KORVEX CONFIGURATION FILE");
    EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
}  // namespace korvex
