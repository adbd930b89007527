// The service mode in the whole program: from the VIN entry to the data
// screen under the main menu, with the GM_TOOLS of tests/fixtures/vin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "support/vin_program.h"

namespace korvex {
namespace {

using test::kLeaveProgram;
using test::kToVinEntry;

// The VIN typed in lower case, then Enter.
std::string enter(std::string vin) {
    std::transform(vin.begin(), vin.end(), vin.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return "type " + vin + "\nkey Enter\n";
}

std::string system_id(const test::ProgramRun& run) {
    return std::string(run.state().system_id.data());
}
std::string vin(const test::ProgramRun& run) {
    return std::string(run.state().vin.data());
}

TEST(ServiceModeProgram, PreviousVinWithEnterToTheDataScreen) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const auto r =
        run.run(std::string(kToVinEntry) + "key Enter\ndump\nkey y\ndump\n" + kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.dumps.size(), 3u);
    const auto& confirm = r.dumps[0];
    EXPECT_EQ(confirm[5].substr(1, 24), "Vehicle Make: PONTIAC   ");
    EXPECT_EQ(confirm[5].substr(40, 16), "Model Year: 1986");
    const auto& data = r.dumps[1];
    EXPECT_EQ(data[0].substr(37, 7), "KORVEX+");
    EXPECT_EQ(data[2].substr(1, 30), "VEHICLE TYPE: 1986 PONTIAC    ");
    EXPECT_EQ(data[2].substr(40, 25), "ENGINE TYPE: 2.5 Liter L4");
    EXPECT_EQ(data[6].substr(2, 12), "Engine Speed");
    EXPECT_EQ(data[22].substr(1, 9), "Configure");
    EXPECT_EQ(vin(run), "1G2NE27R1GC100001");
    EXPECT_EQ(system_id(run), "GM6TBI1");
}

TEST(ServiceModeProgram, LowerCaseAndShiftLandInUpperCaseWithYearAndMakeTexts) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    // "!" is Shift and 1: the key's own character, 1, is entered.
    const auto r =
        run.run(std::string(kToVinEntry) +
                "type !g9jc51x8j!!00001\ndump\nkey Enter\ndump\nkey y\n" + kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    std::string boxes;
    for (int p = 0; p < 17; ++p) boxes += r.dumps[0][10][7 + 4 * p];
    EXPECT_EQ(boxes, "1G9JC51X8J1100001");
    EXPECT_EQ(r.dumps[0][24].substr(10, 29), "PRESS \"Enter\" TO CONTINUE or ");
    EXPECT_EQ(r.dumps[1][5].substr(1, 24), "Vehicle Make: GM DELCO  ");
    EXPECT_EQ(r.dumps[1][5].substr(40, 16), "Model Year: 1988");
    EXPECT_EQ(vin(run), "1G9JC51X8J1100001");
    EXPECT_EQ(run.state().year_offset, 40);
    EXPECT_EQ(run.state().make_offset, 44);
    EXPECT_EQ(system_id(run), "GM8PFI1");
}

TEST(ServiceModeProgram, VinWithoutReferenceRecordReturnsToTheEntry) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const auto r = run.run(std::string(kToVinEntry) + enter("1G1JC51Z8H1100001") +
                           "dump\nkey Esc\ndump\nkey Esc\nkey 3\n");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_NE(r.dumps[0][24].find("CANNOT LOCATE PROPER MODEL, CHECK VIN ENTRY"),
              std::string::npos);
    // Back in the entry over the introduction, which is not drawn again, with the VIN kept.
    EXPECT_NE(r.dumps[1][24].find("ENTER YOUR VEHICLE IDENTIFICATION NUMBER"), std::string::npos);
    EXPECT_EQ(r.dumps[1][8].substr(26, 27), "GM Passenger Car VIN system");
    EXPECT_EQ(vin(run), "1G1JC51Z8H1100001");
}

TEST(ServiceModeProgram, ChoiceOfFourEnginesHighlightsTheFourth) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    // The script ends at the choice list, so the final screen keeps its attributes.
    const auto r = run.run(std::string(kToVinEntry) + enter("1G1JC51W8K1100001") +
                           "key Down\nkey Down\nkey Down\n");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.row(0).substr(0, 71),
              "The engine code that you have entered for this model year is not unique");
    for (int box = 0; box < 4; ++box)
        EXPECT_EQ(r.row(5 + 5 * box).substr(1, 16), "Engine Mfg/Make:") << box;
    EXPECT_EQ(r.row(20).substr(1, 26), "Engine Mfg/Make: GM CANADA");
    for (int row = 4; row <= 23; ++row) {
        const bool lit = row >= 20 && row <= 22;
        for (int col : {1, 40, 77})
            EXPECT_EQ(r.cell(row, col).attr == 0x70, lit) << row << "," << col;
    }

    test::ProgramRun chosen;
    test::put_vin_tools(chosen);
    const auto c = chosen.run(std::string(kToVinEntry) + enter("1G1JC51W8K1100001") +
                              "key Down\nkey Down\nkey Down\nkey Enter\n" + kLeaveProgram);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_EQ(system_id(chosen), "GM9PFI4");
    // The profile names the make of the VIN (third character 1), not the engine's producer.
    EXPECT_EQ(chosen.state().make_offset, 0);
    EXPECT_EQ(chosen.state().displacement_offset, 7 * 14);
}

