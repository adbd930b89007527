/*
 * Runs the bar menus on row 22 and the file-name entry on row 21. run_menu turns keys, or the
 * remote button polled over the modem lines, into an item index, and pages or steps the data
 * screen meanwhile if the caller set those flags. The two entry functions share
 * begin_filename_entry, edit_name and finish_filename_entry; the list version adds picks that are
 * copied into the same current_filename. Screen positions pass through cursor_row and cursor_col
 * in the program state, so helpers that move them matter to their callers.
 */
#include "shell/menu.h"

#include <algorithm>
#include <string_view>

#include "decode/data_screen.h"
#include "link/frame_stepping.h"
#include "shell/errors.h"
#include "shell/screen.h"

namespace korvex {
namespace {

namespace scan = platform::scan;

constexpr int kNameMax = 60;  // characters of a typed file name
constexpr int kNameRow = 21;
constexpr int kNameCol = 10;
constexpr u16 kRemotePolls = 2000;  // polls per step of the lamp's blink pattern
constexpr u8 kCts = 0x10;           // modem status: clear to send
constexpr u8 kDtr = 0x01;           // modem control: data terminal ready
constexpr const char* kEmptyText = "$";

// The 76 characters of a file name, in the order of the lookup table.
constexpr std::string_view kFilenameChars =
    "1234567890QWERTYUIOPASDFGHJKLZXCVBNMabcdefghijklmnopqrstuvwxyz&#@!%`'()-_/\\:";

// Two items, so last_index is 1. initial_item is also 1, so the bar opens on Overwrite and Enter
// pressed at once overwrites.
const MenuBar kFileExistsMenu{
    "FILE:  Abort  Overwrite",
    {7, 14},
    {5, 9},
    {0x1E, 0x18},
    "Abort this process$Overwrite existing file$",
    1,
    1,
};

// clear_line takes its row from cursor_row, so the row is lent to it and put back afterwards.
void clear_row(Context& cx, int row) {
    const u8 saved = cx.st.cursor_row;
    cx.st.cursor_row = static_cast<u8>(row);
    clear_line(cx);
    cx.st.cursor_row = saved;
}

// Inverting twice restores the cells, so calls must come in pairs: one to light an item, one to
// put it out. An unpaired call leaves a stray highlight. The cursor fields are left on the item.
void toggle_highlight(Context& cx, const MenuBar& menu, u8 item) {
    cx.st.cursor_row = 22;
    cx.st.cursor_col = menu.item_cols[item];
    invert_cells(cx, menu.item_lens[item]);
}

// A few bus cycles, for the button's line to follow DTR.
void short_wait(Context& cx) {
    for (int i = 0; i < 6; ++i) cx.pf.machine.in8(platform::port::kSystemControl);
}

// Waits for a key while watching the remote capture button: pressed, the
// button joins DTR to CTS, and counts as the key "L".
platform::Key remote_poll(Context& cx) {
    auto& st = cx.st;
    auto& m = cx.pf.machine;
    st.remote_poll_count = 0;
    // DTR also feeds the lamp: bit 0 of the pattern decides whether it is lit until the next step.
    m.out8(st.remote_control_port, st.remote_blink_pattern & 1);
    for (;;) {
        if (key_available(cx)) return read_key(cx);
        const u8 control = m.in8(st.remote_control_port);
        // The button is recognised only if CTS follows DTR, so CTS is read first with DTR low and
        // then with DTR high. One reading alone could not tell the button from a line held high.
        m.out8(st.remote_control_port, 0);
        short_wait(cx);
        if ((m.in8(st.remote_status_port) & kCts) != 0) {
            // CTS held high with DTR low: something else drives the line; not a poll.
            m.out8(st.remote_control_port, control);
            continue;
        }
        m.out8(st.remote_control_port, kDtr);
        short_wait(cx);
        if ((m.in8(st.remote_status_port) & kCts) != 0) {
            // 2 marks a choice made by the button; run_menu reads it when the selection ends.
            st.remote_button = 2;
            return {0x26, 'L'};
        }
        // Puts the lamp back as it was before the probe, so polling does not disturb the blink.
        m.out8(st.remote_control_port, control);
        if (++st.remote_poll_count >= kRemotePolls) {
            st.remote_poll_count = 0;
            // Rotates the byte right by one, so the pattern repeats after eight steps: 0x03
            // becomes 0x81, then 0xC0.
            st.remote_blink_pattern =
                static_cast<u8>((st.remote_blink_pattern >> 1) | (st.remote_blink_pattern << 7));
            m.out8(st.remote_control_port, st.remote_blink_pattern & 1);
        }
    }
}

// PgUp/PgDn on the data screen; true when the key was taken.
bool page_key(Context& cx, u8 key_scan) {
    auto& st = cx.st;
    u8 page = st.data_page;
    if (key_scan == scan::kPgUp) {
        // The key counts as taken even where there is no page to go to; false would pass it on to
        // the hotkey search in run_menu.
        if (page == 1) return beep(cx), true;
        page = 1;
    } else if (key_scan == scan::kPgDn) {
        if (!has_second_page(cx)) return beep(cx), true;
        page = 2;
    } else {
        return false;
    }
    // PgDn while page 2 is already shown is taken without a redraw or a beep.
    if (page != st.data_page) {
        st.data_page = page;
        CursorKeeper keep(cx);
        redraw_data_screen(cx);
    }
    return true;
}

std::size_t name_length(const Context& cx) {
    const auto& f = cx.st.current_filename;
    return static_cast<std::size_t>(std::find(f.begin(), f.end(), '\0') - f.begin());
}

void clear_name(Context& cx) {
    std::fill(cx.st.current_filename.begin(), cx.st.current_filename.end(), '\0');
}

void start_entry_line(Context& cx) {
    clear_row(cx, kNameRow);
    put_string_at(cx, kNameRow, 0, "FILENAME:");
}

// With 60 characters entered the cursor stays on the last cell, column 10 + 59 = 69, instead of
// moving past the field.
void place_text_cursor(Context& cx) {
    const int len = static_cast<int>(name_length(cx));
    cx.st.cursor_row = kNameRow;
    cx.st.cursor_col = static_cast<u8>(kNameCol + std::min(len, kNameMax - 1));
    set_cursor(cx);
}

// One key of a typed name: accepted characters, Backspace and the 60-character
// limit. Returns false for a key it does not take.
bool edit_name(Context& cx, platform::Key key) {
    auto& name = cx.st.current_filename;
    int len = static_cast<int>(name_length(cx));
    if (key.scan == scan::kBackspace) {
        if (len == 0) return beep(cx), true;
        // The lowered len is both the index of the removed character and its cell: with three
        // characters, index 2 is cleared and column 12 is blanked.
        name[--len] = '\0';
        const char blank[] = " ";
        put_string_at(cx, kNameRow, kNameCol + len, blank);
        place_text_cursor(cx);
        return true;
    }
    if (key.ch == 0 || !is_filename_char(key.ch)) return false;
    // At the limit the last position is typed over.
    const int pos = std::min(len, kNameMax - 1);
    name[pos] = static_cast<char>(key.ch);
    const char text[] = {static_cast<char>(key.ch), '\0'};
    put_string_at(cx, kNameRow, kNameCol + pos, text);
    // Filling the last cell beeps, and so does each further character typed over it.
    if (pos + 1 >= kNameMax) beep(cx);
    place_text_cursor(cx);
    return true;
}

// The old name is wiped first, so Enter without typing finds an empty name and counts as
// cancelling.
void begin_filename_entry(Context& cx) {
    cx.st.status = kStatusOk;
    clear_name(cx);
    start_entry_line(cx);
    show_esc_exit_prompt(cx);
    write_inverse_at(cx, 24, 10, "ENTER FILENAME THEN PRESS \"Enter\"");
}

// Cancelling clears the row on the screen but not current_filename, so a caller has to go by the
// result and not by whether a name is there.
u8 finish_filename_entry(Context& cx, bool cancelled) {
    cursor_normal(cx);
    if (cancelled) {
        clear_row(cx, kNameRow);
        cx.st.status = kStatusCancelled;
    } else {
        cx.st.status = kStatusOk;
    }
    hide_cursor(cx);
    return cx.st.status;
}

// The pick list: names from row 1, eight to a row, 10 columns apart.
void toggle_pick(Context& cx, int index) {
    // Index 10, for example, is row 2, column 20. Like the menu highlight this is a toggle, so the
    // old pick must be put out before the index changes.
    cx.st.cursor_row = static_cast<u8>(1 + index / 8);
    cx.st.cursor_col = static_cast<u8>((index % 8) * 10);
    invert_cells(cx, 8);
}

void show_pick(Context& cx, int index) {
    clear_name(cx);
    // Entries are 9 bytes apart and hold up to 8 characters, ended early by a zero; entry 3 starts
    // at byte 27. The name was cleared just before, so the copy needs no terminator of its own.
    const u8* entry = &cx.st.file_list[static_cast<std::size_t>(index) * 9];
    for (int i = 0; i < 8 && entry[i] != 0; ++i)
        cx.st.current_filename[i] = static_cast<char>(entry[i]);
    start_entry_line(cx);
    write_inverse_at(cx, kNameRow, kNameCol, cx.st.current_filename.data());
    hide_cursor(cx);
}

// Where an arrow key moves the pick, or -1 (a beep) where it cannot.
int pick_move(u8 key_scan, int index, int count) {
    // With 10 names, Down from index 1 gives 9, but from 2 it would give 10 and is refused. Left
    // and Right run on across row ends, so Right from 7 gives 8 on the next row.
    switch (key_scan) {
        case scan::kUp:
            return index >= 8 ? index - 8 : -1;
        case scan::kDown:
            return index + 8 < count ? index + 8 : -1;
        case scan::kLeft:
            return index > 0 ? index - 1 : -1;
        case scan::kRight:
            return index + 1 < count ? index + 1 : -1;
        default:
            return -1;
    }
}

bool is_arrow(u8 key_scan) {
    return key_scan == scan::kUp || key_scan == scan::kDown || key_scan == scan::kLeft ||
           key_scan == scan::kRight;
}

}  // namespace

bool is_filename_char(u8 ch) {
    return ch != 0 && kFilenameChars.find(static_cast<char>(ch)) != std::string_view::npos;
}

// The outer loop runs once for each highlighted item, the inner one until a key moves the
// highlight or chooses. There is no key for leaving without a choice: Esc just beeps unless it is
// a hotkey, so a menu needs an item of its own for that.
u8 run_menu(Context& cx, const MenuBar& menu) {
    auto& st = cx.st;
    CursorKeeper keep(cx);
    // Both indexes are limited to the arrays' 16 entries, so a larger last_index or initial_item
    // cannot read past them.
    const u8 last = static_cast<u8>(std::min<int>(menu.last_index, kMaxMenuItems - 1));
    u8 item = std::min(menu.initial_item, last);
    bool chosen = false;
    while (!chosen) {
        toggle_highlight(cx, menu, item);
        clear_row(cx, 23);
        // Items count from 0 and texts from 1, hence the added 1.
        put_string_at(cx, 23, 0, nth_text(cx, menu.help_texts, item + 1u));
        hide_cursor(cx);
        for (;;) {
            // A button press sets remote_button to 2, so polling happens only while it is 1. The
            // key it returns goes through the same hotkey search as one from the keyboard.
            const platform::Key key = st.remote_button == 1 ? remote_poll(cx) : read_key(cx);
            // Paging and stepping are tried before the menu's own keys and stay in the inner loop,
            // so the highlighted item and its help line remain as they are.
            if (st.menu_paging == 1 && page_key(cx, key.scan)) continue;
            if (st.menu_stepping == 1 && (key.scan == scan::kUp || key.scan == scan::kDown)) {
                CursorKeeper keep_step(cx);
                if (key.scan == scan::kUp)
                    step_newer(cx);
                else
                    step_older(cx);
                continue;
            }
            int hit = -1;
            // The zero test keeps an item without a hotkey from matching a key whose scan code is
            // 0. If two items share a code, the first one wins.
            for (int i = 0; i <= last && hit < 0; ++i)
                if (menu.hotkeys[i] != 0 && menu.hotkeys[i] == key.scan) hit = i;
            if (hit >= 0) {
                toggle_highlight(cx, menu, item);
                item = static_cast<u8>(hit);
                // The chosen item is lit here because the code after the loop toggles it once more
                // to put it out.
                toggle_highlight(cx, menu, item);
                chosen = true;
                break;
            }
            if (key.scan == scan::kSpace || key.scan == scan::kRight) {
                toggle_highlight(cx, menu, item);
                // Wraps at the ends: with last 9, moving right from 9 gives 0, and Left from 0
                // gives 9.
                item = item == last ? 0 : static_cast<u8>(item + 1);
                break;
            }
            if (key.scan == scan::kLeft) {
                toggle_highlight(cx, menu, item);
                item = item == 0 ? last : static_cast<u8>(item - 1);
                break;
            }
            if (key.scan == scan::kEnter) {
                chosen = true;
                break;
            }
            beep(cx);
        }
    }
    toggle_highlight(cx, menu, item);
    clear_row(cx, 23);
    // Every selection switches the button's lamp off.
    cx.pf.machine.out8(st.remote_control_port, 0);
    // After the selection 1 means that the button made it and 0 that a key did, so a handler can
    // tell the two apart.
    st.remote_button = st.remote_button == 2 ? 1 : 0;
    return item;
}

// The result points into the list and runs up to the next '$'; nothing is copied. In "a$b$", n = 2
// skips "a" and its '$' and gives "b$", while n = 3 lands on the terminating zero and gives the
// empty text.
const char* nth_text(Context& cx, const char* list, unsigned n) {
    if (n > 253) {
        cx.st.status = err::kDataError;
        report_error(cx);
        return kEmptyText;
    }
    if (n == 0 || list == nullptr) return kEmptyText;
    const char* p = list;
    for (unsigned i = 1; i < n; ++i) {
        while (*p != '$' && *p != '\0') ++p;
        // Stepping on from here would pass the end of the list.
        if (*p == '\0') return kEmptyText;
        ++p;
    }
    return *p == '\0' ? kEmptyText : p;
}

u8 enter_filename(Context& cx) {
    begin_filename_entry(cx);
    cursor_block(cx);
    place_text_cursor(cx);
    for (;;) {
        const platform::Key key = read_key(cx);
        if (key.scan == scan::kEsc) return finish_filename_entry(cx, true);
        if (key.scan == scan::kEnter) return finish_filename_entry(cx, name_length(cx) == 0);
        if (!edit_name(cx, key)) beep(cx);
    }
}

// The name comes either from the list or from typing, and picked tells which one row 21 shows. An
// arrow key replaces typed text with the next pick, moving on from the last index, and typing
// replaces a pick. With an empty list this behaves like enter_filename.
u8 enter_filename_with_list(Context& cx) {
    auto& st = cx.st;
    begin_filename_entry(cx);
    const int count = st.file_list_count;
    int index = 0;
    bool picked = false;  // the name on row 21 is a pick, not typed
    cursor_block(cx);
    if (count > 0) {
        toggle_pick(cx, index);
        show_pick(cx, index);
        picked = true;
    } else {
        place_text_cursor(cx);
    }
    for (;;) {
        const platform::Key key = read_key(cx);
        if (key.scan == scan::kEsc) return finish_filename_entry(cx, true);
        if (key.scan == scan::kEnter) return finish_filename_entry(cx, name_length(cx) == 0);
        if (count > 0 && is_arrow(key.scan)) {
            const int next = pick_move(key.scan, index, count);
            if (next < 0) {
                beep(cx);
                continue;
            }
            toggle_pick(cx, index);
            index = next;
            toggle_pick(cx, index);
            show_pick(cx, index);
            picked = true;
            continue;
        }
        // A pick counts as nothing typed, so the next key starts a new name instead of editing the
        // pick.
        const bool nothing_typed = picked || name_length(cx) == 0;
        // Drops the whole pick; edit_name would remove just its last letter.
        if (key.scan == scan::kBackspace && nothing_typed) {
            clear_name(cx);
            clear_row(cx, kNameRow);
            picked = false;
            beep(cx);
            continue;
        }
        // The key is not used up here: the name is emptied and edit_name below puts the character
        // in first place. Typing B over the pick ALPHA gives "B".
        if (key.ch != 0 && is_filename_char(key.ch) && nothing_typed) {
            clear_name(cx);
            start_entry_line(cx);
            picked = false;
        }
        if (!edit_name(cx, key)) beep(cx);
    }
}

u8 confirm_overwrite(Context& cx) {
    auto& st = cx.st;
    CursorKeeper keep(cx);
    // The displayed cursor is read from the video side and set again at the end, separately from
    // the cursor fields in the program state.
    const int shown_row = cx.pf.video.cursor_row(), shown_col = cx.pf.video.cursor_col();
    // Must come before the question is drawn over rows 22 to 24; the saved rows are put back once
    // an answer is chosen.
    save_bottom_rows(cx);
    clear_row(cx, 22);
    put_string_at(cx, 22, 0, kFileExistsMenu.title);
    clear_row(cx, 23);
    show_attention(cx);
    write_inverse_at(cx, 24, 12, "FILE BY THIS NAME ALREADY EXISTS");
    beep(cx);
    const u8 item = run_menu(cx, kFileExistsMenu);
    st.status = item == 1 ? kStatusOk : kStatusCancelled;
    restore_bottom_rows(cx);
    cx.pf.video.set_cursor(shown_row, shown_col);
    return st.status;
}

void move_to_list_top(Context& cx) {
    cx.st.cursor_row = 15;
    cx.st.cursor_col = 0;
}

void clear_rows_16_17(Context& cx) {
    clear_row(cx, 16);
    clear_row(cx, 17);
}

// From row 15 the letters fall on rows 15 to 18. The cursor fields are saved because the drawing
// may move them.
void show_more_marker(Context& cx) {
    const u8 row = cx.st.cursor_row, col = cx.st.cursor_col;
    static constexpr const char* kLetters[] = {"m", "o", "r", "e"};
    for (int i = 0; i < 4; ++i) put_string_at(cx, row + i, 79, kLetters[i]);
    cx.st.cursor_row = row;
    cx.st.cursor_col = col;
}

}  // namespace korvex
