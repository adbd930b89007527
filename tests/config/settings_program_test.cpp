// Configure and Options in the whole program, headless: from the start menu
// through the service mode to the main menu, then out through the start menu.
#include <gtest/gtest.h>

#include "config/settings_bytes.h"
#include "support/program_harness.h"

namespace korvex {
namespace {

using test::ProgramResult;
using test::ProgramRun;

// Title, service mode, the default VIN accepted and confirmed: the main menu.
constexpr const char* kToMainMenu = "key Enter\nkey 2\nkey Enter\nkey Enter\n";
// Main-menu Exit, then the start menu's EXIT.
constexpr const char* kOut = "key e\nkey 3\n";

// Rows and columns count from 0, so row 24 is the bottom line where the error messages stand. The
// length n must match the expected text exactly, or the comparison fails even when the screen is
// right.
std::string at(const test::ScreenRows& rows, int row, int col, std::size_t n) {
    return rows[row].substr(col, n);
}

// Copies by iterators so that the zero bytes inside the image are kept; a copy that took the array
// as a C string would stop at the first of them.
std::string bytes(const std::array<u8, 143>& a) {
    return std::string(a.begin(), a.end());
}
std::string bytes(const std::array<u8, 22>& a) {
    return std::string(a.begin(), a.end());
}

// The one script covers a refused value, its correction and the saving. Page length 9 is refused
// and dumped, Esc returns to the field and 50 is taken. The second dump shows the changed screen,
// the third the question before saving.
TEST(SettingsProgram, ConfigureSavesTheChangesByteExact) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    const std::string script = std::string(kToMainMenu) +
                               "key c\n"
                               "key l\ntype 9\nkey Enter\ndump\nkey Esc\ntype 50\nkey Enter\n"
                               "key v\ntype 1g1yy2186h5100001\nkey Enter\n"
                               "key d\ntype c:\\shop\nkey Enter\n"
                               "key s\ntype Bay 3\nkey Enter\n"
                               "key p\nkey 5\n"
                               "dump\nkey e\ndump\nkey y\n" +
                               kOut;
    const ProgramResult r = run.run(script);
    ASSERT_EQ(r.exit_code, 0) << r.text();
    // Fewer dumps than this would make the indexing below run past the end, so the test has to
    // stop here.
    ASSERT_GE(r.dumps.size(), 3u);
    EXPECT_EQ(at(r.dumps[0], 24, 0, 30), "ERROR=> VALUE IS OUT OF RANGE!");
    // The VIN and the directory were typed in lower case and must appear in upper case, while the
    // subtitle below keeps its mixed case.
    EXPECT_EQ(at(r.dumps[1], 2, 14, 17), "1G1YY2186H5100001");
    EXPECT_EQ(at(r.dumps[1], 2, 61, 2), "50");
    EXPECT_EQ(at(r.dumps[1], 4, 54, 4), "Com2");
    EXPECT_EQ(at(r.dumps[1], 6, 22, 7), "C:\\SHOP");
    EXPECT_EQ(at(r.dumps[1], 9, 2, 5), "Bay 3");
    EXPECT_EQ(at(r.dumps[2], 22, 0, 16), "UPDATE:  Yes  No");

