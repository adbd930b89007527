// The text screen on a terminal through ncursesw: CP437 characters as Unicode,
// PC colours, intensity and blink, the cursor's place and shape. A terminal
// smaller than 80 x 25 shows a message until it is made larger.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/terminal/terminal_session.h"
#include "platform/video.h"

namespace korvex::platform {

class TerminalVideo : public TextVideo {
  public:
    TerminalVideo();
    ~TerminalVideo() override;

    // Draws what changed since the last time.
    void present() override;
    // Colour and monochrome modes show attributes differently: redraw all.
    void set_mode(int mode) override {
        TextVideo::set_mode(mode);
        full_redraw_ = true;
    }
    // As present(), but at most every few milliseconds: for key tests that a
    // program may run in a tight loop.
    void present_soon();
    // The terminal bell, for the PC speaker.
    void bell();
    // Ends the session and leaves the last screen's text in the terminal, as
    // a DOS program leaves its screen behind.
    void leave();

  private:
    void draw_all();
    void draw_cell(int row, int col, const Cell& c);
    void draw_too_small(int lines, int cols);
    int colour_pair(std::uint8_t attr) const;

    std::unique_ptr<TerminalSession> session_;
    std::array<Cell, kRows * kCols> shown_{};
    bool full_redraw_ = true;
    bool too_small_ = false;
    std::uint64_t shown_writes_ = ~0ull;
    int shown_cursor_row_ = -1, shown_cursor_col_ = -1;
    int shown_visibility_ = -1;
    int colours_ = 0;  // 0 none, 8 or 16
    std::chrono::steady_clock::time_point last_present_{};
};

}  // namespace korvex::platform
