// The graph's key loop: scrolling and its limits, zoom with the status line,
// the cursor steps and their values, the colour scheme, the range rules and
// the ring order of a retrieved record.
#include <gtest/gtest.h>

#include "config/settings_bytes.h"
#include "graph/graph_values.h"
#include "graph_fixture.h"

namespace korvex {
namespace {

using test::kGraphTwoFields;
using test::kLeaveProgram;
using test::kToMainMenu;
using test::picture_text;
using test::picture_text_down;
using test::px;

// Two fields of a record; keys run on the graph with dumps where they say.
test::ProgramResult graph_keys(test::ProgramRun& run, u16 record_length, const std::string& keys,
                               test::FrameBytes bytes = test::sawtooth,
                               std::function<void(ProgramState&)> more = nullptr) {
    test::put_vin_tools(run);
    test::fill_on_graph(run, record_length, std::move(bytes), std::move(more));
    return run.run(kToMainMenu + kGraphTwoFields + keys + "key Esc\n" + kLeaveProgram);
}

std::string first_frame_label(const platform::IndexedPicture& p) {
    return picture_text_down(p, 19, 13, 3);
}

TEST(GraphKeys, ScrollingAndItsLimits) {
    test::ProgramRun run;
    // R = 600 at one pixel a frame: a screen shows 528 frames a page.
    const auto r = graph_keys(run, 600,
                              "key PgDn\nkey Home\n"       // both beep at frame 0
                              "key End\ndump\nkey PgUp\n"  // End: 600 - 528 = 72; PgUp beeps
                              "key PgDn\ndump\n"           // back to 0
                              "key PgUp\ndump\nkey Home\ndump\n");  // 528; Home to 0
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.beeps, 3);
    ASSERT_EQ(r.pictures.size(), 4u);
    // End: the left edge is frame 72, 56 after the trigger; the last frame
    // (599) at x = 634 and nothing at 635.
    EXPECT_EQ(first_frame_label(r.pictures[0]), "56 ");
    EXPECT_EQ(px(r.pictures[0], 634, 147), 2);  // Closed Loop on in frame 599 (599 / 50 is odd)
    EXPECT_EQ(px(r.pictures[0], 635, 147), 0);
    EXPECT_EQ(first_frame_label(r.pictures[1]), "16 ");
    EXPECT_EQ(picture_text_down(r.pictures[2], 19, 13, 4), "512 ");  // 528 - 16
    EXPECT_EQ(first_frame_label(r.pictures[3]), "16 ");
    EXPECT_EQ(run.state().first_frame, 0);
}

TEST(GraphKeys, EndBeepsWhenTheRecordIsShorterThanAScreen) {
    test::ProgramRun run;
    const auto r = graph_keys(run, 100, "key End\nkey PgUp\n");
    EXPECT_EQ(r.beeps, 2);
}

TEST(GraphKeys, ZoomKeepsTheCursorFrameAndRewritesTheStatusLine) {
    test::ProgramRun run;
    // The cursor starts at x = 363, frame 256. Up: 2 pixels a frame, the left
    // edge at 256 - 128 = 128, the cursor frame again at x = 363.
    const auto r = graph_keys(run, 600,
                              "key Down\nkey Up\ndump\nkey Up\nkey Up\nkey Up\ndump\nkey Up\n"
                              "key Down\ndump\n");
    EXPECT_EQ(r.beeps, 2);  // Down at 1, Up at 16
    ASSERT_EQ(r.pictures.size(), 3u);
    const auto& z2 = r.pictures[0];
    EXPECT_EQ(picture_text(z2, 24, 12, 2), "8 ");
    EXPECT_EQ(picture_text(z2, 24, 30, 4), "265 ");
    EXPECT_EQ(first_frame_label(z2), "112");  // 128 - 16
    EXPECT_EQ(picture_text(z2, 6, 0, 5), "1400 ");
    EXPECT_EQ(px(z2, 363, 22), 6);
    const auto& z16 = r.pictures[1];
    EXPECT_EQ(picture_text(z16, 24, 12, 2), "1 ");
    EXPECT_EQ(picture_text(z16, 24, 30, 4), "34  ");
    EXPECT_EQ(picture_text(z16, 6, 0, 5), "1400 ");
    // 16 pixels a frame: the left edge at 256 - 16 = 240, frame 240 at x = 107,
    // frame 241 at 123.
    EXPECT_EQ(first_frame_label(z16), "224");
    EXPECT_EQ(picture_text(r.pictures[2], 24, 12, 2), "2 ");
    EXPECT_EQ(run.state().pixels_per_frame, 8);
}

TEST(GraphKeys, PixelsPerFrameStayForTheNextGraph) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    test::fill_on_graph(run, 600);
    const auto r = run.run(kToMainMenu + kGraphTwoFields + "key Up\nkey Esc\n" + kGraphTwoFields +
                           "dump\n" + "key Esc\n" + kLeaveProgram);
    ASSERT_EQ(r.pictures.size(), 1u);
    EXPECT_EQ(picture_text(r.pictures[0], 24, 12, 2), "8 ");
    EXPECT_EQ(first_frame_label(r.pictures[0]), "16 ");  // first_frame starts at 0 again
}

