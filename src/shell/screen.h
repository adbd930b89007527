// Text screen and keyboard services: positioned output with the program's
// attribute rules, the prompt line painters, the data-screen frame, the beep.
// Output is placed at (cursor_row, cursor_col); unless noted the cursor stays.
#pragma once

#include "state/program_state.h"

namespace korvex {

// The attribute put_string and clear_line write, from attr, mono, inverse, blink.
u8 effective_attr(const ProgramState& st);

void clear_screen(Context& cx);
void clear_line(Context& cx);
// Text ends in '$' or NUL; stops at column 80; writes nothing while quiet != 0.
int put_string(Context& cx, const char* text);
int put_text_only(Context& cx, const char* text);
// Convenience: move the cursor, then put_string.
int put_string_at(Context& cx, int row, int col, const char* text);
// put_string_at in inverse; the inverse flag is left as it was.
int write_inverse_at(Context& cx, int row, int col, const char* text);
// Row 24 blanked in inverse; the cursor is left on row 24.
void clear_row_24_inverse(Context& cx);

// Puts the cursor position (cursor_row, cursor_col) back when the scope ends.
struct CursorKeeper {
    explicit CursorKeeper(Context& c) : cx(c), row(c.st.cursor_row), col(c.st.cursor_col) {}
    ~CursorKeeper() {
        cx.st.cursor_row = row;
        cx.st.cursor_col = col;
    }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;
    Context& cx;
    u8 row, col;
};

void set_cursor(Context& cx);
void hide_cursor(Context& cx);
void cursor_block(Context& cx);
void cursor_normal(Context& cx);
void invert_cells(Context& cx, int count);
void blink_cells(Context& cx, int count);
void save_bottom_rows(Context& cx);
void restore_bottom_rows(Context& cx);
void beep(Context& cx);
platform::Key read_key(Context& cx);
bool key_available(Context& cx);

void show_command_prompt(Context& cx);
void show_menu_prompt(Context& cx);
void show_esc_exit_prompt(Context& cx);
void show_attention(Context& cx);
void show_program_status(Context& cx);
// "PROGRAM STATUS:" and text at column 16 on a cleared inverse row 24.
void show_status_text(Context& cx, const char* text);
// "Press any key to continue..." on a cleared inverse row 24, with the command prompt.
void show_continue_prompt(Context& cx);
void show_error_line(Context& cx, const char* text);
void show_error_wait_line(Context& cx, const char* text);
// One row of a box: left, fill, middle (0 for none) and right characters over
// columns 0 to 78, the middle at column 39.
void draw_frame_row(Context& cx, int row, u8 left, u8 fill, u8 middle, u8 right);
// A row of the data frame's two field columns: dots where the names go.
void draw_data_row(Context& cx, int row);
void draw_data_frame(Context& cx);
void draw_main_menu_line(Context& cx);

inline constexpr const char* kMainMenuTitle =
    "Configure  Disk  Exit  Graph  Info  Link  Mode  Options  Print  Trbl_codes";

}  // namespace korvex
