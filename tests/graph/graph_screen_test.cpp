// The graph screen through the main menu: the EGA picture's geometry, texts
// and colours at exact pixels, the field choice, the adapter probe.
#include <gtest/gtest.h>

#include "graph_fixture.h"

namespace korvex {
namespace {

using test::kGraphTwoFields;
using test::kLeaveProgram;
using test::kToMainMenu;
using test::picture_text;
using test::picture_text_down;
using test::px;
using test::text_colour;

test::ProgramResult two_field_graph(test::ProgramRun& run, u16 record_length = 600,
                                    const std::string& keys = "") {
    test::put_vin_tools(run);
    test::fill_on_graph(run, record_length);
    return run.run(kToMainMenu + kGraphTwoFields + "dump\n" + keys + "key Esc\ndump\n" +
                   kLeaveProgram);
}

TEST(GraphScreen, EgaTwoPanelsAtTheirPixels) {
    test::ProgramRun run;
    const auto r = two_field_graph(run);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.pictures.size(), 1u);
    const auto& p = r.pictures[0];
    ASSERT_EQ(p.height, 350);

    // Border lines of two panels, x = 99 to 635, nothing left of them.
    for (int y : {20, 133, 146, 259}) {
        EXPECT_EQ(px(p, 99, y), 1) << "y " << y;
        EXPECT_EQ(px(p, 300, y), 1) << "y " << y;
        EXPECT_EQ(px(p, 98, y), 0) << "y " << y;
    }
    // Dotted grid (every fourth pixel from y = 20) and the ticks below it.
    for (int k : {1, 20, 33}) {
        const int x = 107 + 16 * k;
        EXPECT_EQ(px(p, x, 28), 1) << "k " << k;
        EXPECT_EQ(px(p, x, 29), 0) << "k " << k;
        EXPECT_EQ(px(p, x, 31), 0) << "k " << k;
        for (int y = 260; y <= 263; ++y) EXPECT_EQ(px(p, x, y), 1) << "k " << k << " y " << y;
        EXPECT_EQ(px(p, x, 264), 0) << "k " << k;
        EXPECT_EQ(px(p, x + 1, 261), 0) << "k " << k;
    }
    // Trace of Engine Speed: min 0 and max 4975 RPM, H = 111, scale 448198.
    // Frame 0 on the base, frame 10 (250 RPM) 5 pixels up, frame 199 at the top.
    EXPECT_EQ(px(p, 107, 132), 2);
    EXPECT_EQ(px(p, 117, 127), 2);
    EXPECT_EQ(px(p, 107 + 199, 132 - 110), 2);
    // Closed Loop Status: Off (0) on the base 258, On (100) at 258 - 111.
    EXPECT_EQ(px(p, 110, 258), 2);
    EXPECT_EQ(px(p, 170, 147), 2);
    // The cursor at x = 363 (frame 256), drawn with exclusive-or over the grid.
    EXPECT_EQ(px(p, 363, 22), 6);
    EXPECT_EQ(px(p, 363, 24), 1 ^ 6);
    EXPECT_EQ(px(p, 363, 20), 1);
    EXPECT_EQ(px(p, 363, 259), 1);

    // Texts and their colours.
    EXPECT_EQ(picture_text(p, 0, 31, 19), "KORVEX Plotrex (tm)");
    EXPECT_EQ(text_colour(p, 0, 31), 3);
    EXPECT_EQ(text_colour(p, 0, 38), 4);
    EXPECT_EQ(picture_text(p, 5, 0, 12), "ENGINE_RPM  ");
    EXPECT_EQ(picture_text(p, 14, 0, 12), "LOOP_STAT   ");
    EXPECT_EQ(picture_text(p, 1, 0, 12), "        4975");  // maxima end in column 11
    EXPECT_EQ(picture_text(p, 9, 0, 12), "           0");
    EXPECT_EQ(picture_text(p, 10, 0, 12), "          On");
    EXPECT_EQ(picture_text(p, 18, 0, 12), "         Off");
    EXPECT_EQ(text_colour(p, 1, 8), 3);
    // Cursor values of frame 256: 56 x 25 RPM, Closed Loop on (256 / 50 is odd).
    EXPECT_EQ(picture_text(p, 6, 0, 6), "1400  ");
    EXPECT_EQ(picture_text(p, 15, 0, 6), "On    ");
    EXPECT_EQ(text_colour(p, 6, 0), 4);
    // Frame numbers downward from row 19: -16 without its sign in colour 4,
    // the trigger frame 0, then 16 frames a division.
    EXPECT_EQ(picture_text_down(p, 19, 13, 3), "16 ");
    EXPECT_EQ(text_colour(p, 19, 13), 4);
    EXPECT_EQ(picture_text_down(p, 19, 15, 2), "0 ");
    EXPECT_EQ(text_colour(p, 19, 15), 5);
    EXPECT_EQ(picture_text_down(p, 19, 79, 4), "512 ");
    // The status line.
    EXPECT_EQ(picture_text(p, 24, 0, 80),
              "Frames/Div: 16   Frames/Scrn: 529   Record Len: 600      \"F1\"=Print   "
              "\"Esc\"=Exit");
    EXPECT_EQ(text_colour(p, 24, 0), 3);
    EXPECT_EQ(text_colour(p, 24, 12), 4);
    // The EGA palette of scheme 0 and its border.
    EXPECT_EQ(p.palette[1], platform::ega_colour(0x39));
    EXPECT_EQ(p.palette[4], platform::ega_colour(0x04));
    EXPECT_EQ(p.border, platform::ega_colour(0x3F));

