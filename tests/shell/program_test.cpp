// The whole program headless: start-up, the start menu and shutdown.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/program_harness.h"

namespace korvex {
namespace {

using test::ProgramResult;
using test::ProgramRun;

// Reads from a dump, the screen as it was at that step of the script. The overload for
// ProgramResult reads the screen as the run left it.
std::string at(const test::ScreenRows& rows, int row, int col, std::size_t n) {
    return rows[row].substr(col, n);
}
std::string at(const ProgramResult& r, int row, int col, std::size_t n) {
    return r.row(row).substr(col, n);
}

// True only if the heading and all three items stand at their places, so it also tells whether
// another screen has covered part of the menu.
bool start_menu_shown(const test::ScreenRows& rows) {
    return at(rows, 5, 33, 15) == " SELECT OPTION " &&
           at(rows, 7, 24, 32) == "1) SAFETY & GENERAL INFORMATION " &&
           at(rows, 9, 24, 36) == "2) BEGIN GENERAL MOTORS SERVICE MODE" &&
           at(rows, 11, 24, 20) == "3) EXIT THIS PROGRAM";
}

// The common ending of a run: exit code 0, the farewell on the top row and the cursor two rows
// below it. Refused starts end this way too when the configuration file is the cause.
void expect_thank_you(const ProgramResult& r) {
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(at(r, 0, 0, 27), "Thank you for using KORVEX ");
    EXPECT_EQ(r.cursor_row, 2);
    EXPECT_EQ(r.cursor_col, 0);
}

TEST(StartUp, TitleScreenThenStartMenuThenExit) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    const ProgramResult r = run.run("dump\nkey Enter\ndump\nkey 3\n");
    // The script asks for two dumps and the harness adds the final screen as a third, which is why
    // the counts here are one higher than the script's.
    ASSERT_EQ(r.dumps.size(), 3u);
    const auto& title = r.dumps[0];
    EXPECT_EQ(at(title, 8, 33, 15), "KORVEX Plus (R)");
    EXPECT_EQ(at(title, 10, 15, 51), " The Diagnostic Interface for Automotive Computers ");
    EXPECT_EQ(at(title, 12, 29, 23), "     Version 2.85      ");
    EXPECT_EQ(at(title, 19, 27, 27), "(Press any key to continue)");
    EXPECT_TRUE(start_menu_shown(r.dumps[1]));
    expect_thank_you(r);
    EXPECT_EQ(r.beeps, 0);
    // The text is kept with its closing '$', and the value can be fixed because the harness
    // supplies the clock.
    EXPECT_EQ(run.state().today_date.data(), std::string("3/7/03$"));
}

// Missing options do not stop the start: the error is answered with Esc and the start menu
// follows. At exit the file is written anew, 22 bytes that begin with its own ten-character name.
TEST(StartUp, MissingOptionsFileIsShownAndWrittenAtExit) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    std::filesystem::remove(run.dir() + "/GM_TOOLS/GMOPTN.DAT");
    const ProgramResult r = run.run("key Enter\ndump\nkey Esc\ndump\nkey 3\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(at(r.dumps[0], 24, 0, 30), "ERROR=> CANNOT FIND GMOPTN.DAT");
    EXPECT_TRUE(start_menu_shown(r.dumps[1]));
    expect_thank_you(r);
    ASSERT_EQ(r.files_written.count("GM_TOOLS/GMOPTN.DAT"), 1u);
    EXPECT_EQ(r.files_written.at("GM_TOOLS/GMOPTN.DAT").substr(0, 10), "GMOPTN.DAT");
    EXPECT_EQ(r.files_written.at("GM_TOOLS/GMOPTN.DAT").size(), 22u);
}

TEST(StartUp, TitleAttributes) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    // The title stays on screen when the script ends at its key.
    const ProgramResult r = run.run("");
    // Exit code 3 tells that the program was still waiting for a key when the script ended; a
    // normal exit gives 0.
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.cell(10, 15).attr, 0x70);         // inverse
    // Bit 7 of the attribute makes the text blink, so it is tested apart from the colours.
    EXPECT_EQ(r.cell(19, 27).attr & 0x80, 0x80);  // blinking
    EXPECT_EQ(r.cell(8, 33).attr, 0x07);
    EXPECT_TRUE(r.cursor_hidden);
}

// The directory exists but is empty, so the first file looked for is the one that is missing.
// Unlike the options file, this one has no substitute: after the error comes a refusal, and the
// next key ends the program.
TEST(StartUp, WithoutConfigurationFileCannotProceed) {
    ProgramRun run;
    run.make_dir("GM_TOOLS");
    const ProgramResult r = run.run("key Enter\ndump\nkey Esc\ndump\nkey Enter\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(at(r.dumps[0], 24, 0, 30), "ERROR=> CANNOT FIND GMDFLT.DAT");
    EXPECT_EQ(at(r.dumps[1], 10, 16, 48), "CANNOT PROCEED WITHOUT KORVEX CONFIGURATION FILE");
    EXPECT_EQ(at(r.dumps[1], 12, 29, 21), "Press any key to exit");
    expect_thank_you(r);
    // The options were never read, so their file is left as it was.
    EXPECT_TRUE(r.files_written.empty());
}

TEST(StartUp, WrongIdentityIsRefused) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    std::string bytes = run.read_file("GM_TOOLS/GMDFLT.DAT");
    // One changed byte at the start is enough to spoil the identity, while the file can still be
    // found and read.
    bytes[0] = 'X';
    run.put_file("GM_TOOLS/GMDFLT.DAT", bytes);
    const ProgramResult r = run.run("key Enter\ndump\nkey Esc\ndump\nkey Enter\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(at(r.dumps[0], 24, 0, 38), "ERROR=> FILE ID MISMATCH IN GMDFLT.DAT");
    EXPECT_EQ(at(r.dumps[1], 10, 16, 48), "CANNOT PROCEED WITHOUT KORVEX CONFIGURATION FILE");
    expect_thank_you(r);
    // The refused file must come through unchanged, so the program may not write its own data over
    // it.
    EXPECT_EQ(run.read_file("GM_TOOLS/GMDFLT.DAT"), bytes);
}

TEST(StartMenu, KeysWithoutAnItemBeepAndChangeNothing) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    const ProgramResult r = run.run("key Enter\nkey 4\nkey 0\nkey Enter\nkey Esc\ndump\nkey 3\n");
    // The first Enter belongs to the title. The four keys 4, 0, Enter and Esc then beep once each,
    // and the menu is still whole afterwards.
    EXPECT_EQ(r.beeps, 4);
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_TRUE(start_menu_shown(r.dumps[0]));
    expect_thank_you(r);
}

