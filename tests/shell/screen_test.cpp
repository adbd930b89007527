#include "shell/screen.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace korvex {
namespace {

TEST(EffectiveAttr, InverseSwapsNibblesAndDropsBlinkAndIntensity) {
    struct Row {
        u8 attr, mono, inverse, blink, expected;
    } rows[] = {
        {0x1E, 0, 0, 0, 0x1E}, {0x1E, 0, 1, 0, 0x61}, {0x1E, 0, 1, 1, 0xE1},
        {0x1E, 1, 0, 0, 0x07}, {0x1E, 1, 1, 0, 0x70},
    };
    for (const auto& r : rows) {
        ProgramState st;
        st.attr = r.attr, st.mono = r.mono, st.inverse = r.inverse, st.blink = r.blink;
        EXPECT_EQ(effective_attr(st), r.expected)
            << "attr " << int(r.attr) << " mono " << int(r.mono) << " inverse " << int(r.inverse);
    }
}

TEST(PutString, StopsAtTerminatorAndRightEdge) {
    test::Bench b;
    EXPECT_EQ(put_string_at(b.cx, 0, 0, "$"), 0);
    EXPECT_EQ(put_string_at(b.cx, 3, 75, "ABCDEFGH$"), 5);
    EXPECT_EQ(b.row_text(3).substr(75), "ABCDE");
    b.st.quiet = 1;
    EXPECT_EQ(put_string_at(b.cx, 4, 0, "XYZ$"), 0);
    EXPECT_EQ(b.video.read_cell(4, 0).ch, ' ');
}

TEST(InvertCells, KeepsBlinkAndIntensityAndUndoesItself) {
    test::Bench b;
    b.video.write_cell(0, 0, 'A', 0x9E);  // blinking yellow on blue
    b.st.cursor_row = 0, b.st.cursor_col = 0;
    invert_cells(b.cx, 1);
    EXPECT_EQ(b.video.read_cell(0, 0).attr, 0x89 | 0x60);
    invert_cells(b.cx, 1);
    EXPECT_EQ(b.video.read_cell(0, 0).attr, 0x9E);
}

TEST(Beep, SilentWhenSoundIsOff) {
    test::Bench b;
    b.st.sound_on = 0;
    beep(b.cx);
    EXPECT_EQ(b.machine.beeps(), 0);
    b.st.sound_on = 1;
    beep(b.cx);
    EXPECT_EQ(b.machine.beeps(), 1);
}

TEST(DataFrame, RowsMatchTheLayout) {
    test::Bench b;
    draw_data_frame(b.cx);
    EXPECT_EQ(b.row_text(0).substr(37, 7), "KORVEX+");
    EXPECT_EQ(b.video.read_cell(1, 0).ch, 0xC9);
    EXPECT_EQ(b.video.read_cell(1, 39).ch, 0xD1);
    EXPECT_EQ(b.video.read_cell(1, 78).ch, 0xBB);
    EXPECT_EQ(b.video.read_cell(1, 79).ch, ' ');
    EXPECT_EQ(b.video.read_cell(6, 1).ch, ' ');
    EXPECT_EQ(b.video.read_cell(6, 2).ch, '.');
    EXPECT_EQ(b.video.read_cell(6, 29).ch, '.');
    EXPECT_EQ(b.video.read_cell(6, 30).ch, ' ');
    EXPECT_EQ(b.video.read_cell(6, 39).ch, 0xB3);
    EXPECT_EQ(b.video.read_cell(21, 39).ch, 0xCF);
}

}  // namespace
}  // namespace korvex
