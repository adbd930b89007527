// Every bit conversion code for both bit values, the gear and range texts of
// the whole byte, the shared-slot pairs and the PROM identification.
#include <gtest/gtest.h>

#include "conversion_bench.h"
#include "decode/text_output.h"

namespace korvex::test {
namespace {

constexpr int kKept = -1;  // last_value unchanged

struct BitCase {
    u8 code;
    u8 bit;
    const char* shown;  // report text: one pad blank and the text, or nothing
    int last_value;
};

// clang-format off
const BitCase kBitCases[] = {
    {0, 1, "", kKept}, {0, 0, "", kKept},
    {1, 1, "   On", 100}, {1, 0, "  Off", 0},
    {2, 1, "  Off", 0}, {2, 0, "   On", 100},
    {3, 1, "  Yes", 100}, {3, 0, "   No", 0},
    {4, 1, "   No", 0}, {4, 0, "  Yes", 100},
    {5, 1, " High", 100}, {5, 0, " Norm", 50},
    {6, 1, "  Low", 0}, {6, 0, "", kKept},
    {7, 1, " Rich", 100}, {7, 0, " Lean", 0},
    {8, 1, "", kKept}, {8, 0, " Crnk", 50},
    {9, 1, " BACKUP      ", kKept}, {9, 0, "", kKept},
    {10, 1, " ALDL        ", kKept}, {10, 0, "", kKept},
    {11, 1, " DIAGNOSTIC  ", kKept}, {11, 0, "", kKept},
    {12, 1, "  Off", 0}, {12, 0, "   On", 100},
    {13, 1, " Down", 0}, {13, 0, "   Up", 100},
    {14, 1, "    1", 1}, {14, 0, "    -", 0},
    {15, 1, "    2", 2}, {15, 0, "    -", 0},
    {16, 1, "    3", 3}, {16, 0, "    -", 0},
    {17, 1, "    4", 4}, {17, 0, "    -", 0},
    {18, 1, " ALDL  HS  ", kKept}, {18, 0, "", kKept},
    {19, 1, "  Low", 0}, {19, 0, " Norm", 50},
    {20, 1, " High", 100}, {20, 0, "", kKept},
    {21, 1, "   Up", 100}, {21, 0, " Down", 0},
    {22, 1, " High", 100}, {22, 0, "  Low", 0},
    {23, 1, " Pass", 100}, {23, 0, " Fail", 0},
    {24, 1, " Open", 100}, {24, 0, " Clsd", 0},
    {27, 1, " DIAGNOSTIC  ", kKept}, {27, 0, " ------------", kKept},
    {28, 1, "", kKept}, {29, 0, "", kKept}, {30, 1, "", kKept}, {31, 1, "", kKept},
};
// clang-format on

TEST(BitCodes, TextAndValueForEachBit) {
    for (const auto& c : kBitCases) {
        ConversionBench b;
        b.st.last_value = 777;
        EXPECT_EQ(b.report(kBitFormatters[c.code], c.bit), c.shown)
            << "code " << int(c.code) << " bit " << int(c.bit);
        EXPECT_EQ(b.st.last_value, c.last_value == kKept ? 777 : c.last_value)
            << "code " << int(c.code) << " bit " << int(c.bit);
    }
}

struct WholeByteCase {
    u8 code;
    u8 byte;
    const char* shown;
    u16 last_value;
};

TEST(BitCodes, GearAndRangeComeFromTheWholeByte) {
    const WholeByteCase cases[] = {
        {25, 0x18, "  Low", 2},        {25, 0x1C, " Drv2", 3}, {25, 0x0C, " Drv3", 4},
        {25, 0x04, " Drv4", 5},        {25, 0x14, "  P/N", 0}, {25, 0x00, "  Rev", 1},
        {25, 0xE3 | 0x18, "  Low", 2},  // other bits ignored
        {26, 0x02, "  Low", 3},        {26, 0x04, " Drv2", 4}, {26, 0x08, " Drv3", 5},
        {26, 0x10, " Drv4", 6},        {26, 0x20, " Neut", 2}, {26, 0x40, "  Rev", 1},
        {26, 0x00, " Park", 0},        {26, 0x21, " Neut", 2}, {26, 0x06, " Park", 0},
    };
    for (const auto& c : cases) {
        for (u8 bit : {0, 1}) {
            ConversionBench b;
            b.st.current_frame[ConversionBench::kPos] = c.byte;
            EXPECT_EQ(b.report(kBitFormatters[c.code], bit), c.shown)
                << "code " << int(c.code) << " byte " << int(c.byte);
            EXPECT_EQ(b.st.last_value, c.last_value)
                << "code " << int(c.code) << " byte " << int(c.byte);
        }
    }
}

// One frame byte with a three-state pair in one slot: bit 0 the first field,
// bit 1 the second. The bench draws both at the same cursor as the live screen.
struct PairScreen : ConversionBench {
    static constexpr u16 kByte = 5;
    u8 first, second;
    PairScreen(u8 first_code, u8 second_code) : first(first_code), second(second_code) {}

