/*
 * Holds the current and history trouble-code lists in program state and lets the user view or
 * erase them from the main menu. clear_code_lists empties both lists, the two add functions append
 * code numbers, and code_text turns a number into its text. trouble_code_command asks through at
 * most two menus, then either hands over to erase_mode or draws one list and waits for a key.
 * Either way it ends by rebuilding the data screen and the menu line it has overwritten.
 */
#include "decode/trouble_codes.h"

#include <algorithm>

#include "decode/data_screen.h"
#include "link/capture_store.h"
#include "link/code_erase.h"
#include "shell/menu.h"
#include "shell/screen.h"

namespace korvex {
namespace {

// Codes go on rows 9 to 22, the last row draw_code_display clears; of a longer list the first 14
// are shown.
constexpr int kCodesShown = 14;

// The first two number lists are the column and length of each word in the title: Erase starts at
// column 10 and is 5 long, so View starts at 17.
const MenuBar kEraseViewMenu{
    "T-CODES:  Erase  View",
    {10, 17},
    {5, 4},
    {0x12, 0x2F},
    "Erase current codes$View current codes$",
    1,
    1,
};

const MenuBar kCurrentHistoryMenu{
    "T-CODES:  Current  History",
    {10, 19},
    {7, 7},
    {0x2E, 0x23},
    "Display current trouble codes$Display history trouble codes$",
    1,
    0,
};

u8 run_codes_menu(Context& cx, const MenuBar& menu) {
    for (int row : {22, 23}) {
        cx.st.cursor_row = static_cast<u8>(row);
        cx.st.cursor_col = 0;
        clear_line(cx);
    }
    show_menu_prompt(cx);
    put_string_at(cx, 22, 0, menu.title);
    return run_menu(cx, menu);
}

// Whether the loaded layout has a code word at all: a system may read only
// the values of a message whose ECM sends its codes in another.
bool layout_reads_codes(const ProgramState& st) {
    // Clamped to the table, so a frame length larger than the layout cannot index past its end.
    const std::size_t n = std::min<std::size_t>(st.frame_length, st.frame_layout.size());
    for (std::size_t i = 0; i < n; ++i) {
        const u8 kind = st.frame_layout[i].kind;
        if (kind == kKindCurrentCodes || kind == kKindHistoryCodes) return true;
    }
    return false;
}

void draw_code_display(Context& cx, bool history) {
    auto& st = cx.st;
    st.direct_video = 1;
    for (int row = 6; row <= 22; ++row) {
        st.cursor_row = static_cast<u8>(row);
        st.cursor_col = 0;
        clear_line(cx);
    }
    draw_frame_row(cx, 5, 0xCC, 0xCD, 0xCF, 0xB9);
    put_string_at(cx, 6, 0, "\xBA");
    put_string_at(cx, 6, 30, history ? "HISTORY CODE DISPLAY" : "TROUBLE CODE DISPLAY");
    put_string_at(cx, 6, 78, "\xBA");
    draw_frame_row(cx, 7, 0xC8, 0xCD, 0, 0xBC);
    put_string_at(cx, 8, 0, "Code");
    put_string_at(cx, 8, 14, "Description");

    show_continue_prompt(cx);

    const u8 count = history ? st.history_code_count : st.current_code_count;
    const auto& codes = history ? st.history_codes : st.current_codes;
    if (count == 0 && !layout_reads_codes(st)) {
        // An empty list of a system that reads no code word says nothing of the ECM's codes.
        put_string_at(cx, 8, 0, "Trouble Codes Not Read By This System");
    } else if (count == 0) {
        put_string_at(cx, 8, 0,
                      history ? "No History Codes Detected" : "No Trouble Codes Detected");
    } else {
        // Stops at the first text that cannot be fetched; the texts already drawn stay on the
        // screen.
        for (int i = 0; i < count && i < kCodesShown; ++i) {
            const char* text = code_text(cx, codes[i]);
            if (st.status != kStatusOk) break;
            put_string_at(cx, 9 + i, 0, text);
        }
    }
    // Drops the status a failed text left behind, since that error has already been reported.
    st.status = kStatusOk;
    hide_cursor(cx);
    st.direct_video = 0;
}

}  // namespace

void clear_code_lists(Context& cx) {
    // Resetting the counts is enough: old numbers stay in the arrays but lie beyond the count.
    cx.st.codes_present = 0;
    cx.st.current_code_count = 0;
    cx.st.history_code_count = 0;
}

void add_current_code(Context& cx, u8 n) {
    auto& st = cx.st;
    // The flag and the trigger come before the room test, so a code that no longer fits the list
    // still marks codes as present and fires the trigger.
    st.codes_present = 1;
    code_trigger(cx);
    if (st.current_code_count < kMaxCodes) st.current_codes[st.current_code_count++] = n;
}

// Unlike a current code, a history code fires no trigger.
void add_history_code(Context& cx, u8 n) {
    auto& st = cx.st;
    st.codes_present = 1;
    if (st.history_code_count < kMaxCodes) st.history_codes[st.history_code_count++] = n;
}

const char* code_text(Context& cx, u8 n) {
    return nth_text(cx, cx.st.code_texts.data(), n);
}

u8 trouble_code_command(Context& cx) {
    auto& st = cx.st;
    bool erase = false;
    // When the system does not allow erasing, no menu appears and erase stays false, which leads
    // straight to viewing.
    if (st.codes_erasable != 0) erase = run_codes_menu(cx, kEraseViewMenu) == 0;
    if (erase) {
        erase_mode(cx);
    } else {
        bool history = false;
        if (st.has_history_codes == 1) history = run_codes_menu(cx, kCurrentHistoryMenu) == 1;
        draw_code_display(cx, history);
        read_key(cx);
    }
    st.status = kStatusOk;
    clear_screen(cx);
    redraw_data_screen(cx);
    draw_main_menu_line(cx);
    return kStatusOk;
}

}  // namespace korvex
