// The text of the 80 x 25 screen as UTF-8 lines, as dumps and captures show it.
#pragma once

#include <array>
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

}  // namespace korvex::platform
