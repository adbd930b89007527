// The text of the 80 x 25 screen as UTF-8 lines, as dumps and captures show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "platform/video.h"

namespace korvex::platform {

using ScreenCells = std::array<Cell, kRows * kCols>;

inline std::string screen_row_utf8(const ScreenCells& cells, int row) {
    std::string line;
    for (int c = 0; c < kCols; ++c) append_utf8(line, kCp437[cells[row * kCols + c].ch]);
    return line;
}

// 25 lines, each ended by a newline.
inline std::string screen_text_utf8(const ScreenCells& cells) {
    std::string text;
    for (int r = 0; r < kRows; ++r) text += screen_row_utf8(cells, r) + "\n";
    return text;
}

// A dump as it goes to the dump file: the screen, then 80 "=".
inline std::string dump_text(const ScreenCells& cells) {
    return screen_text_utf8(cells) + std::string(kCols, '=') + "\n";
}

// The line of "dump cursor": "cursor ROW COL SHAPE beeps N", rows and columns
// from 0, the shape underline, block or hidden (row 25 or column 80), N the
// beeps since the dump before.
inline std::string cursor_line(const TextVideo& video, std::uint64_t beeps) {
    const char* shape = video.cursor_hidden()     ? "hidden"
                        : video.cursor_is_block() ? "block"
                                                  : "underline";
    return "cursor " + std::to_string(video.cursor_row()) + " " +
           std::to_string(video.cursor_col()) + " " + shape + " beeps " + std::to_string(beeps);
}

// The attribute bytes of the screen: 25 lines of 80 upper-case hex pairs.
inline std::string attribute_lines(const ScreenCells& cells) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const std::uint8_t a = cells[r * kCols + c].attr;
            text += kHex[a >> 4];
            text += kHex[a & 0x0F];
        }
        text += "\n";
    }
    return text;
}

}  // namespace korvex::platform
