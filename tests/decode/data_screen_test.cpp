// The data screen against a small in-memory system: what a full drawing puts
// where, what a refresh rewrites, the page marks and the trouble-code notice.
#include "decode/data_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "data_screen_fixture.h"
#include "decode/field_selection.h"
#include "decode/frame_layout.h"
#include "decode/trouble_codes.h"

namespace korvex {
namespace {

namespace sc = platform::scan;

struct DataScreen : ::testing::Test {
    test::Bench b;
    void load(bool page_two) { test::load_fixture_system(b.st, page_two); }
    void full_draw() {
        b.st.previous_frame.fill(0xFF);
        redraw_data_screen(b.cx);
    }
    std::string at(int row, int col, std::size_t n) const { return b.row_text(row).substr(col, n); }
};

TEST_F(DataScreen, FullDrawingPlacesHeaderNamesValuesAndBits) {
    load(false);
    b.st.current_frame[0] = 0x12;
    b.st.current_frame[1] = 0x01;
    b.st.current_frame[2] = 0xA5;
    full_draw();
    EXPECT_EQ(at(2, 1, 30), "VEHICLE TYPE: 1986 CHEVROLET  ");
    EXPECT_EQ(at(2, 40, 25), "ENGINE TYPE: 2.5 Liter L4");
    EXPECT_EQ(at(4, 1, 29), "ECM MODE STATUS: NOT LINKED  ");
    EXPECT_EQ(at(4, 40, 12), "ECM PROM ID:");
    // Slot 1: name at (6, 2), value cell 28 columns on; the leader's dots remain after the name.
    EXPECT_EQ(at(6, 2, 16), "Engine Speed....");
    EXPECT_EQ(at(6, 30, 2), "12");
    // Bit fields: their text starts 29 columns from the name.
    EXPECT_EQ(at(7, 2, 18), "Closed Loop Status");
    EXPECT_EQ(at(7, 31, 4), "ON  ");
    EXPECT_EQ(at(8, 31, 4), "OFF ");
    // Slot 20: right column, row 5 + 20 - 15.
    EXPECT_EQ(at(10, 41, 21), "Oxygen Sensor Voltage");
    EXPECT_EQ(at(10, 69, 2), "A5");
    EXPECT_FALSE(has_second_page(b.cx));
    for (int r = 6; r <= 20; ++r) EXPECT_EQ(b.video.read_cell(r, 79).ch, ' ') << r;
}

TEST_F(DataScreen, ChangedByteRewritesOnlyItsOwnField) {
    load(false);
    b.st.current_frame[0] = 0x12;
    full_draw();
    const auto before = b.video.cells();

    const auto writes = b.video.cell_writes();
    show_frame(b.cx);  // nothing changed
    EXPECT_EQ(b.video.cell_writes(), writes);

    b.st.current_frame[0] = 0x34;
    show_frame(b.cx);
    EXPECT_EQ(b.video.cell_writes(), writes + 2);  // the two digits, nothing else
    EXPECT_EQ(at(6, 30, 2), "34");
    const auto after = b.video.cells();
    int differing = 0;
    for (std::size_t i = 0; i < after.size(); ++i) differing += after[i] == before[i] ? 0 : 1;
    EXPECT_EQ(differing, 2);

    // A bit field is redrawn only when its own bit changes.
    b.st.current_frame[1] = 0x02;
    const auto w2 = b.video.cell_writes();
    show_frame(b.cx);
    EXPECT_EQ(b.video.cell_writes(), w2 + 4);  // bit 1 only; bit 0 stayed 0
    EXPECT_EQ(at(8, 31, 4), "ON  ");
}

TEST_F(DataScreen, PageMarksWithASlot31Field) {
    load(true);
    full_draw();
    EXPECT_TRUE(has_second_page(b.cx));
    const char* more = "more";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.video.read_cell(16 + i, 79).ch, static_cast<u8>(more[i]));
        EXPECT_EQ(b.video.read_cell(16 + i, 79).attr, 0x70);
    }
    EXPECT_EQ(b.video.read_cell(20, 79).ch, 0x19);
    EXPECT_EQ(b.video.read_cell(20, 79).attr, 0x70);
    // The page-2 value keeps its old byte while page 1 is shown.
    EXPECT_EQ(b.st.previous_frame[3], static_cast<u8>(~b.st.current_frame[3]));

