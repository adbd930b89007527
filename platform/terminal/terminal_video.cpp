/*
 * Mirrors the text cells onto the terminal with curses. present does the main work: it follows
 * window size changes, shows a notice when the window is too small, and otherwise draws the cells
 * that differ from shown_, then places the cursor. full_redraw_ overrides that comparison when the
 * terminal may no longer match shown_. The session must be running before the constructor asks
 * about colours, and leave ends it before printing the last screen as plain lines.
 */
#include "platform/terminal/terminal_video.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/pc_colours.h"

namespace korvex::platform {
namespace {

constexpr auto kPresentInterval = std::chrono::milliseconds(30);

}  // namespace

TerminalVideo::TerminalVideo() : session_(std::make_unique<TerminalSession>()) {
    if (has_colors() && COLORS >= 8) {
        // Pair 0 is the terminal's default, so numbering starts at 1: 8 x 8 colours use pairs 1 to
        // 64 and need 65, 16 x 8 use 1 to 128 and need 129.
        colours_ = (COLORS >= 16 && COLOR_PAIRS >= 129) ? 16 : (COLOR_PAIRS >= 65 ? 8 : 0);
        for (int fg = 0; fg < colours_; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                init_pair(static_cast<short>(1 + fg * 8 + bg), static_cast<short>(fg),
                          static_cast<short>(bg));
    }
}

TerminalVideo::~TerminalVideo() = default;

int TerminalVideo::colour_pair(std::uint8_t attr) const {
    CellColours c = cell_colours(attr);
    // Attribute 1Eh with 16 colours: foreground 6 maps to 3, plus 8 for bright is 11; background 1
    // maps to 4; the pair is 1 + 88 + 4 = 93.
    int fg = c.foreground + ((colours_ == 16 && c.bright) ? 8 : 0);
    return 1 + fg * 8 + c.background;
}

void TerminalVideo::draw_cell(int row, int col, const Cell& cell) {
    CellColours c = cell_colours(cell.attr);
    attr_t a = A_NORMAL;
    short pair = 0;
    if (mode() == 7) {
        MonoStyle m = mono_style(cell.attr);
        if (m.reverse) a |= A_REVERSE;
        if (m.underline) a |= A_UNDERLINE;
        if (m.bright) a |= A_BOLD;
        if (m.hidden) a |= A_INVIS;
    } else if (colours_) {
        pair = static_cast<short>(colour_pair(cell.attr));
        // With 16 colours the intensity is already part of the foreground number; with 8, bold has
        // to show it.
        if (colours_ == 8 && c.bright) a |= A_BOLD;
    } else {
        // No colours: light backgrounds show inverse, intensity bold.
        if ((cell.attr & 0x70) != 0) a |= A_REVERSE;
        if (c.bright) a |= A_BOLD;
    }
    if (c.blink) a |= A_BLINK;
    wchar_t text[2] = {static_cast<wchar_t>(kCp437[cell.ch]), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, a, pair, nullptr);
    mvadd_wch(row, col, &cc);
}

void TerminalVideo::draw_too_small(int lines, int cols) {
    erase();
    const std::string lines_text[] = {
        "KORVEX needs a terminal of at least 80 x 25 characters.",
        "This one has " + std::to_string(cols) + " x " + std::to_string(lines) + ".",
        "Please make the window larger.",
    };
    for (int i = 0; i < 3; ++i) mvaddnstr(i, 0, lines_text[i].c_str(), cols);
    curs_set(0);
    refresh();
}

void TerminalVideo::draw_all() {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) draw_cell(r, c, read_cell(r, c));
    shown_ = cells();
}

void TerminalVideo::present() {
    // Stamped even when nothing gets drawn, so present_soon limits the checks as well as the
    // drawing.
    last_present_ = std::chrono::steady_clock::now();
    if (TerminalSession::take_resize()) {
        winsize ws{};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row && ws.ws_col)
            resizeterm(ws.ws_row, ws.ws_col);
        full_redraw_ = true;
        shown_writes_ = ~0ull;
        clear();
    }
    if (LINES < kRows || COLS < kCols) {
        // Drawn on entering the small state and when a redraw is due, not on every call.
        if (!too_small_ || full_redraw_) draw_too_small(LINES, COLS);
        too_small_ = true;
        full_redraw_ = false;
        return;
    }
    if (too_small_) {
        too_small_ = false;
        full_redraw_ = true;
        erase();
    }
    int visibility = cursor_hidden() ? 0 : (cursor_is_block() ? 2 : 1);
    bool cursor_same = cursor_row() == shown_cursor_row_ && cursor_col() == shown_cursor_col_ &&
                       visibility == shown_visibility_;
    // The write counter spares comparing all cells when nothing was written since the last call.
    if (!full_redraw_ && cell_writes() == shown_writes_ && cursor_same) return;
    // Matches no real visibility, so the cursor is set again below; the size notice may have
    // hidden it.
    if (full_redraw_) shown_visibility_ = -1;
    if (full_redraw_) {
        draw_all();
        full_redraw_ = false;
    } else if (cell_writes() != shown_writes_) {
        const auto& now = cells();
        for (int i = 0; i < kRows * kCols; ++i) {
            if (now[i] == shown_[i]) continue;
            draw_cell(i / kCols, i % kCols, now[i]);
            shown_[i] = now[i];
        }
    }
    shown_writes_ = cell_writes();
    if (visibility != shown_visibility_) {
        // A terminal without the block shape falls back to the normal cursor.
        if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
        // Keeps the visibility asked for, not the fallback, so a terminal without the block shape
        // is not tried again on every call.
        shown_visibility_ = visibility;
    }
    shown_cursor_row_ = cursor_row();
    shown_cursor_col_ = cursor_col();
    // Drawing cells moves the curses cursor, so it is placed after them and just before the
    // refresh.
    if (visibility)
        move(cursor_row(), cursor_col());
    else
        move(kRows - 1, kCols - 1);
    refresh();
}

void TerminalVideo::present_soon() {
    if (std::chrono::steady_clock::now() - last_present_ >= kPresentInterval) present();
}

void TerminalVideo::bell() {
    ::beep();
}

void TerminalVideo::leave() {
    if (!session_) return;
    // Restoring clears the screen, so the text has to be printed after it. With session_ now
    // empty, a second call returns at once.
    session_.reset();
    // The rows down to the last text or the cursor, whichever is lower.
    int last = cursor_hidden() ? -1 : cursor_row() - 1;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (read_cell(r, c).ch != ' ' && read_cell(r, c).ch != 0) last = std::max(last, r);
    std::string out;
    for (int r = 0; r <= last && r < kRows; ++r) {
        std::string row;
        for (int c = 0; c < kCols; ++c) append_utf8(row, kCp437[read_cell(r, c).ch]);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out += row + "\n";
    }
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace korvex::platform
