// The air-bag code lists and their display, and the erase screen with a
// message set that has no clear command.
#include <gtest/gtest.h>

#include "line_bench.h"
#include "link/code_erase.h"
#include "link/derm.h"

namespace korvex::test {
namespace {

// Attributes are dropped and each cell gives one character, so an index into the string is a
// screen column.
std::string row_of(const platform::TextVideo& v, int row) {
    std::string s;
    for (int c = 0; c < platform::kCols; ++c) s += static_cast<char>(v.read_cell(row, c).ch);
    return s;
}

// Three current bytes whose 24 bits name codes 1..17 and then 1..7 again; one history byte.
void load_derm_record(ProgramState& st) {
    // The five bytes are one value byte, three of current codes and one of history codes.
    st.derm_frame_length = 5;
    st.derm_layout[0] = {kKindValueByte, 0};
    // The second member is where the byte's eight names start in derm_code_names: 0, 8 and 16
    // here, and 24 for the history byte.
    for (u8 i = 1; i <= 3; ++i)
        st.derm_layout[i] = {kKindCurrentCodes, static_cast<u8>(8 * (i - 1))};
    st.derm_layout[4] = {kKindHistoryCodes, 24};
    // Entry 0 gives 1, entry 16 gives 17 and entry 17 starts again at 1, so all 24 current bits
    // have a name.
    for (std::size_t e = 0; e < 24; ++e) st.derm_code_names[e] = static_cast<u8>(e % 17 + 1);
    // A zero entry means that the bit has no name and must be skipped. Only entry 26, bit 2 of the
    // history byte, is then given one.
    for (std::size_t e = 24; e < 32; ++e) st.derm_code_names[e] = 0;
    st.derm_code_names[26] = 8;
}

TEST(DermCodes, DecodingByKindBitOrderAndNames) {
    Bench b;
    load_derm_record(b.st);
    b.st.derm_code_bytes = {};
    b.st.derm_code_bytes[0] = 0xFF;  // a value byte: no codes
    b.st.derm_code_bytes[1] = 0x81;  // bits 0 and 7: codes 1 and 8
    b.st.derm_code_bytes[4] = 0x05;  // history bit 0 has no name; bit 2 is code 8
    // Bits 0 and 7 of byte 1 look up entries 0 and 7, which hold 1 and 8. In the history byte, bit
    // 0 finds the zero in entry 24 and bit 2 finds the 8 in entry 26.
    decode_derm_codes(b.cx);
    ASSERT_EQ(b.st.derm_current_count, 2);
    EXPECT_EQ(b.st.derm_current_codes[0], 1);
    EXPECT_EQ(b.st.derm_current_codes[1], 8);
    ASSERT_EQ(b.st.derm_history_count, 1);
    EXPECT_EQ(b.st.derm_history_codes[0], 8);
}

TEST(DermCodes, MoreThanSixteenCodesShowTheFirstSixteen) {
    Bench b;
    load_derm_record(b.st);
    b.st.derm_code_bytes = {};
    for (int i = 1; i <= 3; ++i) b.st.derm_code_bytes[i] = 0xFF;
    b.st.derm_view = 0;  // current codes, full width
    show_derm_codes(b.cx);
    // The count keeps all 24 codes although the display stops at 16. Whoever reads the count must
    // not take it for the number of rows drawn.
    EXPECT_EQ(b.st.derm_current_count, 24);
    EXPECT_EQ(row_of(b.video, 4).substr(20, 39), "             Current Codes             ");
    EXPECT_EQ(b.video.read_cell(4, 0).attr, 0x70) << "the heading row is highlighted";
    // The names are indexes into the code texts, not the numbers printed: index 1 shows as (21)
    // and index 8 as (32). The list starts on row 5, so the eighth code is on row 12 and the
    // sixteenth on row 20.
    EXPECT_EQ(row_of(b.video, 5).substr(0, 36), "(21) STEERING COLUMN RESISTANCE HIGH");
    // Full width: the 61-character text is not cut.
    EXPECT_EQ(row_of(b.video, 12).substr(0, 62),
              "(32) GROUNDED 36 VOLT LOOP RESERVE (36VLR) TO DEPLOYMENT LOOP ");
    EXPECT_EQ(row_of(b.video, 20).substr(0, 14), "(61) FORCE LOW") << "the 16th";
    EXPECT_EQ(row_of(b.video, 21), std::string(80, ' ')) << "no 17th";

    // The history byte was left at zero above, so this view is empty while 24 current codes are
    // set.
    b.st.derm_view = 1;
    show_derm_codes(b.cx);
    EXPECT_EQ(row_of(b.video, 4).substr(20, 39), "             History Codes             ");
    EXPECT_EQ(row_of(b.video, 5).substr(0, 25), "No History Codes Detected");
    b.st.derm_code_bytes = {};
    b.st.derm_view = 2;
    show_derm_codes(b.cx);
    EXPECT_EQ(row_of(b.video, 5).substr(0, 25), "No Trouble Codes Detected");
    EXPECT_EQ(row_of(b.video, 5).substr(40, 25), "No History Codes Detected");
    // In the split view the divider in column 39 runs from row 3 to row 21, with its own end piece
    // at the top and bottom.
    EXPECT_EQ(b.video.read_cell(3, 39).ch, 0xD1);
    EXPECT_EQ(b.video.read_cell(21, 39).ch, 0xC1);
}

TEST(DermCodes, ChoosingTheViewInForceDoesNotRedraw) {
    Bench b;
    load_derm_record(b.st);
    b.st.derm_view = 2;
    // The mark stands where the first line of the list is drawn, so any redraw would wipe it out.
    b.video.write_cell(5, 0, 'X', 0x07);
    b.keys.push(0x1F, 's');  // SPLIT, the view in force
    derm_view_menu(b.cx);
    EXPECT_EQ(b.video.read_cell(5, 0).ch, 'X');
    b.keys.push(0x2E, 'c');  // CURRENT
    derm_view_menu(b.cx);
    EXPECT_EQ(b.st.derm_view, 0);
    EXPECT_EQ(row_of(b.video, 5).substr(0, 25), "No Trouble Codes Detected");
}

// Keys that remember the screen each time the program reads one.
struct PeekKeys : platform::Keyboard {
    explicit PeekKeys(LineBench& bench) : b(bench) {}
    platform::Key read_key() override {
        // The screen is copied before the key is fetched, so screens[i] is what stood there when
        // key i was asked for.
        std::vector<std::string> rows;
        for (int r = 0; r < 25; ++r) rows.push_back(row_of(b.video, r));
        screens.push_back(rows);
        return b.keys.read_key();
    }
    bool key_available() override { return b.keys.key_available(); }
    LineBench& b;
    std::vector<std::vector<std::string>> screens;
};

TEST(EraseScreen, ASetWithoutAClearCommandCompletesOnASuccessfulPoll) {
    LineBench b("a140");
    PeekKeys peek(b);
    // Only the keyboard is replaced. The keys pushed into b.keys still arrive, since peek passes
    // them on after its copy.
    platform::Platform pf{b.video, peek, *b.pc, b.dos};
    Context cx{b.st, pf};
    b.st.message_set = 7;
    b.st.switch_c = 1;       // no cable test
    b.keys.push(0x22, 'g');  // Go
    b.keys.push(0x39, ' ');  // the result's key
    b.keys.push(0x22, 'g');  // Go once more
    b.keys.push(0x39, ' ');
    b.keys.push(0x1C, 0x0D);  // Exit, highlighted first
    EXPECT_EQ(erase_mode(cx), kStatusOk);
    EXPECT_EQ(b.keys.pending(), 0u);
    // One screen for each key: the menu at 0, 2 and 4, the results at 1 and 3.
    ASSERT_EQ(peek.screens.size(), 5u);
    EXPECT_EQ(peek.screens[0][4].substr(6, 69),
              "TO ERASE THE CURRENT TROUBLE CODES PLEASE PERFORM THE FOLLOWING STEPS");
    EXPECT_EQ(peek.screens[0][12].substr(18, 35), "4) Select \"Go\" from the menu below.");
    EXPECT_EQ(peek.screens[0][5].substr(6, 3), "\xC9\xCD\xCD");
    for (int s : {1, 3}) {
        EXPECT_EQ(peek.screens[s][16].substr(29, 22), "ERASE PROCESS COMPLETE") << s;
        EXPECT_EQ(peek.screens[s][15].substr(25, 2), "\xC9\xCD");
    }
    EXPECT_EQ(peek.screens[2][16].substr(29, 22), std::string(22, ' ')) << "drawn afresh";
    // Without a clear command the attempt falls back on the set's normal poll, and its answer
    // alone counts as success.
    EXPECT_EQ(b.heard().size(), 2u) << "an ordinary poll per Go";
    // The request must not stay set after the mode is left, or it would still be pending
    // afterwards.
    EXPECT_EQ(b.st.erase_request, 0);
}

}  // namespace
}  // namespace korvex::test
