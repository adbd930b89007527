// The harness every program test stands on: files in, keys in, screen, dumps,
// beeps and files out.
#include "support/program_harness.h"

#include <gtest/gtest.h>

namespace korvex::test {
namespace {

// Runs small program bodies through run_entry and checks what the harness hands back: exit code,
// screen dumps, beeps and written files. Input files and directories are set up on the ProgramRun
// first, then the body reaches screen, keys, ports and DOS through cx.pf while the script supplies
// its keys. A run ends when the body calls terminate or returns, or when the script has no more
// keys. put_text writes cells of one row directly, so the text shows in a dump without any DOS
// output.
void put_text(Context& cx, int row, int col, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        cx.pf.video.write_cell(row, col + static_cast<int>(i), static_cast<std::uint8_t>(s[i]),
                               0x07);
}

TEST(ProgramHarness, RunsAnEntryWithKeysFilesAndBeeps) {
    ProgramRun run;
    // This also creates GM_TOOLS, which the body enters later. IN.DAT is never written by the body
    // and so stays out of files_written.
    run.put_file("GM_TOOLS/IN.DAT", "abc");
    auto result = run.run_entry(
        [](Context& cx, const std::string& tail) {
            put_text(cx, 0, 0, "tail=" + tail);
            auto k = cx.pf.keyboard.read_key();
            put_text(cx, 1, 0, std::string(1, static_cast<char>(k.ch)));
            // The two low bits of port 61h switch the PC speaker; setting and then clearing them
            // counts as one beep.
            cx.pf.machine.out8(0x61, 0x03);
            cx.pf.machine.out8(0x61, 0x00);
            std::uint16_t h = 0;
            // A failing ASSERT returns from this lambda only, so the checks after run_entry still
            // run.
            ASSERT_EQ(cx.pf.dos.change_directory("GM_TOOLS"), 0);
            ASSERT_EQ(cx.pf.dos.create("out.dat", 0, h), 0);
            std::uint16_t done = 0;
            const std::uint8_t bytes[] = {1, 2, 3};
            ASSERT_EQ(cx.pf.dos.write(h, bytes, 3, done), 0);
            cx.pf.dos.close(h);
            // The script's dump is taken while this call looks for its key, before Enter is
            // delivered. The first dump therefore has the "x" of row 1 but not yet the "end" of
            // row 2.
            cx.pf.keyboard.read_key();
            put_text(cx, 2, 0, "end");
            cx.pf.dos.terminate(0);
        },
        "key x\ndump\nkey Enter\n", "/A /P");
    EXPECT_EQ(result.exit_code, 0);
    ASSERT_EQ(result.dumps.size(), 2u);  // the script's dump, then the final screen
    EXPECT_EQ(result.dumps[0][0].substr(0, 10), "tail=/A /P");
    EXPECT_EQ(result.dumps[0][1][0], 'x');
    EXPECT_EQ(result.dumps[0][2].substr(0, 3), "   ");
    EXPECT_EQ(result.row(2).substr(0, 3), "end");
    EXPECT_EQ(result.beeps, 1);
    ASSERT_EQ(result.files_written.size(), 1u);
    // The key is the path below the run's directory with forward slashes and the upper-case name
    // DOS gave the new file.
    EXPECT_EQ(result.files_written.at("GM_TOOLS/OUT.DAT"), std::string("\1\2\3", 3));
}

TEST(ProgramHarness, AFileRewrittenWithTheSameBytesCountsAsWritten) {
    ProgramRun run;
    run.put_file("GM_TOOLS/GMOPTN.DAT", "same");
    run.put_file("UNTOUCHED.TXT", "x");
    auto result = run.run_entry(
        [](Context& cx, const std::string&) {
            std::uint16_t h = 0, done = 0;
            cx.pf.dos.create("GM_TOOLS\\GMOPTN.DAT", 0, h);
            // Same content as before, so comparing bytes could not reveal this write; the file
            // must be listed because it was written.
            cx.pf.dos.write(h, reinterpret_cast<const std::uint8_t*>("same"), 4, done);
            cx.pf.dos.close(h);
            cx.pf.dos.terminate(0);
        },
        "");
    ASSERT_EQ(result.files_written.size(), 1u);
    EXPECT_EQ(result.files_written.at("GM_TOOLS/GMOPTN.DAT"), "same");
}

TEST(ProgramHarness, ScriptRunningOutEndsWithStatusThree) {
    ProgramRun run;
    auto result = run.run_entry(
        [](Context& cx, const std::string&) {
            cx.pf.keyboard.read_key();
            put_text(cx, 5, 5, "waiting");
            // This read never returns: with the script used up it ends the program, and the screen
            // at that moment becomes the single dump.
            cx.pf.keyboard.read_key();
            ADD_FAILURE() << "a second key was delivered";
        },
        "key Esc\n");
    EXPECT_EQ(result.exit_code, 3);
    ASSERT_EQ(result.dumps.size(), 1u);
    EXPECT_EQ(result.dumps[0][5].substr(5, 7), "waiting");
}

TEST(ProgramHarness, PollingWithNoKeysLeftEndsTheRun) {
    ProgramRun run;
    auto result = run.run_entry(
        [](Context& cx, const std::string&) {
            // The loop reads no key and has no exit of its own. It ends because polling moves
            // program time on until the keyboard's idle limit is reached.
            while (!cx.pf.keyboard.key_available()) {
            }
        },
        "");
    EXPECT_EQ(result.exit_code, 3);
}

TEST(ProgramHarness, WriteProtectedDirectoryReachesTheCriticalHandler) {
    ProgramRun run;
    run.make_dir("DATA");
    // One refusal is set up, so the first attempt calls the handler and the retry succeeds.
    run.write_protect("DATA", 1);
    int calls = 0;
    auto result = run.run_entry(
        [&calls](Context& cx, const std::string&) {
            cx.pf.dos.set_critical_error_handler([&calls](int code, std::uint16_t info) {
                ++calls;
                EXPECT_EQ(code, platform::critical::kWriteProtected);
                EXPECT_EQ(info & platform::critical::kCharacterDevice, 0);
                // Retry repeats the operation inside the same create call, which is why create
                // still returns 0 and the handler count stays at 1.
                return platform::CriticalAction::kRetry;
            });
            std::uint16_t h = 0;
            EXPECT_EQ(cx.pf.dos.create("DATA\\A.GDF", 0, h), 0);
            cx.pf.dos.close(h);
            cx.pf.dos.terminate(0);
        },
        "");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result.files_written.count("DATA/A.GDF"));
}

TEST(ProgramHarness, DatesComeFromTheTestClock) {
    ProgramRun run;
    platform::DosDate seen;
    // The body returns without calling terminate, which also ends the run.
    run.run_entry([&seen](Context& cx, const std::string&) { seen = cx.pf.dos.date(); }, "");
    EXPECT_EQ(seen.year, 2003);
    EXPECT_EQ(seen.month, 3);
    EXPECT_EQ(seen.day, 7);
}

}  // namespace
}  // namespace korvex::test
