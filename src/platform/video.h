// Text video of the PC: 80 x 25 cells of code page 437 character and attribute.
// The buffer lives here; backends only present it.
#pragma once

#include <array>
#include <cstdint>

namespace korvex::platform {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

class TextVideo {
  public:
    virtual ~TextVideo() = default;

    // BIOS video mode: 3 = colour text, 7 = monochrome text.
    virtual void set_mode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }

    void write_cell(int row, int col, std::uint8_t ch, std::uint8_t attr) {
        if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
        Cell& c = cells_[row * kCols + col];
        c.ch = ch;
        c.attr = attr;
        ++cell_writes_;
    }
    Cell read_cell(int row, int col) const {
        if (row < 0 || row >= kRows || col < 0 || col >= kCols) return Cell{};
        return cells_[row * kCols + col];
    }
    void fill(int row0, int col0, int row1, int col1, std::uint8_t attr) {
        for (int r = row0; r <= row1; ++r)
            for (int c = col0; c <= col1; ++c) write_cell(r, c, ' ', attr);
    }

    // Row 25 or column 80 hides the cursor, as on the PC.
    void set_cursor(int row, int col) { cursor_row_ = row, cursor_col_ = col; }
    int cursor_row() const { return cursor_row_; }
    int cursor_col() const { return cursor_col_; }
    bool cursor_hidden() const { return cursor_row_ >= kRows || cursor_col_ >= kCols; }

    // Scan lines of the cursor shape; a block starts at line 0.
    void set_cursor_shape(int start, int end) { shape_start_ = start, shape_end_ = end; }
    bool cursor_is_block() const { return shape_start_ == 0; }

    void set_border(std::uint8_t colour) { border_ = colour & 0x0F; }
    std::uint8_t border() const { return border_; }

    // Counts every cell write, so tests can tell whether a redraw touched a cell.
    std::uint64_t cell_writes() const { return cell_writes_; }

    // Shows the buffer; the terminal draws it, the headless backend does nothing.
    virtual void present() {}

    const std::array<Cell, kRows * kCols>& cells() const { return cells_; }

  private:
    std::array<Cell, kRows * kCols> cells_{};
    int mode_ = 3;
    int cursor_row_ = 0, cursor_col_ = 0;
    int shape_start_ = 6, shape_end_ = 7;
    std::uint8_t border_ = 0;
    std::uint64_t cell_writes_ = 0;
};

}  // namespace korvex::platform
