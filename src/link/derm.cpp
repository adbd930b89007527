/*
 * Lets the user pick the air-bag module at a link start and then runs a menu loop that reads,
 * clears and displays its codes. A verified reply goes from current_frame to derm_code_bytes, is
 * decoded into the current and history lists, and is drawn in the view held in derm_view. The loop
 * borrows the ordinary polling by swapping in the module's message set, and st.status decides when
 * it ends. The engine module's frames are saved before the loop and put back after it.
 */
#include "link/derm.h"

#include <algorithm>
#include <cstring>

#include "decode/data_screen.h"
#include "decode/frame_layout.h"
#include "link/cable_test.h"
#include "link/derm_code_texts.h"
#include "link/message_sets.h"
#include "shell/errors.h"
#include "shell/menu.h"
#include "shell/screen.h"

namespace korvex {

namespace {

const MenuBar kTargetMenu{
    "LINK:  DERM  ECM",
    {7, 13},
    {4, 3},
    {0x20, 0x12},
    "Communicate with Diagnostic Energy Reserve Module (Air Bag Controller)$"
    "Communicate with Engine Control Module$",
    1,
    1,
};
const MenuBar kCodesMenu{
    "DERM CODES:  CLEAR  EXIT  READ  VIEW",
    {13, 20, 26, 32},
    {5, 4, 4, 4},
    {0x2E, 0x12, 0x13, 0x2F},
    "Erase diagnostic codes from DERM$Exit to main menu$Retrieve diagnostic codes from DERM$"
    "Select DERM code display format$",
    3,
    2,
};
const MenuBar kViewMenu{
    "DERM VIEW:  CURRENT  HISTORY  SPLIT",
    {12, 21, 30},
    {7, 7, 5},
    {0x2E, 0x23, 0x1F},
    "Full width view of current DERM codes$Full width view of history DERM codes$"
    "Split screen view of current and history DERM codes$",
    2,
    2,
};
using Handler = void (*)(Context& cx);
// Indexed by the item number from kCodesMenu, so the order must stay that of its title: CLEAR,
// EXIT, READ, VIEW.
const Handler kCodesHandlers[] = {derm_clear, derm_exit, derm_read, derm_view_menu};

// Values of derm_view; they must equal the item positions in kViewMenu, because derm_view_menu
// stores the item number unchanged.
constexpr u8 kViewCurrent = 0, kViewHistory = 1, kViewSplit = 2;
// One code a row from row 5 fills rows 5 to 20, which leaves row 21 for the bottom line of the
// split view.
constexpr std::size_t kShownCodes = 16;
constexpr std::size_t kSplitWidth = 38;  // longer texts are cut in the split view
// 35 characters and three dots make 38, so a cut text in the left half ends at column 37, before
// the bar at column 39.
constexpr std::size_t kSplitCut = 35;
constexpr int kMaxClears = 3;
const char* const kCurrentHeading = "             Current Codes             ";
const char* const kHistoryHeading = "             History Codes             ";

void clear_row(Context& cx, int row) {
    cx.st.cursor_row = static_cast<u8>(row);
    cx.st.cursor_col = 0;
    clear_line(cx);
}

void show_menu(Context& cx, const MenuBar& m) {
    clear_row(cx, 22);
    clear_row(cx, 23);
    show_menu_prompt(cx);
    put_string_at(cx, 22, 0, m.title);
}

void show_linking(Context& cx, const char* title) {
    clear_row(cx, 22);
    put_string_at(cx, 22, 0, title);
    show_program_status(cx);
    write_inverse_at(cx, 24, 16, "Linking to DERM...");
}

// The cable test with its error shown; true when the cable is there.
bool cable_ok(Context& cx) {
    test_cable(cx);
    if (cx.st.status == kStatusOk) return true;
    if (cx.st.status != kStatusCancelled) report_error(cx);
    // Status returns to 0 even on failure, because a non-zero status would end the menu loop in
    // choose_link_target.
    cx.st.status = kStatusOk;
    return false;
}

// Called only after a poll has returned kLineOk, so a failed reading leaves the last good code
// bytes in place.
void keep_code_bytes(Context& cx) {
    std::copy_n(cx.st.current_frame.begin(), cx.st.derm_code_bytes.size(),
                cx.st.derm_code_bytes.begin());
}

void draw_list(Context& cx, const u8* codes, u8 count, int col, bool split, const char* empty) {
    if (count == 0) {
        put_string_at(cx, 5, col, empty);
        return;
    }
    int row = 5;
    for (std::size_t i = 0; i < std::min<std::size_t>(count, kShownCodes); ++i) {
        if (codes[i] == 0) continue;
        const char* text = nth_text(cx, kDermCodeTexts, codes[i]);
        // The text ends at its '$' and not at a null, so its length is measured up to there.
        const std::size_t len = std::strcspn(text, "$");
        char line[81] = {};
        if (split && len > kSplitWidth) {
            std::memcpy(line, text, kSplitCut);
            std::memcpy(line + kSplitCut, "...", 3);
        } else {
            std::memcpy(line, text, std::min<std::size_t>(len, 80));
        }
        put_string_at(cx, row++, col, line);
    }
}

}  // namespace

// Rebuilds both lists from nothing. Byte i is described by derm_layout[i]: its kind picks the
// list, and bit b stands for entry first_code + b of derm_code_names. With first_code 8, a byte of
// 05h yields entries 8 and 10. An entry whose number is 0 is left out, and so are codes beyond the
// list's size.
void decode_derm_codes(Context& cx) {
    auto& st = cx.st;
    st.derm_current_count = 0;
    st.derm_history_count = 0;
    const std::size_t n = std::min<std::size_t>(st.derm_frame_length, st.derm_code_bytes.size());
    for (std::size_t i = 0; i < n; ++i) {
        const DermLayout& l = st.derm_layout[i];
        const u8 bits = st.derm_code_bytes[i];
        const bool current = l.kind == kKindCurrentCodes;
        if ((!current && l.kind != kKindHistoryCodes) || bits == 0) continue;
        u8* list = current ? st.derm_current_codes.data() : st.derm_history_codes.data();
        u8& count = current ? st.derm_current_count : st.derm_history_count;
        for (int b = 0; b < 8; ++b) {
            const std::size_t entry = static_cast<std::size_t>(l.first_code) + b;
            if (!(bits & (1u << b)) || entry >= st.derm_code_names.size()) continue;
            const u8 number = st.derm_code_names[entry];
            if (number != 0 && count < st.derm_current_codes.size()) list[count++] = number;
        }
    }
}

void show_derm_codes(Context& cx) {
    auto& st = cx.st;
    CursorKeeper keep(cx);
    st.direct_video = 1;
    for (int r = 4; r <= 21; ++r) clear_row(cx, r);
    decode_derm_codes(cx);
    const bool split = st.derm_view == kViewSplit;
    // In code page 437, D1h is a double line with a single stem downwards; the B3h bar at column
    // 39 continues it and C1h closes it on row 21.
    draw_frame_row(cx, 3, 0xC8, 0xCD, split ? 0xD1 : 0, 0xBC);
    if (split) {
        write_inverse_at(cx, 4, 0, kCurrentHeading);
        write_inverse_at(cx, 4, 40, kHistoryHeading);
        for (int r = 4; r <= 20; ++r) put_string_at(cx, r, 39, "\xB3");
        char bottom[80];
        std::memset(bottom, 0xC4, 79);
        bottom[39] = static_cast<char>(0xC1);
        bottom[79] = '\0';
        put_string_at(cx, 21, 0, bottom);
    } else {
        put_string_at(cx, 4, 20, st.derm_view == kViewHistory ? kHistoryHeading : kCurrentHeading);
        st.cursor_row = 4;
        st.cursor_col = 0;
        invert_cells(cx, 79);
    }
    // The split view is neither of the two values tested here and below, so it draws both lists.
    if (st.derm_view != kViewHistory)
        draw_list(cx, st.derm_current_codes.data(), st.derm_current_count, 0, split,
                  "No Trouble Codes Detected");
    if (st.derm_view != kViewCurrent)
        draw_list(cx, st.derm_history_codes.data(), st.derm_history_count, split ? 40 : 0, split,
                  "No History Codes Detected");
    st.direct_video = 0;
}

void derm_read(Context& cx) {
    auto& st = cx.st;
    if (!cable_ok(cx)) return;
    // The lists are emptied on screen before the reading, so after Esc they stay empty and do not
    // show an earlier reading.
    st.derm_code_bytes.fill(0x00);
    show_derm_codes(cx);
    show_linking(cx, "DERM READ:");
    while (poll_frame(cx) != kLineOk)
        if (esc_after_failed_poll(cx)) return;
    keep_code_bytes(cx);
    show_derm_codes(cx);
    beep(cx);
}

// Alternates readings and clear commands until a reading shows both lists empty, Esc is pressed or
// the clears run out. Success is judged by the next reading, not by the reply to the clear
// command.
void derm_clear(Context& cx) {
    auto& st = cx.st;
    if (!cable_ok(cx)) {
        st.units_drawn = 0;
        return;
    }
    show_linking(cx, "DERM CLEAR:");
    int clears = 0;
    st.units_drawn = 0;
    for (bool done = false; !done;) {
        // A reading; only a verified reply replaces the code bytes on screen.
        u8 result = poll_frame(cx);
        while (result != kLineOk) {
            if (esc_after_failed_poll(cx)) {
                show_error_wait_line(cx, "COMMUNICATION ERROR");
                result = kLineFailed;
                break;
            }
            result = poll_frame(cx);
        }
        if (result != kLineOk) break;
        keep_code_bytes(cx);
        decode_derm_codes(cx);
        if (st.derm_current_count == 0 && st.derm_history_count == 0) {
            // Empty lists with no clear sent yet mean there was nothing to erase; after a clear
            // they confirm that it worked.
            if (clears == 0) {
                show_error_wait_line(cx, "NO DERM CODES TO CLEAR");
            } else {
                write_inverse_at(cx, 24, 16, "DERM CODES CLEARED");
                write_inverse_at(cx, 24, 53, "(Press any key to continue)");
            }
            break;
        }
        // Tested after the reading, so the third clear is still checked: only a fourth reading
        // that shows codes gives up.
        if (clears == kMaxClears) {
            show_error_wait_line(cx, "UNABLE TO CLEAR DERM CODES");
            break;
        }
        // The clear command; the reading after it skips the handshake.
        for (;;) {
            st.derm_clear_request = 1;
            st.units_drawn = 1;
            result = poll_frame(cx);
            st.derm_clear_request = 0;
            if (result == kLineOk) break;
            if (esc_after_failed_poll(cx)) {
                show_error_wait_line(cx, "COMMUNICATION ERROR");
                // The break leaves only the inner loop; done ends the outer one, so no further
                // reading follows the Esc.
                done = true;
                break;
            }
        }
        ++clears;
    }
    // The redraw covers rows 3 to 21, so the cleared message on row 24 stays up until the key
    // press.
    show_derm_codes(cx);
    hide_cursor(cx);
    beep(cx);
    read_key(cx);
    st.units_drawn = 0;
}

void derm_view_menu(Context& cx) {
    show_menu(cx, kViewMenu);
    const u8 view = run_menu(cx, kViewMenu);
    if (view != cx.st.derm_view) {
        cx.st.derm_view = view;
        show_derm_codes(cx);
    }
}

void derm_exit(Context& cx) {
    // The non-zero status is what ends the menu loop in choose_link_target.
    cx.st.status = kStatusCancelled;
}

u8 choose_link_target(Context& cx) {
    auto& st = cx.st;
    st.status = kStatusOk;
    if (st.has_derm == 0) return kStatusOk;
    show_menu(cx, kTargetMenu);
    // Item 1 is ECM, which returns 0 before any frame or message set is touched.
    if (run_menu(cx, kTargetMenu) == 1) return kStatusOk;

    st.units_drawn = 0;
    // The module's replies arrive in current_frame too, so the engine frame is kept here for the
    // redraw at the end.
    const auto saved_current = st.current_frame;
    std::array<u8, 60> saved_previous{};
    std::copy_n(st.previous_frame.begin(), saved_previous.size(), saved_previous.begin());

    clear_screen(cx);
    put_string_at(cx, 0, 37, "KORVEX ");
    draw_frame_row(cx, 1, 0xC9, 0xCD, 0, 0xBB);
    put_string_at(cx, 2, 0, "\xBA");
    put_string_at(cx, 2, 31, "DERM CODE DISPLAY");
    put_string_at(cx, 2, 78, "\xBA");
    show_derm_codes(cx);

    // The same swap after the loop undoes this one. No return may be added between the two, or the
    // message sets would stay exchanged.
    std::swap(st.message_set, st.derm_message_set);
    do {
        show_menu(cx, kCodesMenu);
        const u8 item = run_menu(cx, kCodesMenu);
        // Clears whatever the menu left in status, so that the loop condition sees only the
        // handler's outcome.
        st.status = kStatusOk;
        kCodesHandlers[item](cx);
    } while (st.status == kStatusOk);
    std::swap(st.message_set, st.derm_message_set);

    st.units_drawn = 0;
    st.current_frame = saved_current;
    std::copy(saved_previous.begin(), saved_previous.end(), st.previous_frame.begin());
    clear_screen(cx);
    redraw_data_screen(cx);
    draw_main_menu_line(cx);
    force_redraw(cx);
    show_frame(cx);
    st.units_drawn = 1;
    st.status = kStatusCancelled;
    return kStatusCancelled;
}

}  // namespace korvex
