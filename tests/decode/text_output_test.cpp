// The text targets chosen by quiet, the value-cell layout on the screen and in
// the report, and the number-to-text routines.
#include "decode/text_output.h"

#include <gtest/gtest.h>

#include <cstring>

#include "conversion_bench.h"
#include "shell/screen.h"

namespace korvex::test {
namespace {

// The caller gives the length, so blanks, dots and NUL bytes inside the range are compared too.
// The range must lie within io_block, as nothing checks it here.
std::string block_text(const ProgramState& st, std::size_t from, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(st.io_block.data()) + from, n);
}

// The dollar sign ends the text: ABC is written, XYZ is not, and the returned count of 3 leaves
// the sign out. The pad count of 4 has no effect on the screen, where the A lands in column 10
// itself.
TEST(EmitText, ScreenTargetWritesAtTheCursorWhichStays) {
    Bench b;
    b.st.cursor_row = 3;
    b.st.cursor_col = 10;
    EXPECT_EQ(emit_text(b.cx, "ABC$XYZ", 4), 3);
    EXPECT_EQ(b.row_text(3).substr(9, 5), " ABC ");
    EXPECT_EQ(b.st.cursor_col, 10);
    EXPECT_EQ(b.st.report_pos, 0);
}

// With link_active set only the character changes and the cell keeps 0x1E. With it clear, the same
// call also gives the cell the current effective attribute.
TEST(EmitText, WhileLinkedTheScreenCellsKeepTheirAttributes) {
    Bench b;
    b.video.write_cell(3, 10, ' ', 0x1E);
    b.st.cursor_row = 3;
    b.st.cursor_col = 10;
    b.st.link_active = 1;
    emit_text(b.cx, "Z", 0);
    EXPECT_EQ(b.video.read_cell(3, 10).ch, 'Z');
    EXPECT_EQ(b.video.read_cell(3, 10).attr, 0x1E);
    b.st.link_active = 0;
    emit_text(b.cx, "Y", 0);
    EXPECT_EQ(b.video.read_cell(3, 10).attr, effective_attr(b.st));
}

// Each call advances report_pos by its pads plus the text length, without the dollar sign: from 4,
// two pads and four characters lead to 10, then one pad and three characters to 14.
TEST(EmitText, ReportTargetAppendsPadAndTextAtReportPos) {
    Bench b;
    b.st.quiet = kQuietReport;
    b.st.report_pos = 4;
    emit_text(b.cx, "12.5$", 2);
    emit_text(b.cx, "VDC", 1);  // NUL-terminated texts too
    EXPECT_EQ(b.st.report_pos, 4 + 6 + 4);
    EXPECT_EQ(block_text(b.st, 4, 10), "  12.5 VDC");
    EXPECT_EQ(b.row_text(0), std::string(80, ' '));
}

// Pads use up room just as characters do. With three bytes left, two pads and the A fill the
// block, BCDEF is dropped and report_pos stops one past the last byte.
TEST(EmitText, ReportNeverWritesPastTheBlock) {
    Bench b;
    b.st.quiet = kQuietReport;
    b.st.report_pos = static_cast<u16>(b.st.io_block.size() - 3);
    append_report_text(b.cx, "ABCDEF", 2);
    EXPECT_EQ(b.st.report_pos, b.st.io_block.size());
    EXPECT_EQ(block_text(b.st, b.st.io_block.size() - 3, 3), "  A");
}

// Slot n covers six bytes starting at 6n - 5, so slot 1 has bytes 1 to 6 and slot 2 bytes 7 to 12.
// A short text leaves the rest of its column untouched, which is why the block is blanked first.
TEST(EmitText, TranslationTargetFillsTheSlotsColumnWithoutPads) {
    Bench b;
    b.st.quiet = kQuietTranslation;
    std::memset(b.st.io_block.data(), ' ', 40);
    b.st.translation_slot = 3;  // bytes 13 to 18
    emit_text(b.cx, "14.5$", 3);
    EXPECT_EQ(block_text(b.st, 0, 25), "             14.5        ");
    b.st.translation_slot = 1;  // two-state texts keep their own blanks
    emit_text(b.cx, "  On", 1);
    EXPECT_EQ(block_text(b.st, 1, 6), "  On  ");
    // A text longer than the column stops at its end.
    b.st.translation_slot = 2;
    emit_text(b.cx, "UNKNOWN ?   ", 1);
    EXPECT_EQ(block_text(b.st, 0, 25), "   On  UNKNOW14.5        ");
    EXPECT_EQ(b.st.report_pos, 0);
}

TEST(EmitText, TranslationDropsSlotZeroAndTheStatusSlots) {
    for (u8 slot : {0x00, 0xF0, 0xF1, 0xFF}) {
        Bench b;
        b.st.quiet = kQuietTranslation;
        // Dots rather than blanks, so that even a stray pad would be noticed.
        b.st.io_block.fill('.');
        b.st.translation_slot = slot;
        emit_text(b.cx, "ALDL", 1);
        for (u8 c : b.st.io_block) ASSERT_EQ(c, '.') << "slot " << int(slot);
    }
}

TEST(EmitText, DiscardWritesNothingAnywhere) {
    ConversionBench b;
    b.st.quiet = kQuietDiscard;
    b.st.io_block.fill('.');
    b.st.units_drawn = 0;
    b.st.cursor_row = 6;
    b.st.cursor_col = 30;
    kValueFormatters[1](b.cx, 32, 0, ConversionBench::kPos);
    kBitFormatters[1](b.cx, 1, 0, ConversionBench::kPos);
    // Code 1 turns 32 into 800, so the 100 found here comes from the two-state routine that ran
    // second. Discarding the text does not stop the conversion.
    EXPECT_EQ(b.st.last_value, 100);
    EXPECT_EQ(b.row_text(6), std::string(80, ' '));
    EXPECT_EQ(b.st.report_pos, 0);
    for (u8 c : b.st.io_block) ASSERT_EQ(c, '.');
}

// A value cell at column 30 of row 6, over a row of dots.
struct CellScreen : ConversionBench {
    CellScreen() {
        for (int c = 0; c < 80; ++c) video.write_cell(6, c, '.', 0x07);
        st.cursor_row = 6;
        st.cursor_col = 30;
    }
    // Returns columns 28 to 39, beginning two before the cursor. The row is not cleared between
    // calls, so a second run on the same screen shows what the first one left.
    std::string run(u8 code, u8 x, u8 next = 0) {
        st.current_frame[kPos] = x;
        st.current_frame[kPos + 1] = next;
        kValueFormatters[code](cx, x, 0, kPos);
        return row_text(6).substr(28, 12);
    }
};

TEST(ValueCell, OnScreenFiveColumnsThenTheUnitInTheSeventh) {
    struct Case {
        u8 code, x, next;
        const char* shown;  // columns 28 to 39
    } cases[] = {
        {1, 32, 0, "..  800.RPM."},        // the blank after the cell is not written
        {29, 1, 0, ".. 0.02.VDC."},        // D2: after one blank
        {85, 0, 0, "..-25.1.%  ."},        // sign and digits end in the fifth column
        {76, 0x00, 0x01, ".6553.5.:1 ."},  // six characters begin one column left
        {100, 0x12, 0xAB, ".. 12AB.hex."},
        {21, 2, 0, "...NORMAL  #2"},  // mode text one column right of the cell start
    };
    for (const auto& c : cases) {
        CellScreen s;
        s.st.units_drawn = 0;
        // The mode text of code 21 runs past column 39, so the expected string is cut to the
        // twelve columns that run returns.
        EXPECT_EQ(s.run(c.code, c.x, c.next), std::string(c.shown).substr(0, 12))
            << "code " << int(c.code);
        EXPECT_EQ(s.st.cursor_col, 30) << "code " << int(c.code);
    }
}

// The first run leaves 6375 and the unit. The second writes its leading blanks as well, which
// wipes the 6 and the 3, while RPM is still the text of the first run.
TEST(ValueCell, OnceUnitsAreDrawnOnlyTheCellIsRewritten) {
    CellScreen s;
    s.st.units_drawn = 0;
    s.run(1, 255);
    s.st.units_drawn = 1;
    EXPECT_EQ(s.run(1, 1), "..   25.RPM.");
}

TEST(ValueCell, TwoStateTextsAreWrittenAtTheCursor) {
    // The live screen places bit texts one column right of the value cell, so
    // both end in the same column.
    CellScreen s;
    s.run(1, 32);
    s.st.cursor_col = 31;
    kBitFormatters[1](s.cx, 0, 1, ConversionBench::kPos);
    EXPECT_EQ(s.row_text(6).substr(28, 12), "..  Off.RPM.");
}

TEST(FormatDecimal, DigitsCountAndLastValue) {
    Bench b;
    struct Case {
        u16 value;
        const char* text;
    } cases[] = {{0, "0$"}, {7, "7$"}, {10, "10$"}, {65535, "65535$"}};
    for (const auto& c : cases) {
        const int n = format_decimal(b.cx, c.value);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)) - 1);
        // The digits start at index 1 because index 0 is kept for the sign. The compared length
        // takes in the closing dollar sign, which the returned count does not.
        EXPECT_EQ(std::string(b.st.value_text.data() + 1, std::strlen(c.text)), c.text);
        EXPECT_EQ(b.st.last_value, c.value);
    }
    b.st.value_only = 1;
    EXPECT_EQ(format_decimal(b.cx, 4321), 1);
    EXPECT_EQ(std::string(b.st.value_text.data() + 1, 2), "0$");
    EXPECT_EQ(b.st.last_value, 4321);
}

TEST(FormatDecimal32, AndDigitsToNumberRoundTrip) {
    struct Case {
        u32 value;
        const char* text;
    } cases[] = {{0, "0"}, {9, "9"}, {65536, "65536"}, {4294967295u, "4294967295"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(format_decimal32(c.value).data(), c.text);
        EXPECT_EQ(digits_to_number(c.text, static_cast<int>(std::strlen(c.text))), c.value);
    }
    // Leading zeros add nothing, and the count decides where reading stops, not the end of the
    // string.
    EXPECT_EQ(digits_to_number("0012", 4), 12u);
    EXPECT_EQ(digits_to_number("123", 2), 12u);
    EXPECT_EQ(digits_to_number("1A", 2), 11u);  // only the low 4 bits count
    EXPECT_EQ(digits_to_number("", 0), 0u);
}

}  // namespace
}  // namespace korvex::test
