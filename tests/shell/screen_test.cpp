/*
 * Runs the screen routines on a test bench and checks the cells, attributes, cursor, border and
 * beeps they leave behind. A test sets the bench's state fields first, passes its context to the
 * routine and reads the result back from the simulated video or machine. Two positions matter: the
 * output position kept in the state and the hardware cursor kept by the video, and the two can
 * differ.
 */
#include "shell/screen.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace korvex {
namespace {

// 0x1E with its nibbles swapped is 0xE1; dropping bits 7 and 3 leaves 0x61, and the blink flag
// sets bit 7 again. The mono rows give 0x07 or 0x70 whatever colours attr holds.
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
    // Columns 75 to 79 hold five characters, so the return value counts what was painted, not the
    // length of the string.
    EXPECT_EQ(put_string_at(b.cx, 3, 75, "ABCDEFGH$"), 5);
    EXPECT_EQ(b.row_text(3).substr(75), "ABCDE");
    b.st.quiet = 1;
    EXPECT_EQ(put_string_at(b.cx, 4, 0, "XYZ$"), 0);
    EXPECT_EQ(b.video.read_cell(4, 0).ch, ' ');
}

// 0x9E becomes 0xE9: bits 7 and 3 stay, while background 1 and foreground 6 change places. The
// second call restores the cell only because the first leaves the output position where it was.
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

TEST(PromptLine, PaintersKeepTheOutputPosition) {
    struct Case {
        const char* what;
        void (*paint)(Context&);
        int col;
        const char* text;
        bool clears;  // all but the command label clear row 24 in inverse
    } cases[] = {
        {"command", show_command_prompt, 0, "COMMAND=>", false},
        {"menu", show_menu_prompt, 10,
         "USE \x1B\x1A ARROW KEYS or SPACE BAR TO SELECT OPTION THEN PRESS \"Enter\"", true},
        {"esc exit", show_esc_exit_prompt, 61, "PRESS \"Esc\" TO EXIT", true},
        {"attention", show_attention, 0, "ATTENTION=>", true},
        {"program status", show_program_status, 56, "PRESS \"Esc\" TO TERMINATE", true},
    };
    for (const auto& c : cases) {
        test::Bench b;
        b.st.cursor_row = 5, b.st.cursor_col = 6;
        c.paint(b.cx);
        EXPECT_EQ(b.row_text(24).substr(c.col, std::string(c.text).size()), c.text) << c.what;
        // Column 79 shows whether inverse reached the end of the row. The command label ends at
        // column 8, so 0x07 remains there.
        EXPECT_EQ(b.video.read_cell(24, 79).attr, c.clears ? 0x70 : 0x07) << c.what;
        EXPECT_EQ(b.st.cursor_row, 5) << c.what;
        EXPECT_EQ(b.st.cursor_col, 6) << c.what;
    }
}

// The hardware cursor is checked here, not the output position, and quiet must still hold 2
// afterwards.
TEST(PromptLine, ErrorLineShowsEvenWhenQuietAndPutsTheCursorBack) {
    test::Bench b;
    b.st.quiet = 2;
    b.st.prompts_flash = 0;
    b.video.set_cursor(3, 4);
    show_error_line(b.cx, "DISK FULL");
    EXPECT_EQ(b.row_text(24).substr(0, 17), "ERROR=> DISK FULL");
    EXPECT_EQ(b.video.read_cell(24, 0).attr, 0x70);
    EXPECT_EQ(b.st.quiet, 2);
    EXPECT_EQ(b.video.cursor_row(), 3);
    EXPECT_EQ(b.video.cursor_col(), 4);
}

TEST(PutString, BiosPathMovesTheHardwareCursorDirectPathDoesNot) {
    test::Bench b;
    b.video.set_cursor(0, 0);
    put_string_at(b.cx, 2, 10, "ABC");
    EXPECT_EQ(b.video.cursor_row(), 2);
    EXPECT_EQ(b.video.cursor_col(), 13);
    // From here the text goes to row 4, but the cursor stays behind the first string, at column 10
    // + 3.
    b.st.direct_video = 1;
    put_string_at(b.cx, 4, 10, "ABC");
    EXPECT_EQ(b.video.cursor_row(), 2);
    EXPECT_EQ(b.video.cursor_col(), 13);
}

TEST(ClearScreen, BorderFollowsTheBackgroundOnColourOnly) {
    test::Bench b;
    b.st.attr = 0x1E;
    clear_screen(b.cx);
    EXPECT_EQ(b.video.read_cell(12, 40).attr, 0x1E);
    EXPECT_EQ(b.video.border(), 1);
    EXPECT_EQ(b.machine.port_value(platform::port::kCgaColourSelect), 1);
    b.st.mono = 1;
    // Background 4 would change the border if mono did not hold it at 1.
    b.st.attr = 0x47;
    clear_screen(b.cx);
    EXPECT_EQ(b.video.border(), 1);
}

}  // namespace
}  // namespace korvex