    // Afterwards: the data screen and the main menu again, no field blinking.
    const auto& after = r.dumps[1];
    EXPECT_EQ(after[22].substr(1, 9), "Configure");
    EXPECT_EQ(after[6].substr(2, 12), "Engine Speed");
    EXPECT_EQ(run.state().marked_slots[0], 0);
    EXPECT_EQ(run.state().quiet, 0);
}

TEST(GraphScreen, FieldChoiceBeepsAndTheThirdStartsTheGraph) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    test::fill_on_graph(run, 100);
    // F1 with nothing chosen beeps, Engine Speed twice beeps; Oxygen Sensor
    // Voltage (slot 20) is the third choice and starts the graph.
    const auto r = run.run(kToMainMenu +
                           "key g\ndump\nkey F1\nkey Enter\ndump\nkey Enter\nkey Down\nkey Enter\n"
                           "key PgDn\nkey Enter\ndump\nkey Esc\n" +
                           kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(r.dumps[0][22].substr(0, 6), "GRAPH:");
    EXPECT_EQ(r.dumps[0][24].substr(10, 40), "Select up to 3 fields, press F1 to graph");
    EXPECT_EQ(r.dumps[0][24].substr(0, 10), std::string(10, ' '));
    // The chosen field's name blinks on the data screen.
    ASSERT_EQ(r.pictures.size(), 1u);
    const auto& p = r.pictures[0];
    EXPECT_EQ(picture_text(p, 3, 0, 10), "ENGINE_RPM");
    EXPECT_EQ(picture_text(p, 9, 0, 9), "LOOP_STAT");
    // Three panels: borders 20, 91, 104, 175, 188, 259.
    for (int y : {20, 91, 104, 175, 188, 259}) EXPECT_EQ(px(p, 200, y), 1) << "y " << y;
    EXPECT_EQ(px(p, 200, 92), 0);
}

TEST(GraphScreen, EscInTheChoiceLeavesEverythingAsItWas) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const auto r = run.run(kToMainMenu + "key g\nkey Enter\nkey Esc\ndump\n" + kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.pictures.empty());
    EXPECT_EQ(r.dumps[0][22].substr(1, 9), "Configure");
    EXPECT_EQ(run.state().graph_field_count, 0);
    EXPECT_EQ(run.state().marked_slots[0], 0);
}

TEST(GraphScreen, WithoutAnAdapterOnlyEscLeavesTheMessage) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    run.graphics().set_can_show(platform::Adapter::kNone);
    const auto r = run.run(kToMainMenu + "key g\ndump\nkey x\nkey Esc\ndump\n" + kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.beeps, 2);  // shown, beeped, x; shown again, beeped, Esc
    EXPECT_NE(r.dumps[0][24].find("NO VIDEO GRAPHIC ADAPTER DETECTED"), std::string::npos);
    EXPECT_EQ(r.dumps[1][22].substr(1, 9), "Configure");
    EXPECT_TRUE(r.pictures.empty());
}

// The probe: EGA information first, then the CRT controller's read-back.
TEST(GraphScreen, AdapterProbeAnswersWhatTheBackendShows) {
    struct Row {
        platform::Adapter shows;
        int kind;
    };
    for (const Row row : {Row{platform::Adapter::kEga, 2}, Row{platform::Adapter::kCga, 1},
                          Row{platform::Adapter::kNone, 0}}) {
        test::ProgramRun run;
        test::put_vin_tools(run);
        run.graphics().set_can_show(row.shows);
        run.run(kToMainMenu + "key g\nkey Esc\nkey Esc\n" + kLeaveProgram);
        EXPECT_EQ(run.state().adapter_kind, row.kind) << "kind " << row.kind;
    }
}

}  // namespace
}  // namespace korvex
