/*
 * Draws the data screen and keeps it current as frames arrive. slot_cell maps a slot to fixed
 * coordinates, and slot_position adds the page rule and, as a side effect, draws the page marks.
 * redraw_data_screen paints the frame, header and names, then calls show_frame, which walks
 * frame_layout, compares current_frame with previous_frame and runs the formatter of a changed
 * field at its cell. previous_frame thus stands for what has been drawn, so force_redraw has to
 * come before show_frame on a newly painted screen. Cursor, attributes, page and mark flags are
 * shared through cx.st.
 */
#include "decode/data_screen.h"

#include <string>
#include <string_view>

#include "decode/field_names.h"
#include "decode/frame_layout.h"
#include "decode/trouble_codes.h"
#include "link/capture_store.h"
#include "shell/menu.h"
#include "shell/screen.h"
#include "vehicle/vin_tables.h"

namespace korvex {
namespace {

constexpr int kSlotsPerPage = 30;
constexpr int kRowsPerColumn = 15;
constexpr int kMarkColumn = 79;

void blank_mark_rows(Context& cx, int first, int last) {
    for (int r = first; r <= last; ++r) put_string_at(cx, r, kMarkColumn, " ");
}

// The old inverse value is put back so later text keeps its look, but the cursor stays moved,
// which is why both callers hold a CursorKeeper.
void mark_more(Context& cx, int row) {
    const u8 saved = cx.st.inverse;
    cx.st.inverse = 1;
    cx.st.cursor_row = static_cast<u8>(row);
    cx.st.cursor_col = kMarkColumn;
    show_more_marker(cx);
    cx.st.inverse = saved;
}

// Page 2 has its marks on rows 6 and 7 and page 1 on rows 16 to 20, so marking one page blanks the
// rows of the other. page_two_marked lets slot_position do this once per drawing; draw_field_list
// resets it.
void mark_page_two(Context& cx) {
    CursorKeeper keep(cx);
    write_inverse_at(cx, 6, kMarkColumn, "\x18");
    mark_more(cx, 7);
    blank_mark_rows(cx, 16, 20);
    cx.st.page_two_marked = 1;
    cx.st.second_page_exists = 0;
}

void mark_page_one(Context& cx) {
    CursorKeeper keep(cx);
    mark_more(cx, 16);
    write_inverse_at(cx, 20, kMarkColumn, "\x19");
    blank_mark_rows(cx, 6, 10);
    cx.st.second_page_exists = 1;
}

// A zero first entry means no marks at all, whatever the later entries hold. exchange_command
// relies on this when it clears the marks by writing the first entry alone.
bool is_marked(const ProgramState& st, u8 slot) {
    if (st.marked_slots[0] == 0) return false;
    for (u8 m : st.marked_slots)
        if (m == slot) return true;
    return false;
}

void place(Context& cx, const SlotCell& cell, int offset) {
    cx.st.cursor_row = static_cast<u8>(cell.row);
    cx.st.cursor_col = static_cast<u8>(cell.col + offset);
}

// The cursor at the slot's name column plus offset when the slot is shown;
// in translation mode every slot counts and the cursor is not used.
bool position_at(Context& cx, u8 slot, int offset) {
    if (!slot_position(cx, slot)) return false;
    // The cell exists here: outside translation mode slot_position returns true only after
    // slot_cell gave one.
    if (cx.st.translation_mode == 0) place(cx, *slot_cell(slot), offset);
    return true;
}

// Bit n belongs to fields[first_field + n], lowest bit first. With old 04h and now 05h bit 0 alone
// differs, so one formatter runs, with bit 1 and was 0.
void refresh_bits(Context& cx, std::size_t i, u8 first_field, u8 now, u8 old) {
    auto& st = cx.st;
    for (int n = 0; n < 8; ++n) {
        const u8 bit = (now >> n) & 1;
        const u8 was = (old >> n) & 1;
        if (bit == was) continue;
        const FieldDefinition& f = st.fields[first_field + n];
        if (!position_at(cx, f.slot, kBitTextOffset)) continue;
        if (f.formatter) f.formatter(cx, bit, was, static_cast<u16>(i));
    }
}

// For code bytes a field's name_index holds the trouble code, and 0 marks a bit with none. Byte
// 81h adds the codes of the first and the eighth field.
void collect_codes(Context& cx, u8 first_field, u8 byte, bool history) {
    for (int n = 0; n < 8; ++n) {
        if (((byte >> n) & 1) == 0) continue;
        const u8 code = cx.st.fields[first_field + n].name_index;
        if (code == 0) continue;
        if (history)
            add_history_code(cx, code);
        else
            add_current_code(cx, code);
    }
}

void update_codes_notice(Context& cx) {
    auto& st = cx.st;
    if (st.codes_present && !st.codes_notice_shown) {
        st.codes_notice_shown = 1;
        const u8 saved = st.blink;
        st.blink = st.prompts_flash;
        put_string_at(cx, 21, 28, "Trouble Codes Detected");
        st.blink = saved;
    } else if (!st.codes_present && st.codes_notice_shown) {
        st.codes_notice_shown = 0;
        // 22 characters, the length of the notice, so every cell it took is overwritten.
        put_string_at(cx, 21, 28,
                      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCF\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                      "\xCD\xCD\xCD");
        hide_cursor(cx);
    }
}

std::string with_blank(std::string_view label, std::string_view text) {
    std::string s(label);
    s += ' ';
    s += text;
    return s;
}

}  // namespace

bool has_second_page(Context& cx) {
    return cx.st.second_page_exists != 0;
}

std::optional<SlotCell> slot_cell(u8 slot) {
    // The name column is 17 - 28 = -11, off the screen: draw_field_list skips this slot, and
    // position_at adds 28 to reach the value cell at column 17.
    if (slot == kSlotEcmMode) return SlotCell{4, 17 - kValueCellOffset + 0};
    if (slot == kSlotPromId) return SlotCell{4, 53};
    if (slot < 1 || slot > 2 * kSlotsPerPage) return std::nullopt;
    // Slot 46 becomes r = 16, past the 15 rows of the left column, and lands on row 5 + 16 - 15 =
    // 6, column 41.
    const int r = slot > kSlotsPerPage ? slot - kSlotsPerPage : slot;
    if (r <= kRowsPerColumn) return SlotCell{5 + r, 2};
    return SlotCell{5 + r - kRowsPerColumn, 41};
}

bool slot_position(Context& cx, u8 slot) {
    auto& st = cx.st;
    // The slot is just recorded here, and true lets the formatter run for the fields of both
    // pages.
    if (st.translation_mode) {
        st.translation_slot = slot;
        return true;
    }
    const auto cell = slot_cell(slot);
    // Slots beyond 60 other than the two header cells have no place on the screen.
    if (!cell) return false;
    if (slot <= kSlotsPerPage || slot == kSlotEcmMode || slot == kSlotPromId) {
        if (slot <= kSlotsPerPage && st.data_page != 1) return false;
    } else if (st.data_page == 2) {
        if (!st.page_two_marked) mark_page_two(cx);
    } else {
        if (!st.second_page_exists) mark_page_one(cx);
        return false;
    }
    place(cx, *cell, 0);
    return true;
}

void draw_vehicle_header(Context& cx) {
    auto& st = cx.st;
    CursorKeeper keep(cx);
    st.direct_video = 1;
    const std::string type =
        with_blank(with_blank("VEHICLE TYPE:", profile_text(kYearTexts, st.year_offset)),
                   profile_text(kMakeTexts, st.make_offset));
    put_string_at(cx, 2, 1, type.c_str());
    const std::string engine = with_blank(
        with_blank(
            with_blank("ENGINE TYPE:", profile_text(kDisplacementTexts, st.displacement_offset)),
            "Liter"),
        profile_text(kDisplacementTexts, st.displacement_offset + 4));
    put_string_at(cx, 2, 40, engine.c_str());
    put_string_at(cx, 4, 1, "ECM MODE STATUS:");
    put_string_at(cx, 4, 18, "NOT LINKED  ");
    put_string_at(cx, 4, 40, "ECM PROM ID:");
    st.direct_video = 0;
}

u8 draw_field_list(Context& cx) {
    auto& st = cx.st;
    CursorKeeper keep(cx);
    st.page_two_marked = 0;
    st.second_page_exists = 0;
    st.direct_video = 1;
    for (std::size_t i = 0; i < st.frame_length; ++i) {
        const FrameLayout& byte = st.frame_layout[i];
        int count = 0;
        if (byte.kind == kKindBitFlags) count = 8;
        if (byte.kind == kKindValueByte) count = 1;
        for (int n = 0; n < count; ++n) {
            const FieldDefinition& f = st.fields[byte.first_field + n];
            // slot_position runs before the name test, so a field without a name still brings up
            // the page marks. The ECM mode slot is ruled out first because its name column is
            // negative.
            if (f.slot == kSlotEcmMode || !slot_position(cx, f.slot) || f.name_index == 0) continue;
            const char* name = nth_text(cx, kFieldLongNames, f.name_index);
            if (st.status != kStatusOk) {
                st.direct_video = 0;
                return st.status;
            }
            put_string(cx, name);
            if (is_marked(st, f.slot)) blink_cells(cx, kNameCells);
        }
    }
    st.direct_video = 0;
    return st.status;
}

void show_frame(Context& cx) {
    auto& st = cx.st;
    store_frame(cx);
    // The code lists are built anew from each frame, so code bytes are collected below even when
    // unchanged, ahead of the now == drawn test.
    clear_code_lists(cx);
    for (std::size_t i = 0; i < st.frame_length; ++i) {
        const FrameLayout& layout = st.frame_layout[i];
        const u8 now = st.current_frame[i];
        u8& drawn = st.previous_frame[i];
        switch (layout.kind) {
            case kKindCurrentCodes:
            case kKindHistoryCodes:
                drawn = now;
                if (now != 0)
                    collect_codes(cx, layout.first_field, now, layout.kind == kKindHistoryCodes);
                continue;
            default:
                break;
        }
        if (now == drawn) continue;
        const FieldDefinition& f = st.fields[layout.first_field];
        if (layout.kind == kKindBitFlags) {
            // drawn refers into previous_frame, so the old byte is saved before it is overwritten;
            // refresh_bits needs both to find the changed bits.
            const u8 old = drawn;
            drawn = now;
            refresh_bits(cx, i, layout.first_field, now, old);
        } else if (layout.kind == kKindValueByte) {
            // A field not shown keeps its old byte, so a page change draws it.
            if (!position_at(cx, f.slot, kValueCellOffset)) continue;
            drawn = now;
            if (f.formatter) f.formatter(cx, now, 0, static_cast<u16>(i));
        } else if (layout.kind == kKindPromIdByte) {
            position_at(cx, kSlotPromId, 0);
            if (f.formatter) f.formatter(cx, now, 0, static_cast<u16>(i));
            drawn = now;
        }
    }
    if (st.translation_mode == 0) update_codes_notice(cx);
}

std::optional<u8> find_slot(Context& cx, u8 slot) {
    const auto& st = cx.st;
    for (std::size_t i = 0; i < st.field_count; ++i)
        if (st.fields[i].slot == slot) return st.fields[i].name_index;
    cx.st.status = kStatusCancelled;
    return std::nullopt;
}

void goto_slot(Context& cx, u8 slot) {
    auto& st = cx.st;
    const u8 page = slot > kSlotsPerPage ? 2 : 1;
    if (page != st.data_page) {
        // Set before the redraw, because slot_position picks the fields to draw by data_page. Slot
        // 30 is the last of page 1, slot 31 the first of page 2.
        st.data_page = page;
        redraw_data_screen(cx);
    }
    if (const auto cell = slot_cell(slot)) place(cx, *cell, 0);
}

void show_trace_header(Context& cx, char sign, u16 count) {
    auto& st = cx.st;
    CursorKeeper keep(cx);
    const u8 saved = st.inverse;
    st.inverse = 1;
    st.cursor_row = 23;
    st.cursor_col = 0;
    clear_line(cx);
    put_string_at(cx, 23, 0, "Diagnostic data trace:      Relative time frame =");
    // The label is 49 characters long, so the number follows it directly. '-' and 12 give "-12"; a
    // count of 0 gives " 0", with a blank for the sign.
    const std::string number = std::string(1, count == 0 ? ' ' : sign) + std::to_string(count);
    put_string_at(cx, 23, 49, number.c_str());
    st.inverse = saved;
}

void redraw_data_screen(Context& cx) {
    auto& st = cx.st;
    draw_data_frame(cx);
    draw_vehicle_header(cx);
    draw_field_list(cx);
    force_redraw(cx);
    // units_drawn is 0 while show_frame fills the new screen and 1 for the refreshes that follow.
    st.units_drawn = 0;
    show_frame(cx);
    st.units_drawn = 1;
}

}  // namespace korvex