// The error waits for Esc alone, so x beeps and changes nothing. After Esc the program goes back
// to the menu and does not end.
TEST(StartMenu, InformationItemWithoutItsFileReturnsToTheMenu) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    const ProgramResult r = run.run("key Enter\nkey 1\ndump\nkey x\nkey Esc\ndump\nkey 3\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(at(r.dumps[0], 24, 0, 31), "ERROR=> CANNOT FIND KVXINFO.TXT");
    EXPECT_EQ(at(r.dumps[0], 24, 59, 21), "PRESS \"Esc\" TO RESUME");
    EXPECT_TRUE(start_menu_shown(r.dumps[1]));
    EXPECT_EQ(r.dumps[1][24], std::string(80, ' '));  // the menu screen was cleared again
    EXPECT_EQ(r.beeps, 2);                            // the error, and "x" while it waited for Esc
    expect_thank_you(r);
}

TEST(ServiceMode, MainMenuExitGoesBackToTheStartMenu) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    // Title, item 2, the default VIN, "Yes", then the main menu's Exit and item 3.
    const ProgramResult r =
        run.run("key Enter\nkey 2\nkey Enter\nkey Enter\ndump\nkey e\ndump\nkey 3\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    const auto& menu = r.dumps[0];
    EXPECT_EQ(at(menu, 22, 0, 75),
              " Configure  Disk  Exit  Graph  Info  Link  Mode  Options  Print  Trbl_codes");
    // The help line belongs to Link, the item on which the main menu starts.
    EXPECT_EQ(at(menu, 23, 0, 37), "Establish communication with vehicle ");
    EXPECT_EQ(at(menu, 24, 0, 14), "COMMAND=> USE ");
    EXPECT_TRUE(start_menu_shown(r.dumps[1]));
    // No vehicle data is waiting to be saved, so Exit asks nothing and the run stays silent.
    EXPECT_EQ(r.beeps, 0);
    expect_thank_you(r);
}

// A paragraph is 16 bytes, so 4096 of them are exactly 64 KiB and 4095 are too few. The amount is
// kept in 16 bits, so 200000 is cut down to 65535 and does not wrap round.
TEST(StartUp, MemoryFloorIs64KiB) {
    struct Case {
        std::uint32_t free_paragraphs;
        bool enough;
        std::uint16_t expected_paragraphs;
    } cases[] = {{4096, true, 4096}, {4095, false, 0}, {65535, true, 65535}, {200000, true, 65535}};
    for (const auto& c : cases) {
        ProgramRun run;
        ASSERT_TRUE(run.put_shipped_tools());
        run.pc().set_free_memory_paragraphs(c.free_paragraphs);
        const ProgramResult r = run.run("key Enter\nkey 3\n");
        EXPECT_EQ(r.exit_code, 0) << c.free_paragraphs;
        if (c.enough) {
            EXPECT_EQ(run.state().capture_paragraphs, c.expected_paragraphs) << c.free_paragraphs;
            EXPECT_EQ(at(r, 0, 0, 26), "Thank you for using KORVEX") << c.free_paragraphs;
        } else {
            EXPECT_EQ(at(r, 12, 26, 28), "Not Enough Memory to Proceed") << c.free_paragraphs;
            // The refusal beeps once and comes before anything is saved, so no file is written
            // even though the exit code is 0.
            EXPECT_EQ(r.beeps, 1);
            EXPECT_TRUE(r.files_written.empty());
        }
    }
}

// Several letters can follow one slash: the c in "/nc" is seen although it is not the first, and
// switch_a, which is not named, stays 0.
TEST(StartUp, CommandTailReachesTheSwitches) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    run.run("key Enter\nkey 3\n", "/nc");
    EXPECT_EQ(run.state().switch_c, 1);
    EXPECT_EQ(run.state().bit_delay_on, 0);
    EXPECT_EQ(run.state().switch_a, 0);
}

TEST(StartUp, MonochromeEquipmentSelectsMode7) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    // Bits 4 and 5 of the BIOS equipment word give the start-up video mode, and both set means
    // monochrome. It is set before the run because the program looks at it while starting.
    run.pc().set_equipment_word(0x0030);
    run.run("key Enter\nkey 3\n");
    EXPECT_EQ(run.state().mono, 1);
}

TEST(StartUp, IdlePortAtTheDefaultVehiclePort) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    // The data port starts at 0x55, so 0x00 afterwards can only come from a write by the program.
    // The control port lies two above it, at 0x37A, and is left with its four low bits set.
    run.pc().set_port_value(0x378, 0x55);
    run.run("key Enter\nkey 3\n");
    EXPECT_EQ(run.pc().port_value(0x378), 0x00);
    EXPECT_EQ(run.pc().port_value(0x37A), 0x0F);
}

}  // namespace
}  // namespace korvex