    std::string draw(u8 code, u8 bit) {
        st.quiet = 0;
        st.cursor_row = 6;
        st.cursor_col = 31;
        kBitFormatters[code](cx, bit, 0, kByte);
        return row_text(6).substr(31, 4);
    }
};

TEST(BitPairs, PairALowStaysUntilTheNextRefreshRedrawsTheFirstField) {
    for (auto [first, second, first_text, second_text] :
         {std::tuple{5, 6, "Norm", " Low"}, std::tuple{19, 20, "Norm", "High"}}) {
        PairScreen p(static_cast<u8>(first), static_cast<u8>(second));
        // The complete drawing records the partner.
        p.st.units_drawn = 0;
        EXPECT_EQ(p.draw(p.first, 0), first_text);
        EXPECT_EQ(p.st.pair_a_partner, PairScreen::kByte);
        EXPECT_EQ(p.draw(p.second, 1), second_text);
        EXPECT_EQ(p.st.pair_a_second_shown, 1);

        // The second bit drops: nothing is written, the partner byte is invalidated.
        p.st.units_drawn = 1;
        p.st.previous_frame[PairScreen::kByte] = 0x02;
        EXPECT_EQ(p.draw(p.second, 0), second_text);
        EXPECT_EQ(p.st.pair_a_second_shown, 0);
        EXPECT_EQ(p.st.previous_frame[PairScreen::kByte], 0xFD);

        // The refresh redraws the first field; a further 0 changes nothing more.
        EXPECT_EQ(p.draw(p.first, 0), first_text);
        EXPECT_EQ(p.st.pair_a_partner, PairScreen::kByte);  // only complete drawings record it
        EXPECT_EQ(p.draw(p.second, 0), first_text);
        EXPECT_EQ(p.st.previous_frame[PairScreen::kByte], 0xFD);
    }
}

TEST(BitPairs, PairBCrankShowsOnBitZeroAndClearsOnBitOne) {
    PairScreen p(12, 8);
    p.st.units_drawn = 0;
    EXPECT_EQ(p.draw(12, 0), "  On");
    EXPECT_EQ(p.st.pair_b_partner, PairScreen::kByte);
    EXPECT_EQ(p.draw(8, 0), "Crnk");
    EXPECT_EQ(p.st.pair_b_crank_shown, 1);
    p.st.previous_frame[PairScreen::kByte] = 0x00;
    EXPECT_EQ(p.draw(8, 1), "Crnk");
    EXPECT_EQ(p.st.pair_b_crank_shown, 0);
    EXPECT_EQ(p.st.previous_frame[PairScreen::kByte], 0xFF);
}

TEST(BitPairs, WithoutARecordedPartnerNothingIsInvalidated) {
    PairScreen p(5, 6);
    p.st.units_drawn = 1;  // no complete drawing yet: partner stays none
    p.draw(5, 1);
    EXPECT_EQ(p.st.pair_a_partner, kNoPartner);
    p.draw(6, 1);
    p.st.previous_frame.fill(0x11);
    p.draw(6, 0);
    for (u8 b : p.st.previous_frame) ASSERT_EQ(b, 0x11);
}

// The PROM ID bytes at 20 (low, name index 1) and 21 (high, name index 2).
struct PromBench : ConversionBench {
    PromBench() {
        st.frame_layout[20] = {0xE9, 7};
        st.frame_layout[21] = {0xE9, 8};
        st.fields[7].name_index = 1;
        st.fields[8].name_index = 2;
    }
};

TEST(PromId, BothHalvesMakeOneNumberAndEachHalfIsKept) {
    PromBench b;
    EXPECT_EQ(b.report(format_prom_id, 0x34, 0, 20), " 52");
    EXPECT_EQ(b.report(format_prom_id, 0x12, 0, 21), " 4660");
    EXPECT_EQ(b.st.prom_id_low, 0x34);
    EXPECT_EQ(b.st.prom_id_high, 0x12);
    // A frame where only the high half changed still shows the whole number.
    EXPECT_EQ(b.report(format_prom_id, 0xFF, 0, 21), " 65332");
    b.st.units_drawn = 0;
    EXPECT_EQ(b.report(format_prom_id, 0xFF, 0, 20), " 65535");  // no unit
}

TEST(PromId, OnTheScreenTheDigitsStartAtTheCursorOverFiveBlanks) {
    PromBench b;
    b.video.write_cell(4, 53, 'X', 0x07);
    b.video.write_cell(4, 57, 'X', 0x07);
    b.st.cursor_row = 4;
    b.st.cursor_col = 53;
    b.st.prom_id_high = 0;
    format_prom_id(b.cx, 0x2A, 0, 20);
    EXPECT_EQ(b.row_text(4).substr(52, 7), " 42    ");
    EXPECT_EQ(b.st.cursor_col, 53);
}

}  // namespace
}  // namespace korvex::test
