/*
 * Runs the one-line menus of the settings screens on the shared menu bar and provides their row
 * clearing, refusals and prompts. run_settings_menu draws the title and passes on to
 * run_drawn_menu, which callers use directly when they have drawn a title themselves. Titles go on
 * row 22.
 */
#include "config/settings_menu.h"

#include <algorithm>
#include <string>

#include "decode/data_screen.h"
#include "shell/menu.h"
#include "shell/screen.h"

namespace korvex {

u8 run_settings_menu(Context& cx, const char* title, std::span<const SettingsMenuItem> items,
                     u8 initial, bool clear_help) {
    if (clear_help) clear_row(cx, 23);
    clear_row(cx, 22);
    put_string_at(cx, 22, 0, title);
    return run_drawn_menu(cx, title, items, initial);
}

// items must not be empty, because the last index is n - 1.
u8 run_drawn_menu(Context& cx, const char* title, std::span<const SettingsMenuItem> items,
                  u8 initial) {
    MenuBar menu;
    menu.title = title;
    std::string help;
    const std::size_t n = std::min<std::size_t>(items.size(), kMaxMenuItems);
    for (std::size_t i = 0; i < n; ++i) {
        menu.item_cols[i] = items[i].col;
        menu.item_lens[i] = items[i].len;
        menu.hotkeys[i] = items[i].hotkey;
        help += items[i].help;
        // Each help text ends in '$', which separates it from the next in the single string.
        help += '$';
    }
    // The pointer stays valid only while help is unchanged, so it is taken after the loop.
    menu.help_texts = help.c_str();
    menu.last_index = static_cast<u16>(n - 1);
    menu.initial_item = initial < n ? initial : 0;
    return run_menu(cx, menu);
}

void clear_row(Context& cx, int row) {
    cx.st.cursor_row = static_cast<u8>(row);
    cx.st.cursor_col = 0;
    clear_line(cx);
}

void refuse_until_esc(Context& cx, const char* message) {
    show_error_wait_line(cx, message);
    beep(cx);
    while (read_key(cx).scan != platform::scan::kEsc) beep(cx);
    CursorKeeper keep(cx);
    clear_row_24_inverse(cx);
}

void show_dialog_prompt(Context& cx, const char* text) {
    show_esc_exit_prompt(cx);
    write_inverse_at(cx, 24, 10, text);
}

void back_to_data_screen(Context& cx) {
    clear_screen(cx);
    redraw_data_screen(cx);
    draw_main_menu_line(cx);
}

}  // namespace korvex