    b.st.data_page = 2;
    full_draw();
    EXPECT_FALSE(has_second_page(b.cx));
    EXPECT_EQ(b.video.read_cell(6, 79).ch, 0x18);
    EXPECT_EQ(b.video.read_cell(6, 79).attr, 0x70);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b.video.read_cell(7 + i, 79).ch, static_cast<u8>(more[i]));
    for (int r = 16; r <= 20; ++r) EXPECT_EQ(b.video.read_cell(r, 79).ch, ' ') << r;
    EXPECT_EQ(at(6, 2, 19), "Coolant Temperature");  // slot 31 in slot 1's place
    EXPECT_EQ(at(10, 2, 15), "Battery Voltage");     // slot 35 in slot 5's place
}

TEST_F(DataScreen, TroubleCodeNoticeAppearsOnceAndTheBottomLineReturns) {
    load(false);
    full_draw();
    b.st.current_frame[5] = 0x04;  // code 3
    show_frame(b.cx);
    EXPECT_EQ(at(21, 28, 22), "Trouble Codes Detected");
    const auto writes = b.video.cell_writes();
    show_frame(b.cx);  // still the code: written only once
    EXPECT_EQ(b.video.cell_writes(), writes);

    b.st.current_frame[5] = 0x00;
    show_frame(b.cx);
    EXPECT_EQ(at(21, 28, 22), std::string(11, '\xCD') + "\xCF" + std::string(10, '\xCD'));
    EXPECT_TRUE(b.video.cursor_hidden());
    EXPECT_EQ(b.st.codes_notice_shown, 0);
}

TEST_F(DataScreen, NoticeBlinksWhenPromptsFlash) {
    load(false);
    b.st.prompts_flash = 1;
    b.st.current_frame[7] = 0x01;
    full_draw();
    EXPECT_EQ(b.video.read_cell(21, 28).attr & 0x80, 0x80);
}

TEST_F(DataScreen, HistoryCodeAloneRaisesTheNotice) {
    load(false);
    b.st.current_frame[7] = 0x80;  // history code 28
    full_draw();
    EXPECT_EQ(b.st.codes_present, 1);
    EXPECT_EQ(b.st.current_code_count, 0);
    ASSERT_EQ(b.st.history_code_count, 1);
    EXPECT_EQ(b.st.history_codes[0], 28);
    EXPECT_EQ(at(21, 28, 22), "Trouble Codes Detected");
}

TEST_F(DataScreen, CodesInFrameOrderAndTheTrigger) {
    load(false);
    // A link runs with the trigger source "T-Code or Space Bar".
    b.st.link_active = 1;
    b.st.trigger_source = 1;
    b.st.current_frame[5] = 0xF0;  // codes 5..8
    b.st.current_frame[6] = 0x03;  // codes 9, 10
    b.st.fields[b.st.frame_layout[5].first_field + 4].name_index =
        0;  // a bit without a code number
    full_draw();
    ASSERT_EQ(b.st.current_code_count, 5);
    const u8 expected[] = {6, 7, 8, 9, 10};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.st.current_codes[i], expected[i]);
    EXPECT_EQ(b.st.capturing, 1);
    EXPECT_EQ(at(24, 16, 17), "Capturing data   ");
}

TEST_F(DataScreen, TraceHeader) {
    show_trace_header(b.cx, '-', 12);
    EXPECT_EQ(at(23, 0, 52), "Diagnostic data trace:      Relative time frame =-12");
    EXPECT_EQ(b.video.read_cell(23, 0).attr, 0x70);
    show_trace_header(b.cx, '+', 0);
    EXPECT_EQ(at(23, 49, 3), " 0 ");
}

