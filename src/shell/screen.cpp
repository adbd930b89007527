/*
 * Paints text, prompts and frames into the video cell grid and wraps the cursor, speaker and
 * keyboard calls. String output goes through write_text, which takes its position and colour from
 * ProgramState: helpers set the cursor fields, inverse or blink, write, then put the flags back.
 * Writing does not advance the logical cursor, and the hardware cursor is separate from it until
 * set_cursor copies one to the other. Quiet stops strings only; clears, cell changes and
 * bottom-row restores still reach the screen.
 */
#include "shell/screen.h"

#include <cstring>

namespace korvex {
namespace {

using platform::kCols;
using platform::kRows;

bool at_end(char c) {
    return c == '$' || c == '\0';
}

// Writes through the cell buffer: direct video and the BIOS path give the same cells.
int write_text(Context& cx, const char* text, bool keep_attr) {
    // The result counts cells written, not the length of the text: ten characters at column 75
    // give 5.
    if (cx.st.quiet != 0) return 0;
    const u8 a = effective_attr(cx.st);
    int row = cx.st.cursor_row;
    int col = cx.st.cursor_col;
    int n = 0;
    for (; !at_end(text[n]) && col + n < kCols; ++n) {
        const u8 ch = static_cast<u8>(text[n]);
        const u8 cell_attr = keep_attr ? cx.pf.video.read_cell(row, col + n).attr : a;
        cx.pf.video.write_cell(row, col + n, ch, cell_attr);
    }
    // The BIOS path leaves the hardware cursor after the last character.
    if (cx.st.direct_video == 0 && n > 0) cx.pf.video.set_cursor(row, col + n);
    return n;
}

void show_error_common(Context& cx, const char* text) {
    // Quiet is lifted for this call, so an error reaches the screen even while strings are
    // suppressed; the caller's mode returns at the end.
    const u8 saved_quiet = cx.st.quiet;
    cx.st.quiet = 0;
    CursorKeeper keep(cx);
    // With direct_video at 0 write_text moves the hardware cursor, which CursorKeeper does not
    // cover, so its place is read here and put back after the text.
    const int shown_row = cx.pf.video.cursor_row(), shown_col = cx.pf.video.cursor_col();
    clear_row_24_inverse(cx);
    const u8 saved_blink = cx.st.blink;
    // Only the label may flash; blink has its old value again before the message is written.
    cx.st.blink = cx.st.prompts_flash;
    write_inverse_at(cx, 24, 0, "ERROR=>");
    cx.st.blink = saved_blink;
    write_inverse_at(cx, 24, 8, text);
    cx.pf.video.set_cursor(shown_row, shown_col);
    cx.st.quiet = saved_quiet;
}

}  // namespace

u8 effective_attr(const ProgramState& st) {
    u8 a = st.mono ? 0x07 : st.attr;
    // Swaps foreground and background; the mask drops intensity and blink, so 1Eh becomes 61h and
    // 07h becomes 70h.
    if (st.inverse) a = static_cast<u8>(((a << 4) | (a >> 4)) & 0x77);
    // Blink has to follow the swap, whose mask would clear bit 7.
    if (st.blink) a |= 0x80;
    return a;
}

void clear_screen(Context& cx) {
    cx.pf.video.fill(0, 0, kRows - 1, kCols - 1, cx.st.attr);
    if (!cx.st.mono) {
        // The border takes the background colour from bits 4-6: attribute 1Fh gives 1.
        const u8 border = (cx.st.attr >> 4) & 7;
        cx.pf.video.set_border(border);
        cx.pf.machine.out8(platform::port::kCgaColourSelect, border);
    }
}

void clear_line(Context& cx) {
    const u8 a = effective_attr(cx.st);
    for (int c = 0; c < kCols; ++c) cx.pf.video.write_cell(cx.st.cursor_row, c, ' ', a);
}

int put_string(Context& cx, const char* text) {
    return write_text(cx, text, false);
}
int put_text_only(Context& cx, const char* text) {
    return write_text(cx, text, true);
}

int put_string_at(Context& cx, int row, int col, const char* text) {
    cx.st.cursor_row = static_cast<u8>(row);
    cx.st.cursor_col = static_cast<u8>(col);
    return put_string(cx, text);
}

int write_inverse_at(Context& cx, int row, int col, const char* text) {
    const u8 saved = cx.st.inverse;
    cx.st.inverse = 1;
    const int n = put_string_at(cx, row, col, text);
    cx.st.inverse = saved;
    return n;
}

void clear_row_24_inverse(Context& cx) {
    const u8 saved = cx.st.inverse;
    cx.st.inverse = 1;
    cx.st.cursor_row = 24;
    clear_line(cx);
    cx.st.inverse = saved;
}

void set_cursor(Context& cx) {
    cx.pf.video.set_cursor(cx.st.cursor_row, cx.st.cursor_col);
}
void hide_cursor(Context& cx) {
    // Hides by position, one row and one column past the last cell. A later set_cursor, or a
    // string written with direct_video at 0, brings the cursor back.
    cx.pf.video.set_cursor(kRows, kCols);
}

void cursor_block(Context& cx) {
    cx.pf.video.set_cursor_shape(0, cx.st.mono ? 12 : 7);
}
void cursor_normal(Context& cx) {
    if (cx.st.mono)
        cx.pf.video.set_cursor_shape(11, 12);
    else
        cx.pf.video.set_cursor_shape(6, 7);
}

// Unlike effective_attr, this keeps intensity and blink in place, so a second call undoes the
// first: 1Eh becomes 69h, then 1Eh again.
void invert_cells(Context& cx, int count) {
    for (int i = 0; i < count && cx.st.cursor_col + i < kCols; ++i) {
        const auto cell = cx.pf.video.read_cell(cx.st.cursor_row, cx.st.cursor_col + i);
        const u8 old = cell.attr;
        const u8 swapped = static_cast<u8>(((old << 4) | (old >> 4)) & 0x77);
        cx.pf.video.write_cell(cx.st.cursor_row, cx.st.cursor_col + i, cell.ch,
                               static_cast<u8>((old & 0x88) | swapped));
    }
}

// Repeating this changes nothing, and invert_cells keeps bit 7, so the two can be applied in
// either order.
void blink_cells(Context& cx, int count) {
    for (int i = 0; i < count && cx.st.cursor_col + i < kCols; ++i) {
        const auto cell = cx.pf.video.read_cell(cx.st.cursor_row, cx.st.cursor_col + i);
        cx.pf.video.write_cell(cx.st.cursor_row, cx.st.cursor_col + i, cell.ch,
                               static_cast<u8>(cell.attr | 0x80));
    }
}

void save_bottom_rows(Context& cx) {
    // The 240 cells are three rows of 80 from row 22: i = 85 is row 23, column 5. There is one
    // buffer, so a second save replaces the first.
    for (int i = 0; i < 240; ++i)
        cx.st.bottom_rows_save[i] = cx.pf.video.read_cell(22 + i / 80, i % 80);
}

void restore_bottom_rows(Context& cx) {
    for (int i = 0; i < 240; ++i) {
        const auto& c = cx.st.bottom_rows_save[i];
        cx.pf.video.write_cell(22 + i / 80, i % 80, c.ch, c.attr);
    }
}

void beep(Context& cx) {
    if (cx.st.sound_on == 0) return;
    auto& m = cx.pf.machine;
    // Channel 2, mode 3, low then high byte; 1331000 / 500 gives about 448 Hz.
    constexpr u16 kDivisor = 2662;
    m.out8(platform::port::kTimerControl, 0xB6);
    m.out8(platform::port::kTimer2, kDivisor & 0xFF);
    m.out8(platform::port::kTimer2, kDivisor >> 8);
    // The port's other bits have other uses, so only bits 0 and 1 are raised and the value read
    // here is written back at the end.
    const u8 before = m.in8(platform::port::kSystemControl);
    m.out8(platform::port::kSystemControl, before | 0x03);  // gate and speaker on
    // A short fixed length: until the BIOS tick count has moved on twice.
    const u32 start = m.bios_ticks();
    // Starting partway through a tick, the tone lasts between one and two ticks, roughly 55 to 110
    // ms. The poll limit ends the loop if the tick count stands still.
    for (int polls = 0; polls < 2'000'000 && m.bios_ticks() - start < 2; ++polls) {
    }
    m.out8(platform::port::kSystemControl, before);
}

platform::Key read_key(Context& cx) {
    cx.pf.video.present();
    return cx.pf.keyboard.read_key();
}

bool key_available(Context& cx) {
    return cx.pf.keyboard.key_available();
}

// Writes columns 0 to 8 without clearing the row, so text further right survives;
// show_continue_prompt depends on this.
void show_command_prompt(Context& cx) {
    CursorKeeper keep(cx);
    const u8 saved = cx.st.blink;
    cx.st.blink = cx.st.prompts_flash;
    write_inverse_at(cx, 24, 0, "COMMAND=>");
    cx.st.blink = saved;
}

void show_menu_prompt(Context& cx) {
    CursorKeeper keep(cx);
    clear_row_24_inverse(cx);
    show_command_prompt(cx);
    write_inverse_at(cx, 24, 10,
                     "USE \x1B\x1A ARROW KEYS or SPACE BAR TO SELECT OPTION THEN PRESS \"Enter\"");
}

void show_esc_exit_prompt(Context& cx) {
    CursorKeeper keep(cx);
    clear_row_24_inverse(cx);
    show_command_prompt(cx);
    // Nineteen characters from column 61 end exactly at column 79; write_text would cut a longer
    // text.
    write_inverse_at(cx, 24, 61, "PRESS \"Esc\" TO EXIT");
}

void show_attention(Context& cx) {
    CursorKeeper keep(cx);
    clear_row_24_inverse(cx);
    const u8 saved = cx.st.blink;
    cx.st.blink = 1;
    write_inverse_at(cx, 24, 0, "ATTENTION=>");
    cx.st.blink = saved;
}

void show_program_status(Context& cx) {
    CursorKeeper keep(cx);
    clear_row_24_inverse(cx);
    write_inverse_at(cx, 24, 0, "PROGRAM STATUS:");
    write_inverse_at(cx, 24, 56, "PRESS \"Esc\" TO TERMINATE");
}

void show_status_text(Context& cx, const char* text) {
    // Without a CursorKeeper the logical cursor is left at row 24, column 16.
    clear_row_24_inverse(cx);
    write_inverse_at(cx, 24, 0, "PROGRAM STATUS:");
    write_inverse_at(cx, 24, 16, text);
}

void show_continue_prompt(Context& cx) {
    clear_row_24_inverse(cx);
    write_inverse_at(cx, 24, 10, "Press any key to continue...");
    show_command_prompt(cx);
}

void show_error_line(Context& cx, const char* text) {
    show_error_common(cx, text);
}

void show_error_wait_line(Context& cx, const char* text) {
    show_error_common(cx, text);
    // show_error_common has already put quiet back, so it must be lifted again for the hint.
    const u8 saved_quiet = cx.st.quiet;
    cx.st.quiet = 0;
    CursorKeeper keep(cx);
    // The hint covers an error text from column 59 on, so at most 51 characters from column 8 stay
    // visible.
    write_inverse_at(cx, 24, 59, "PRESS \"Esc\" TO RESUME");
    cx.st.quiet = saved_quiet;
    // Comes last because the write above can move the hardware cursor back onto the screen.
    hide_cursor(cx);
}

void draw_frame_row(Context& cx, int row, u8 left, u8 fill, u8 middle, u8 right) {
    // Holds 79 cells and the end mark, so column 79 stays untouched. As write_text stops at '$' or
    // NUL, neither works as a frame character.
    char line[80];
    line[0] = static_cast<char>(left);
    std::memset(line + 1, fill, 77);
    if (middle != 0) line[39] = static_cast<char>(middle);
    line[78] = static_cast<char>(right);
    line[79] = '\0';
    put_string_at(cx, row, 0, line);
}

void draw_data_row(Context& cx, int row) {
    // BAh, then twice (a blank, 28 dots, 9 blanks) separated by B3h, then BAh.
    char line[80];
    // 1 + 28 + 9 characters make 38, so the halves fill columns 1 to 38 and 40 to 77 around the
    // separator at 39.
    char half[39];
    half[0] = ' ';
    std::memset(half + 1, '.', 28);
    std::memset(half + 29, ' ', 9);
    line[0] = static_cast<char>(0xBA);
    std::memcpy(line + 1, half, 38);
    line[39] = static_cast<char>(0xB3);
    std::memcpy(line + 40, half, 38);
    line[78] = static_cast<char>(0xBA);
    line[79] = '\0';
    put_string_at(cx, row, 0, line);
}

void draw_data_frame(Context& cx) {
    CursorKeeper keep(cx);
    cx.st.codes_notice_shown = 0;  // the bottom line below covers the notice
    // Keeps write_text from moving the hardware cursor for each string; on return the flag is 0
    // whatever it was before.
    cx.st.direct_video = 1;
    put_string_at(cx, 0, 37, "KORVEX+");
    draw_frame_row(cx, 1, 0xC9, 0xCD, 0xD1, 0xBB);
    draw_frame_row(cx, 2, 0xBA, ' ', 0xB3, 0xBA);
    draw_frame_row(cx, 3, 0xC7, 0xC4, 0xC5, 0xB6);
    draw_frame_row(cx, 4, 0xBA, ' ', 0xB3, 0xBA);
    draw_frame_row(cx, 5, 0xCC, 0xCD, 0xD8, 0xB9);
    for (int r = 6; r <= 20; ++r) draw_data_row(cx, r);
    draw_frame_row(cx, 21, 0xC8, 0xCD, 0xCF, 0xBC);
    cx.st.direct_video = 0;
}

void draw_main_menu_line(Context& cx) {
    CursorKeeper keep(cx);
    // clear_line works on cursor_row, so the row is set first.
    cx.st.cursor_row = 22;
    clear_line(cx);
    put_string_at(cx, 22, 1, kMainMenuTitle);
}

}  // namespace korvex