    // The vehicle port is left at its default because the script does not touch it. The printer
    // port is the key less one: key 5 picks Com2, which is stored as 4.
    ConfigurationValues v;
    v.vin = "1G1YY2186H5100001";
    v.page_length = 50;
    v.printer_port = 4;
    v.data_dir = "C:\\SHOP";
    v.subtitle = "Bay 3";
    // The entry is counted first because at() throws when the file was not written.
    ASSERT_EQ(r.files_written.count("GM_TOOLS/GMDFLT.DAT"), 1u);
    EXPECT_EQ(r.files_written.at("GM_TOOLS/GMDFLT.DAT"), bytes(configuration_bytes(v)));
    // The second file is the options file, which the orderly exit writes.
    EXPECT_EQ(r.files_written.size(), 2u) << "only the two settings files";
    EXPECT_EQ(run.state().page_length, 50);
    EXPECT_STREQ(run.state().data_dir.data(), "C:\\SHOP");
    EXPECT_STREQ(run.state().vin.data(), "1G2NE27R1GC100001");  // this run keeps its VIN
}

TEST(SettingsProgram, WriteProtectedToolsKeepTheirFiles) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    // Taken before the run, so the comparison at the end is with the contents as they were when
    // the protection was set.
    const std::string shipped = run.read_file("GM_TOOLS/GMDFLT.DAT");
    run.write_protect("GM_TOOLS");
    // Retry once, then Abort; at the exit the options file meets the same.
    const ProgramResult r =
        run.run(std::string(kToMainMenu) +
                "key c\nkey l\ntype 40\nkey Enter\nkey e\nkey y\ndump\nkey r\nkey a\n"
                "key e\nkey 3\nkey a\n");
    ASSERT_EQ(r.exit_code, 0) << r.text();
    ASSERT_GE(r.dumps.size(), 1u);
    EXPECT_EQ(at(r.dumps[0], 22, 0, 27), "DEVICE ERROR:  Abort  Retry");
    EXPECT_EQ(at(r.dumps[0], 24, 0, 31), "ERROR=> DISK IS WRITE PROTECTED");
    EXPECT_EQ(run.read_file("GM_TOOLS/GMDFLT.DAT"), shipped);
    // Neither the failed saving nor its retry, nor the options file at the exit, may count as a
    // written file.
    EXPECT_TRUE(r.files_written.empty());
    EXPECT_EQ(run.state().page_length, 40);  // in force for this run all the same
}

// After the cable port is accepted as it stands, the exit must come without the UPDATE question.
// The script therefore has no y or n for it, and its next key already belongs to the main menu.
TEST(SettingsProgram, ConfigureWithoutChangesWritesNothing) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    const ProgramResult r =
        run.run(std::string(kToMainMenu) + "key c\nkey c\nkey Enter\nkey e\n" + kOut);
    ASSERT_EQ(r.exit_code, 0) << r.text();
    // Looks at this one file and not at the whole list, because the orderly exit may still write
    // the options file.
    EXPECT_EQ(r.files_written.count("GM_TOOLS/GMDFLT.DAT"), 0u);
}

// The answer n refuses the saving but does not take the choices back. Keys 3 and 4 pick Lpt3 and
// Com1, which the state holds as 2 and 3.
TEST(SettingsProgram, PortsTakeEffectAtOnceEvenWithoutSaving) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    const std::string shipped = run.read_file("GM_TOOLS/GMDFLT.DAT");
    const ProgramResult r = run.run(std::string(kToMainMenu) +
                                    "key c\nkey c\nkey 3\nkey p\nkey 4\nkey e\nkey n\n" + kOut);
    ASSERT_EQ(r.exit_code, 0) << r.text();
    EXPECT_EQ(r.files_written.count("GM_TOOLS/GMDFLT.DAT"), 0u);
    EXPECT_EQ(run.read_file("GM_TOOLS/GMDFLT.DAT"), shipped);
    EXPECT_EQ(run.state().vehicle_port, 2);
    EXPECT_EQ(run.state().printer_port, 3);
}

// Runs the same changes twice, once with an orderly exit and once with a script that breaks off,
// so the exit is the one difference between the two results.
TEST(SettingsProgram, OptionsReachTheFileAtTheOrderlyExitOnly) {
    // Blue background, Com1: trigger, record of 500 frames.
    const std::string changes =
        "key o\nkey b\nkey Right\nkey Enter\nkey t\nkey 1\nkey l\ntype 500\nkey Enter\nkey e\n";
    {
        ProgramRun run;
        ASSERT_TRUE(run.put_shipped_tools());
        const ProgramResult r = run.run(std::string(kToMainMenu) + changes + kOut);
        ASSERT_EQ(r.exit_code, 0) << r.text();
        OptionValues v;
        // The high half of the attribute is the background and the low half the text: 0x07 with a
        // blue background, 1, becomes 0x17. The trigger is stored as 2 for Com1:, although the key
        // typed was 1.
        v.attr = 0x17;
        v.trigger_source = 2;
        v.record_length = 500;
        ASSERT_EQ(r.files_written.count("GM_TOOLS/GMOPTN.DAT"), 1u);
        EXPECT_EQ(r.files_written.at("GM_TOOLS/GMOPTN.DAT"), bytes(options_bytes(v)));
    }
    {
        ProgramRun run;
        ASSERT_TRUE(run.put_shipped_tools());
        const ProgramResult r =
            run.run(std::string(kToMainMenu) + changes);  // the script just ends
        // Exit code 3 tells a run whose keys ran out from one that ended by itself. Without this
        // check, the missing file could have another cause.
        EXPECT_EQ(r.exit_code, 3);
        EXPECT_EQ(r.files_written.count("GM_TOOLS/GMOPTN.DAT"), 0u);
    }
}