struct Substitution {
    const char* vin;
    const char* egr_answer;  // "" when there is no question
    const char* system_id;
};

TEST(ServiceModeProgram, SubstitutionsOfModelSelection) {
    const Substitution rows[] = {
        {"1G1FC5158L1100001", "", "GMAPFIC"},   // GMAPFI7, car line F
        {"1G1AC5158L1100001", "y", "GMAPFI8"},  // GMAPFI7, car line A: digital EGR
        {"1G1AC5158L1100001", "n", "GMAPFI7"},
        {"1G1FC51T8M1100001", "", "GMBPFI8"},  // GMBPFIF, car line F
        {"1G4WC51T8M1700001", "", "GMBPFI8"},  // GMBPFIF, production sequence 7
        {"1G4WC51T8M1800001", "", "GMBPFIF"},  // production sequence 8
    };
    for (const Substitution& s : rows) {
        SCOPED_TRACE(std::string(s.vin) + " " + s.egr_answer);
        test::ProgramRun run;
        test::put_vin_tools(run);
        std::string script = std::string(kToVinEntry) + enter(s.vin) + "key y\n";
        if (*s.egr_answer) script += std::string("dump\nkey ") + s.egr_answer + "\n";
        const auto r = run.run(script + kLeaveProgram);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(system_id(run), s.system_id);
        if (*s.egr_answer) {
            EXPECT_EQ(r.dumps[0][12].substr(5, 40), "Is this vehicle equipped with a 3 soleno");
        }
    }
}

// The same car line and engine in 1986 and in 1990: only G, Y and 8 set the
// flag, and the identifier GMAPFIA of 1990 brings the panel notice instead.
TEST(ServiceModeProgram, TxEnablesLowOnlyForGYAnd8AndTheNotices) {
    struct Row {
        const char* vin;
        const char* system_id;
        u8 tx_enables_low;
        const char* title;
        int prompt_row;  // the row after the notice's last line plus one
    };
    const Row rows[] = {
        {"1G1YC5188G1100001", "GM6PFI4", 1,
         "  ***     Special ALDL Adapter May Be Required     ***  ", 24},
        {"1G1YC5188L1100001", "GMAPFIA", 0,
         " Vehicle's Instrument Panel Operation May Be Suspended ", 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.vin);
        test::ProgramRun run;
        test::put_vin_tools(run);
        const auto r = run.run(std::string(kToVinEntry) + enter(row.vin) +
                               "key y\ndump\nkey Space\n" + kLeaveProgram);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(system_id(run), row.system_id);
        EXPECT_EQ(run.state().tx_enables_low, row.tx_enables_low);
        ASSERT_FALSE(r.dumps.empty());
        EXPECT_EQ(r.dumps[0][1].substr(12, std::strlen(row.title)), row.title);
        EXPECT_EQ(r.dumps[0][row.prompt_row].substr(26, 27), "(Press any key to continue)");
    }
}

TEST(ServiceModeProgram, NoAndExitOfTheVerifyMenu) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    // No: the introduction again; Exit: the start menu.
    const auto r = run.run(std::string(kToVinEntry) +
                           "key Enter\nkey n\ndump\nkey Enter\nkey e\ndump\nkey 3\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.dumps[0][8].substr(26, 27), "GM Passenger Car VIN system");
    EXPECT_NE(r.dumps[1][9].find("2) BEGIN GENERAL MOTORS SERVICE MODE"), std::string::npos);
}

}  // namespace
}  // namespace korvex
