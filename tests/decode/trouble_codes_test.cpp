// The trouble-code lists and the code display of the Trbl_codes command.
#include "decode/trouble_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "data_screen_fixture.h"
#include "decode/code_texts.h"
#include "decode/data_screen.h"

namespace korvex {
namespace {

struct Codes : ::testing::Test {
    test::Bench b;
    void SetUp() override {
        test::load_fixture_system(b.st, false);
        const auto set = code_text_set_bytes(1);
        std::copy(set.begin(), set.end(), b.st.code_texts.begin());
    }
    void show(u8 current_a, u8 current_b, u8 history) {
        b.st.current_frame[5] = current_a;
        b.st.current_frame[6] = current_b;
        b.st.current_frame[7] = history;
        b.st.previous_frame.fill(0xFF);
        redraw_data_screen(b.cx);
    }
    std::string at(int row, int col, std::size_t n) const { return b.row_text(row).substr(col, n); }
};

TEST_F(Codes, ListsKeepTwentyFiveAndDropTheRest) {
    for (int i = 1; i <= 30; ++i) add_current_code(b.cx, static_cast<u8>(i));
    EXPECT_EQ(b.st.current_code_count, 25);
    EXPECT_EQ(b.st.current_codes[24], 25);
    for (int i = 1; i <= 26; ++i) add_history_code(b.cx, static_cast<u8>(i));
    EXPECT_EQ(b.st.history_code_count, 25);
    clear_code_lists(b.cx);
    EXPECT_EQ(b.st.codes_present, 0);
    EXPECT_EQ(b.st.current_code_count, 0);
    EXPECT_EQ(b.st.history_code_count, 0);
}

TEST_F(Codes, CodeTextOfTheCurrentSet) {
    EXPECT_STREQ(std::string(code_text(b.cx, 1)).substr(0, 36).c_str(),
                 "(12) NO DISTRIBUTOR REFERENCE PULSES");
}

TEST_F(Codes, SixteenCurrentCodesListTheFirstFourteen) {
    show(0xFF, 0xFF, 0x00);
    ASSERT_EQ(b.st.current_code_count, 16);
    b.keys.push(0x2E, 'c');  // Current
    b.keys.push(0x39, ' ');  // any key after the display
    test::ScreenAtKeys peek(b);
    EXPECT_EQ(trouble_code_command(peek.cx), 0);
    EXPECT_EQ(b.keys.pending(), 0u);
    ASSERT_EQ(peek.screens.size(), 2u);
    const auto& rows = peek.screens[1];
    EXPECT_EQ(rows[5].substr(0, 2), "\xCC\xCD");
    EXPECT_EQ(rows[5].substr(39, 1), "\xCF");
    EXPECT_EQ(rows[5].substr(78, 1), "\xB9");
    EXPECT_EQ(rows[6].substr(30, 20), "TROUBLE CODE DISPLAY");
    EXPECT_EQ(rows[7].substr(0, 1), "\xC8");
    EXPECT_EQ(rows[8].substr(0, 4), "Code");
    EXPECT_EQ(rows[8].substr(14, 11), "Description");
    EXPECT_EQ(rows[9].substr(0, 36), "(12) NO DISTRIBUTOR REFERENCE PULSES");
    EXPECT_EQ(rows[22].substr(0, 4), std::string(code_text_of_set(1, 14)).substr(0, 4));
    EXPECT_EQ(rows[23].substr(0, 4), "    ");  // the 15th and 16th are not shown
    EXPECT_EQ(rows[24].substr(10, 28), "Press any key to continue...");
    // Afterwards the data screen is back with its notice.
    EXPECT_EQ(at(6, 2, 12), "Engine Speed");
    EXPECT_EQ(at(21, 28, 22), "Trouble Codes Detected");
    EXPECT_EQ(b.row_text(22).substr(1, 9), "Configure");
}

TEST_F(Codes, NoCodesAndHistoryDisplay) {
    show(0x00, 0x00, 0x02);  // history code 22 only
    test::ScreenAtKeys peek(b);
    b.keys.push(0x2E, 'c');  // Current
    b.keys.push(0x39, ' ');
    trouble_code_command(peek.cx);
    EXPECT_EQ(peek.screens[0][22].substr(0, 26), "T-CODES:  Current  History");
    EXPECT_EQ(peek.screens[1][8].substr(0, 25), "No Trouble Codes Detected");
    b.keys.push(0x23, 'h');  // History
    b.keys.push(0x39, ' ');
    trouble_code_command(peek.cx);
    EXPECT_EQ(peek.screens[3][6].substr(30, 20), "HISTORY CODE DISPLAY");
    EXPECT_EQ(peek.screens[3][8].substr(0, 4), "Code");
    EXPECT_EQ(peek.screens[3][9].substr(0, 4), std::string(code_text_of_set(1, 22)).substr(0, 4));
    show(0x00, 0x00, 0x00);
    b.keys.push(0x23, 'h');
    b.keys.push(0x39, ' ');
    trouble_code_command(peek.cx);
    EXPECT_EQ(peek.screens[5][8].substr(0, 25), "No History Codes Detected");
    EXPECT_EQ(b.keys.pending(), 0u);
}

TEST_F(Codes, EraseItemOnlyWhenTheCodesCanBeErased) {
    b.st.codes_erasable = 1;
    show(0x01, 0x00, 0x00);
    test::ScreenAtKeys peek(b);
    b.keys.push(0x2F, 'v');  // View
    b.keys.push(0x2E, 'c');  // Current
    b.keys.push(0x39, ' ');
    trouble_code_command(peek.cx);
    EXPECT_EQ(peek.screens[0][22].substr(0, 21), "T-CODES:  Erase  View");
    EXPECT_EQ(peek.screens[0][23].substr(0, 18), "View current codes");  // View first
    EXPECT_EQ(peek.screens[2][9].substr(0, 36), "(12) NO DISTRIBUTOR REFERENCE PULSES");

    // Erase goes to the code erase, and the data screen comes back after it.
    b.keys.push(0x12, 'e');   // Erase
    b.keys.push(0x1C, 0x0D);  // the erase screen's Exit, highlighted first
    trouble_code_command(peek.cx);
    EXPECT_EQ(b.keys.pending(), 0u);
    EXPECT_EQ(b.st.status, kStatusOk);
}

TEST_F(Codes, WithoutHistoryBytesTheCurrentListComesAtOnce) {
    b.st.has_history_codes = 0;
    show(0x00, 0x00, 0x00);
    b.keys.push(0x39, ' ');  // only the key of the display
    trouble_code_command(b.cx);
    EXPECT_EQ(b.keys.pending(), 0u);
}

// A system that reads no code word (the fixture's frame cut before its code bytes)
// cannot know the ECM's codes: its display says so instead of "no codes".
TEST_F(Codes, ALayoutWithoutCodeWordsSaysItReadsNone) {
    b.st.frame_length = 5;
    b.st.has_history_codes = 0;
    clear_code_lists(b.cx);
    test::ScreenAtKeys peek(b);
    b.keys.push(0x39, ' ');
    trouble_code_command(peek.cx);
    EXPECT_EQ(peek.screens[0][8].substr(0, 37), "Trouble Codes Not Read By This System");
    EXPECT_EQ(b.st.status, kStatusOk);
}

}  // namespace
}  // namespace korvex
