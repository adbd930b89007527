// Small helpers shared by the Configure and Options screens: their bar menus
// as rows of items and the error line that waits for Esc.
#pragma once

#include <span>

#include "state/program_state.h"

namespace korvex {

struct SettingsMenuItem {
    u8 col;
    u8 len;
    u8 hotkey;  // scan code, 0 for none
    const char* help;
};

// Clears row 22 (and 23 when clear_help), writes the title at (22, 0) and
// runs the bar menu; returns the chosen item.
u8 run_settings_menu(Context& cx, const char* title, std::span<const SettingsMenuItem> items,
                     u8 initial, bool clear_help = true);
// The same on a title the caller has drawn.
u8 run_drawn_menu(Context& cx, const char* title, std::span<const SettingsMenuItem> items,
                  u8 initial);

void clear_row(Context& cx, int row);
// The message on the error line until Esc (every other key beeps), then a
// blank prompt line.
void refuse_until_esc(Context& cx, const char* message);
// The dialog prompt on row 24: the Esc prompt and the text at column 10 in inverse.
void show_dialog_prompt(Context& cx, const char* text);

// The usual return to the data screen after a command.
void back_to_data_screen(Context& cx);

}  // namespace korvex
