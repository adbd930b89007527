/*
 * Moves a highlight bar over the data screen and, for Info, shows the description of the field
 * under it. select_field turns keys into bar moves through move_selection, or into page changes
 * through show_page followed by start_selection, and returns on Esc, F1 or Enter. The bar is made
 * by inverting cells, so the old slot must be toggled before slot changes. info_command repeats
 * this and rebuilds the data screen after each description.
 */
#include "decode/field_selection.h"

#include "decode/data_screen.h"
#include "decode/field_names.h"
#include "decode/frame_layout.h"
#include "shell/menu.h"
#include "shell/screen.h"
#include "vehicle/definition_files.h"

namespace korvex {
namespace {

namespace sc = platform::scan;

// Drawing and erasing are the same call: a second one on the same slot undoes the first. It leaves
// the cursor on the slot's cell, and does nothing for a slot without a cell.
void toggle_bar(Context& cx, u8 slot) {
    if (const auto cell = slot_cell(slot)) {
        cx.st.cursor_row = static_cast<u8>(cell->row);
        cx.st.cursor_col = static_cast<u8>(cell->col);
        invert_cells(cx, kBarCells);
    }
}

void start_selection(Context& cx, u8& slot) {
    // A page holds 30 slots, so page 1 starts at slot 1 and page 2 at slot 31.
    slot = static_cast<u8>((cx.st.data_page - 1) * 30 + 1);
    goto_slot(cx, slot);
    toggle_bar(cx, slot);
    find_slot(cx, slot);
    cx.st.status = kStatusOk;
}

// Takes target as an int so that the range is checked before narrowing: slot 250 plus 15 is 265,
// which as a u8 would wrap to 9. A refused move beeps and leaves both the bar and slot as they
// were.
void move_selection(Context& cx, u8& slot, int target) {
    if (target < 1 || target > 255 || !find_slot(cx, static_cast<u8>(target))) {
        cx.st.status = kStatusOk;
        beep(cx);
        return;
    }
    toggle_bar(cx, slot);
    slot = static_cast<u8>(target);
    goto_slot(cx, slot);
    toggle_bar(cx, slot);
}

void show_info_prompts(Context& cx) {
    put_string_at(cx, 22, 0, "INFO:");
    write_inverse_at(cx, 24, 10, "SELECT DATA FIELD THEN PRESS \"Enter\"");
}

// The field information screen; false when the description cannot be shown.
bool show_field_information(Context& cx, u8 slot, u8 name_index) {
    auto& st = cx.st;
    clear_screen(cx);
    st.direct_video = 1;
    put_string_at(cx, 0, 23, "KORVEX SYSTEM INFORMATION DISPLAY");
    draw_frame_row(cx, 1, 0xC9, 0xCD, 0, 0xBB);
    draw_data_row(cx, 2);
    draw_frame_row(cx, 3, 0xC8, 0xCD, 0, 0xBC);
    put_string_at(cx, 2, 2, "Selected Data Field Information =>    ");
    show_status_text(cx, "Searching...");
    put_string_at(cx, 2, 41, nth_text(cx, kFieldLongNames, name_index));
    // With units_drawn at 0, write_value_cell also writes the unit behind the value. The cursor
    // set next tells it where the value cell starts.
    st.units_drawn = 0;
    st.cursor_row = 2;
    st.cursor_col = 69;
    format_field_by_slot(cx, slot);
    st.cursor_row = 2;
    st.cursor_col = 41;
    invert_cells(cx, kBarCells);
    st.direct_video = 0;

    st.cursor_row = 5;
    st.cursor_col = 1;
    st.status = kStatusOk;
    // On failure the status is cleared and no key is awaited, so info_command goes straight on to
    // redraw the data screen.
    if (show_information_record(cx, name_index) != kStatusOk) {
        st.status = kStatusOk;
        return false;
    }
    show_continue_prompt(cx);
    hide_cursor(cx);
    read_key(cx);
    return true;
}

void redraw_after_information(Context& cx) {
    auto& st = cx.st;
    clear_screen(cx);
    draw_data_frame(cx);
    draw_vehicle_header(cx);
    draw_field_list(cx);
    st.status = kStatusOk;
    show_esc_exit_prompt(cx);
    // Has to come before show_frame: once previous_frame differs from current_frame, the fields
    // count as changed. units_drawn is 0 for this one pass to bring the units back, then 1 so that
    // later updates write values alone.
    force_redraw(cx);
    st.units_drawn = 0;
    st.direct_video = 1;
    show_frame(cx);
    st.direct_video = 0;
    show_info_prompts(cx);
    st.units_drawn = 1;
}

}  // namespace

void show_page(Context& cx, u8 page, u8 slot) {
    auto& st = cx.st;
    // The bar comes off even when the page change is then refused, because select_field follows
    // with start_selection, which draws it again on the page's first slot.
    toggle_bar(cx, slot);
    if ((page == 1 && st.data_page == 1) || (page == 2 && st.second_page_exists == 0)) {
        beep(cx);
        return;
    }
    st.data_page = page;
    draw_data_frame(cx);
    draw_vehicle_header(cx);
    if (draw_field_list(cx) != kStatusOk) {
        st.status = kStatusOk;
        return;
    }
    st.units_drawn = 0;
    force_redraw(cx);
    show_frame(cx);
    st.units_drawn = 1;
}

// When continuing, slot must hold the earlier selection and its bar must already be on the screen,
// as no bar is drawn here. Esc removes the bar; Enter, like F1, leaves it.
u8 select_field(Context& cx, bool continuing, u8& slot) {
    if (!continuing) start_selection(cx, slot);
    for (;;) {
        hide_cursor(cx);
        const u8 scan = read_key(cx).scan;
        switch (scan) {
            case sc::kEsc:
                toggle_bar(cx, slot);
                return kSelectEsc;
            case sc::kF1:
                return kSelectF1;
            case sc::kEnter:
                // A page can start with an empty slot; there is nothing to choose there.
                if (!find_slot(cx, slot)) {
                    cx.st.status = kStatusOk;
                    beep(cx);
                    break;
                }
                return kSelectEnter;
            case sc::kPgUp:
            case sc::kPgDn:
                show_page(cx, scan == sc::kPgUp ? 1 : 2, slot);
                start_selection(cx, slot);
                break;
            case sc::kUp:
                if (slot == 1)
                    beep(cx);
                else
                    move_selection(cx, slot, slot - 1);
                break;
            case sc::kDown:
                move_selection(cx, slot, slot + 1);
                break;
            case sc::kLeft:
                // Columns are 15 slots tall, so slots 1 to 15 have nothing to their left; slot 16
                // moves to 1.
                if (slot < 16)
                    beep(cx);
                else
                    move_selection(cx, slot, slot - 15);
                break;
            case sc::kRight:
                move_selection(cx, slot, slot + 15);
                break;
            default:
                beep(cx);
        }
    }
}

u8 info_command(Context& cx) {
    auto& st = cx.st;
    for (int row : {22, 23}) {
        st.cursor_row = static_cast<u8>(row);
        clear_line(cx);
    }
    show_esc_exit_prompt(cx);
    show_info_prompts(cx);
    u8 slot = 0;
    bool continuing = false;
    for (;;) {
        const u8 key = select_field(cx, continuing, slot);
        if (key != kSelectEnter) break;
        const u8 name_index = find_slot(cx, slot).value_or(0);
        {
            // The inner block ends the CursorKeeper before toggle_bar moves the cursor for the new
            // bar.
            CursorKeeper keep(cx);
            show_field_information(cx, slot, name_index);
            redraw_after_information(cx);
        }
        // The description screen wiped the bar, so one toggle draws it again on the same slot
        // before the selection continues.
        toggle_bar(cx, slot);
        continuing = true;
    }
    st.status = kStatusOk;
    draw_main_menu_line(cx);
    return kStatusOk;
}

}  // namespace korvex