TEST(SettingsProgram, MonochromeAndCaptureRefusalsOnTheOptionsScreen) {
    ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    // Must come before the run, so that the program finds a monochrome display and refuses the f
    // item.
    run.pc().set_equipment_word(0x0030);
    const ProgramResult r =
        run.run(std::string(kToMainMenu) +
                "key o\nkey f\ndump\nkey Esc\n"
                "key c\ntype 51\nkey Enter\ndump\nkey Esc\nkey Esc\n"
                "key q\ntype 0\nkey Enter\ndump\nkey Esc\ntype 4\nkey Enter\nkey e\n" +
                kOut);
    ASSERT_EQ(r.exit_code, 0) << r.text();
    ASSERT_GE(r.dumps.size(), 3u);
    EXPECT_EQ(at(r.dumps[0], 24, 0, 44), "ERROR=> OPTION VALID WITH COLOR DISPLAY ONLY");
    EXPECT_EQ(at(r.dumps[1], 24, 0, 37), "ERROR=> PRESTORE MUST BE LESS THAN 50");
    EXPECT_EQ(at(r.dumps[1], 24, 59, 21), "PRESS \"Esc\" TO RESUME");
    EXPECT_EQ(at(r.dumps[2], 24, 0, 37), "ERROR=> FREQUENCY DIVISOR MUST BE 1-9");
    // The refused 51 left nothing behind. The first Esc after it clears the message and the second
    // leaves the field, so the earlier 16 stands.
    EXPECT_EQ(run.state().prestore_length, 16);
    EXPECT_EQ(run.state().sample_divisor, 4);
}

// The two files are treated differently: a damaged configuration stops the program, while damaged
// options are reported and the run goes on with the built-in values.
TEST(SettingsProgram, DamagedSettingsFilesAtStartUp) {
    {
        ProgramRun run;
        ASSERT_TRUE(run.put_shipped_tools());
        // Sixty bytes keep the identity whole but end inside the data directory, so the message is
        // the data error and not a wrong identity.
        const std::string cut = run.read_file("GM_TOOLS/GMDFLT.DAT").substr(0, 60);
        run.put_file("GM_TOOLS/GMDFLT.DAT", cut);
        const ProgramResult r = run.run("key Enter\ndump\nkey Esc\ndump\nkey Enter\n");
        // One more than the two dump steps in the script, so the count is fixed here rather than
        // given as a minimum.
        ASSERT_EQ(r.dumps.size(), 3u);
        EXPECT_EQ(at(r.dumps[0], 24, 0, 32), "ERROR=> DATA ERROR IN GMDFLT.DAT");
        EXPECT_EQ(at(r.dumps[1], 10, 16, 48), "CANNOT PROCEED WITHOUT KORVEX CONFIGURATION FILE");
        EXPECT_EQ(r.exit_code, 0);
        // The damaged file must stay as it was found, not be replaced by default values.
        EXPECT_EQ(run.read_file("GM_TOOLS/GMDFLT.DAT"), cut);
    }
    {
        ProgramRun run;
        ASSERT_TRUE(run.put_shipped_tools());
        std::string opts = run.read_file("GM_TOOLS/GMOPTN.DAT");
        // A divisor of 0 lies outside 1 to 9. The length and the identity stay right, so this one
        // byte is what gets the file refused.
        opts[opt::kSampleDivisor] = 0;
        run.put_file("GM_TOOLS/GMOPTN.DAT", opts);
        const ProgramResult r = run.run("key Enter\ndump\nkey Esc\nkey 3\n");
        ASSERT_GE(r.dumps.size(), 1u);
        EXPECT_EQ(at(r.dumps[0], 24, 0, 32), "ERROR=> DATA ERROR IN GMOPTN.DAT");
        EXPECT_EQ(r.exit_code, 0);
        // The built-in values went back at the exit.
        EXPECT_EQ(r.files_written.at("GM_TOOLS/GMOPTN.DAT"), bytes(default_options_bytes()));
    }
}

}  // namespace
}  // namespace korvex