TEST(SlotCells, LayoutOfBothPages) {
    struct Row {
        u8 slot;
        int row, col;
    };
    const Row rows[] = {{1, 6, 2},   {15, 20, 2}, {16, 6, 41},  {30, 20, 41}, {31, 6, 2},
                        {45, 20, 2}, {46, 6, 41}, {60, 20, 41}, {0xF1, 4, 53}};
    for (const Row& r : rows) {
        const auto cell = slot_cell(r.slot);
        ASSERT_TRUE(cell) << int(r.slot);
        EXPECT_EQ(cell->row, r.row) << int(r.slot);
        EXPECT_EQ(cell->col, r.col) << int(r.slot);
    }
    EXPECT_EQ(slot_cell(0xF0)->col + kValueCellOffset, 17);
    EXPECT_EQ(slot_cell(0xF0)->col + kBitTextOffset, 18);
    for (u8 none : {0, 61, 0xEF, 0xFF}) EXPECT_FALSE(slot_cell(none)) << int(none);
}

// The selection bar moves by slot; a move to a page-2 slot redraws page 2.
TEST_F(DataScreen, SelectionMovesAndBeeps) {
    load(true);
    full_draw();
    u8 slot = 0;
    b.keys.push(sc::kUp);     // slot 1: beep
    b.keys.push(sc::kLeft);   // below 16: beep
    b.keys.push(sc::kDown);   // slot 2
    b.keys.push(sc::kRight);  // slot 17 has no field: beep, stays at 2
    b.keys.push(sc::kEnter, '\r');
    EXPECT_EQ(select_field(b.cx, false, slot), kSelectEnter);
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(b.machine.beeps(), 3);
    EXPECT_EQ(b.video.read_cell(7, 2).attr, 0x70);
    EXPECT_EQ(b.video.read_cell(7, 38).attr, 0x70);  // 37 cells
    EXPECT_EQ(b.video.read_cell(7, 39).attr, 0x07);
    EXPECT_EQ(b.video.read_cell(6, 2).attr, 0x07);  // the old bar is gone
}

TEST_F(DataScreen, RightFromSlot20GoesToSlot35OnPageTwo) {
    load(true);
    full_draw();
    u8 slot = 0;
    b.keys.push(sc::kDown);  // 1 -> 2
    b.keys.push(sc::kDown);  // 2 -> 3
    b.keys.push(sc::kDown);  // 3 -> 4: no field, beep
    b.keys.push(sc::kEsc, 27);
    EXPECT_EQ(select_field(b.cx, false, slot), kSelectEsc);
    EXPECT_EQ(slot, 3);
    slot = 20;
    b.keys.push(sc::kRight);
    b.keys.push(sc::kEnter, '\r');
    EXPECT_EQ(select_field(b.cx, true, slot), kSelectEnter);
    EXPECT_EQ(slot, 35);
    EXPECT_EQ(b.st.data_page, 2);
    EXPECT_EQ(at(10, 2, 15), "Battery Voltage");
    EXPECT_EQ(b.video.read_cell(10, 2).attr, 0x70);
    EXPECT_EQ(b.video.read_cell(6, 79).ch, 0x18);
}

TEST_F(DataScreen, PageKeysOfTheSelection) {
    load(false);
    full_draw();
    u8 slot = 0;
    b.keys.push(sc::kPgDn);  // no second page: beep
    b.keys.push(sc::kPgUp);  // already page 1: beep
    b.keys.push(sc::kEsc, 27);
    EXPECT_EQ(select_field(b.cx, false, slot), kSelectEsc);
    EXPECT_EQ(b.machine.beeps(), 2);
    EXPECT_EQ(b.st.data_page, 1);
    EXPECT_EQ(b.video.read_cell(6, 2).attr, 0x07);  // Esc removed the bar

    load(true);
    full_draw();
    b.keys.push(sc::kPgDn);
    b.keys.push(sc::kEnter, '\r');
    EXPECT_EQ(select_field(b.cx, false, slot), kSelectEnter);
    EXPECT_EQ(slot, 31);
    EXPECT_EQ(at(6, 2, 19), "Coolant Temperature");
}

TEST_F(DataScreen, MarkedSlotsBlinkWhenTheListIsDrawn) {
    load(false);
    b.st.marked_slots = {20, 0, 0};
    full_draw();
    EXPECT_EQ(b.video.read_cell(10, 41).attr & 0x80, 0x80);
    EXPECT_EQ(b.video.read_cell(10, 68).attr & 0x80, 0x80);
    EXPECT_EQ(b.video.read_cell(10, 69).attr & 0x80, 0);
    EXPECT_EQ(b.video.read_cell(6, 2).attr & 0x80, 0);
}

}  // namespace
}  // namespace korvex