TEST(GraphKeys, CursorStepsAndTheirValues) {
    test::ProgramRun run;
    const auto r =
        graph_keys(run, 600, "key Left\ndump\nkey Ctrl+Right\ndump\nkey Up\nkey Ctrl+Left\ndump\n");
    ASSERT_EQ(r.pictures.size(), 3u);
    // One frame left: x 362, frame 255 (55 x 25 RPM); the old line is gone.
    EXPECT_EQ(px(r.pictures[0], 362, 22), 6);
    EXPECT_EQ(px(r.pictures[0], 363, 22), 0);
    EXPECT_EQ(picture_text(r.pictures[0], 6, 0, 5), "1375 ");
    // Ctrl+Right at one pixel a frame: three frames, frame 258.
    EXPECT_EQ(px(r.pictures[1], 365, 22), 6);
    EXPECT_EQ(picture_text(r.pictures[1], 6, 0, 5), "1450 ");
    // At two pixels a frame Ctrl+Left steps twice: from x 363 (frame 258) to 359.
    EXPECT_EQ(px(r.pictures[2], 359, 22), 6);
    EXPECT_EQ(px(r.pictures[2], 363, 22), 0);
    EXPECT_EQ(picture_text(r.pictures[2], 6, 0, 5), "1400 ");
    EXPECT_EQ(r.beeps, 0);
}

TEST(GraphKeys, CursorBeepsAtTheEdges) {
    test::ProgramRun run;
    // One frame: the cursor stands at x = 107 on the record's only frame.
    const auto r = graph_keys(run, 1, "key Left\nkey Right\nkey x\ndump\n");
    EXPECT_EQ(r.beeps, 3);  // and x is no key of the graph
    ASSERT_EQ(r.pictures.size(), 1u);
    EXPECT_EQ(px(r.pictures[0], 107, 22), 6);
}

TEST(GraphKeys, ColourSchemeChangesThePaletteAndIsKept) {
    test::ProgramRun run;
    const auto r = graph_keys(run, 100, "key c\ndump\nkey c\nkey c\nkey c\nkey c\ndump\n");
    ASSERT_EQ(r.pictures.size(), 2u);
    EXPECT_EQ(r.pictures[0].palette[0], platform::ega_colour(0x00));
    EXPECT_EQ(r.pictures[0].palette[1], platform::ega_colour(0x3F));
    EXPECT_EQ(r.pictures[1].palette[6], platform::ega_colour(0x3F));  // scheme 1 again
    EXPECT_EQ(run.state().colour_scheme, 1);
    // The options file keeps it.
    EXPECT_EQ(r.files_written.at("GM_TOOLS/GMOPTN.DAT").at(opt::kColourScheme), 1);
}

// Equal maxima at frames 10 and 40 keep frame 10; equal minima keep frame 40.
TEST(GraphKeys, FirstMaximumAndLastMinimum) {
    test::ProgramRun run;
    auto bytes = [](int byte, int n) -> u8 {
        if (byte == 0) return n == 10 || n == 40 ? 200 : 100;  // Engine Speed
        if (byte == 2) return n == 10 || n == 40 ? 5 : 50;     // slot 31, page 2
        return 0;
    };
    test::put_vin_tools(run);
    test::fill_on_graph(run, 100, bytes);
    const auto r = run.run(kToMainMenu + "key g\nkey Enter\nkey PgDn\nkey Enter\nkey F1\ndump\n" +
                           "key Esc\n" + kLeaveProgram);
    const auto& st = run.state();
    EXPECT_EQ(st.graph_panels[0].max_frame, 10);
    EXPECT_EQ(st.graph_panels[0].min_frame, 99);
    EXPECT_EQ(st.graph_panels[1].max_frame, 0);
    EXPECT_EQ(st.graph_panels[1].min_frame, 40);
    ASSERT_EQ(r.pictures.size(), 1u);
    EXPECT_EQ(picture_text(r.pictures[0], 1, 0, 12), "        5000");
    EXPECT_EQ(picture_text(r.pictures[0], 9, 0, 12), "        2500");  // the last minimum
}

// A record whose values are all equal draws flat traces on the panel bottoms.
TEST(GraphKeys, EqualValuesLieOnThePanelBottoms) {
    test::ProgramRun run;
    const auto r = graph_keys(run, 50, "dump\n", [](int, int) -> u8 { return 7; });
    ASSERT_EQ(r.pictures.size(), 1u);
    for (int x : {108, 130, 155}) {  // the cursor stands on the last, x = 156
        EXPECT_EQ(px(r.pictures[0], x, 132), 2) << "x " << x;
        EXPECT_EQ(px(r.pictures[0], x, 258), 2) << "x " << x;
    }
}

TEST(GraphValues, RecordFramesFollowTheRing) {
    struct Row {
        u16 write_pos, n, slot;
    };
    // P = 16. A ring that never wrapped (0) or was just filled (P) is in order.
    const Row rows[] = {{0, 3, 3}, {16, 3, 3}, {5, 0, 5}, {5, 12, 1}, {5, 16, 16}, {1, 15, 0}};
    for (const Row& row : rows) {
        ProgramState st;
        st.prestore_length = 16;
        st.capture_write_pos = row.write_pos;
        EXPECT_EQ(record_slot(st, row.n), row.slot) << "w " << row.write_pos << " n " << row.n;
    }
}

// A retrieved frame file leaves the ring at position 1: frame 0 is slot 1.
TEST(GraphKeys, RetrievedRingStartsAtSlotOne) {
    test::ProgramRun run;
    auto bytes = [](int byte, int n) -> u8 { return byte == 0 ? static_cast<u8>(n) : 0; };
    const auto r =
        graph_keys(run, 1, "dump\n", bytes, [](ProgramState& st) { st.capture_write_pos = 1; });
    ASSERT_EQ(r.pictures.size(), 1u);
    EXPECT_EQ(picture_text(r.pictures[0], 6, 0, 5), "25   ");  // slot 1 holds 1 x 25 RPM
}

}  // namespace
}  // namespace korvex
