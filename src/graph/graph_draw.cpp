/*
 * Draws the graph of one to three fields pixel by pixel, with the geometry taken from a table
 * chosen by adapter and panel count. A frame's x follows from first_frame and pixels_per_frame in
 * the program state, and a value's y from the range kept in its panel. That range is searched only
 * on the first drawing, so a redraw relies on an earlier first one. The cursor is drawn by
 * exclusive-or, so it must be toggled off at its old place before cursor_x changes.
 * pixels_per_frame must not be zero, as several steps divide by it.
 */
#include "graph/graph_draw.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "decode/field_names.h"
#include "decode/text_output.h"
#include "graph/graph_values.h"

namespace korvex {
namespace {

namespace gc = graph_colour;

// clang-format off
constexpr GraphLayout kEgaLayouts[3] = {
    {{20, 259}, {258}, 237, {9}, {10}, {1}, {18}, 20, 259, 260, 263, 21, 258, 21},
    {{20, 133, 146, 259}, {132, 258}, 111, {5, 14}, {6, 15}, {1, 10}, {9, 18},
     20, 259, 260, 263, 21, 258, 21},
    {{20, 91, 104, 175, 188, 259}, {90, 174, 258}, 69, {3, 9, 15}, {4, 10, 16}, {1, 7, 13},
     {6, 12, 18}, 20, 259, 260, 263, 21, 258, 21},
};
// Indexed by panel count less one. The character rows equal those of the EGA table; only the pixel
// lines differ. Each base lies one line above its bottom border, and base less panel_height is the
// line just below the top border: 147 - 63 = 84 under the border at 83.
constexpr GraphLayout kCgaLayouts[3] = {
    {{11, 148}, {147}, 135, {9}, {10}, {1}, {18}, 11, 148, 149, 150, 12, 147, 8},
    {{11, 76, 83, 148}, {75, 147}, 63, {5, 14}, {6, 15}, {1, 10}, {9, 18},
     11, 148, 149, 150, 12, 147, 8},
    {{11, 52, 59, 100, 107, 148}, {51, 99, 147}, 39, {3, 9, 15}, {4, 10, 16}, {1, 7, 13},
     {6, 12, 18}, 11, 148, 149, 150, 12, 147, 8},
};
// EGA palette registers 0 to 6 of each scheme, and the CGA foreground colour.
constexpr u8 kSchemeRegisters[4][7] = {
    {0x3F, 0x39, 0x3C, 0x39, 0x04, 0x39, 0x39},
    {0x00, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F},
    {0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x01, 0x07, 0x3E, 0x3F, 0x3E, 0x07, 0x3C},
};
constexpr u8 kSchemeCgaForeground[4] = {15, 11, 14, 10};
// clang-format on

constexpr const char* kStatusLine =
    "Frames/Div:      Frames/Scrn:       Record Len:          \"F1\"=Print   \"Esc\"=Exit";

platform::Graphics& gfx(Context& cx) {
    return cx.pf.graphics;
}

bool is_cga(const Context& cx) {
    return cx.st.adapter_kind == 1;
}

void plot(Context& cx, int x, int y, u8 colour, LineStyle style) {
    if (style == LineStyle::kXor)
        gfx(cx).xor_pixel(x, y, colour);
    else
        gfx(cx).put_pixel(x, y, colour);
}

// Writes one digit per row from row 19 downwards. No minus sign is drawn; the colour alone tells a
// negative number, so -12 is a 1 above a 2 in kNumber.
void draw_number_down(Context& cx, int col, i32 value) {
    const auto digits = format_decimal32(static_cast<u32>(std::abs(value)));
    const u8 colour = value < 0 ? gc::kNumber : gc::kFrameNumber;
    for (int i = 0; digits[i] != '\0'; ++i) {
        const char one[2] = {digits[i], '\0'};
        graph_text(cx, 19 + i, col, one, colour);
    }
}

// n must not be below first_frame, since the difference is unsigned. With first_frame 2 and 4
// pixels per frame, frame 10 is at 107 + 32 = 139.
int x_of(const ProgramState& st, u32 n) {
    return kPlotLeft + static_cast<int>((n - st.first_frame) * st.pixels_per_frame);
}

// Scale is the value step per pixel times 10000: at scale 25000 a value 100 above the minimum lies
// 1000000 / 25000 = 40 lines above base. The product is taken in 64 bits because it can exceed 32.
// A scale of zero or less gives a flat line on base instead of a division by zero.
int y_of(const GraphPanel& p, int base, i32 value) {
    if (value == p.min_value || p.scale <= 0) return base;
    const std::int64_t offset = (static_cast<std::int64_t>(value) - p.min_value) * 10000 / p.scale;
    return base - static_cast<int>(offset);
}

void draw_frame_and_grid(Context& cx, const GraphLayout& g) {
    // Clears down to the line above text row 24, so the status line survives. Starting at x = 96
    // spares the twelve columns of names and values at the left, which a redraw does not write
    // again.
    const int rows_bottom = 24 * gfx(cx).cell_height() - 1;
    for (int y = g.clear_top; y <= rows_bottom; ++y)
        for (int x = 96; x < platform::kGraphicsWidth; ++x) gfx(cx).put_pixel(x, y, 0);
    const int borders = 2 * cx.st.graph_field_count;
    for (int i = 0; i < borders; ++i)
        draw_line(cx, kBorderLeft, g.borders[i], kPlotRight, g.borders[i], gc::kLines,
                  LineStyle::kSolid);
    // The last line, k = 33, falls on 107 + 528 = 635, which is kPlotRight.
    for (int k = 0; k < kGridLines; ++k) {
        const int x = kPlotLeft + kGridStep * k;
        draw_line(cx, x, g.grid_top, x, g.grid_bottom, gc::kLines, LineStyle::kDotted);
        draw_line(cx, x, g.tick_top, x, g.tick_bottom, gc::kLines, LineStyle::kSolid);
    }
}

void draw_frame_numbers(Context& cx) {
    const auto& st = cx.st;
    // Frames between two grid lines. At 4 pixels per frame, with first_frame 0 and prestore_length
    // 10, the numbers run -10, -6, -2, 2. Two character columns are 16 pixels, so the numbers keep
    // pace with the grid.
    const i32 step = 16 / st.pixels_per_frame;
    for (int k = 0; k < kGridLines; ++k)
        draw_number_down(cx, 13 + 2 * k,
                         static_cast<i32>(st.first_frame) - st.prestore_length + k * step);
}

void draw_names_and_labels(Context& cx, const GraphLayout& g) {
    auto& st = cx.st;
    for (int i = 0; i < st.graph_field_count; ++i) {
        GraphPanel& p = st.graph_panels[i];
        const std::string name(field_short_name(p.name_index));
        graph_text(cx, g.name_rows[i], 0, name.c_str(), gc::kLabel);
        // Must come before the values are fetched, as max_frame and min_frame are the result of
        // the search. The panel keeps the range for draw_traces.
        search_range(cx, p, g.panel_height);
        ValueText text{};
        field_value(cx, p, p.max_frame, &text);
        const int max_len = static_cast<int>(std::char_traits<char>::length(text.data()));
        // Right-aligns the text to end before column 12; a longer text starts at column 0.
        graph_text(cx, g.max_rows[i], std::max(0, 12 - max_len), text.data(), gc::kLabel);
        field_value(cx, p, p.min_frame, &text);
        const int min_len = static_cast<int>(std::char_traits<char>::length(text.data()));
        graph_text(cx, g.min_rows[i], std::max(0, 12 - min_len), text.data(), gc::kLabel);
    }
}

// Draws the traces; returns the x of the last point drawn.
int draw_traces(Context& cx, const GraphLayout& g) {
    auto& st = cx.st;
    // Stays at the left edge when no frame is drawn, which still gives the cursor a valid place.
    int last_x = kPlotLeft;
    for (int i = 0; i < st.graph_field_count; ++i) {
        const GraphPanel& p = st.graph_panels[i];
        int px = 0, py = 0;
        bool first = true;
        for (u32 n = st.first_frame; n < st.record_length; ++n) {
            const int x = x_of(st, n);
            if (x > kPlotRight) break;
            const int y = y_of(p, g.bases[i], field_value(cx, p, static_cast<u16>(n), nullptr));
            // The first point has no predecessor to join, so it is set alone.
            if (first)
                plot(cx, x, y, gc::kTrace, LineStyle::kSolid);
            else
                draw_line(cx, px, py, x, y, gc::kTrace, LineStyle::kSolid);
            first = false;
            px = x, py = y;
            last_x = x;
        }
    }
    return last_x;
}

}  // namespace

// A count of 0 gets the layout of one panel and a count above 3 that of three. Adapters other than
// 1 get the EGA table.
const GraphLayout& graph_layout(u8 adapter, u8 count) {
    const int i = std::clamp<int>(count, 1, 3) - 1;
    return adapter == 1 ? kCgaLayouts[i] : kEgaLayouts[i];
}

void draw_line(Context& cx, int x1, int y1, int x2, int y2, u8 colour, LineStyle style) {
    // Mode 6 draws every line in the foreground colour.
    if (is_cga(cx)) colour = 1;
    // Bresenham's line with dy kept negative, so one error term serves all directions. Both ends
    // are drawn, and each point only once, which the exclusive-or style needs. From 0,0 to 4,2 it
    // sets 0,0, 1,1, 2,1, 3,2 and 4,2.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (int i = 0;; ++i) {
        if (style != LineStyle::kDotted || i % 4 == 0) plot(cx, x1, y1, colour, style);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
}

void graph_text(Context& cx, int row, int col, const char* text, u8 colour) {
    for (int i = 0; text[i] != '\0' && text[i] != '$' && col + i < 80; ++i)
        gfx(cx).write_char(row, col + i, static_cast<u8>(text[i]), colour);
}

void draw_graph(Context& cx, bool first_time) {
    auto& st = cx.st;
    const GraphLayout& g = graph_layout(st.adapter_kind, st.graph_field_count);
    draw_frame_and_grid(cx, g);
    draw_frame_numbers(cx);
    if (first_time) {
        graph_text(cx, 0, 31, "KORVEX", gc::kLabel);
        graph_text(cx, 0, 38, "Plotrex (tm)", gc::kNumber);
        draw_names_and_labels(cx, g);
    }
    const int last_x = draw_traces(cx, g);
    // Puts the cursor at 363 or, in a shorter trace, on its last point. At 4 pixels per frame 363
    // is 64 frames after first_frame.
    st.cursor_x = static_cast<u16>(std::min(last_x, kCursorLimit));
    st.cursor_frame =
        static_cast<u16>((st.cursor_x - kPlotLeft) / st.pixels_per_frame + st.first_frame);
    // The clearing above has wiped the old cursor line, so a single toggle shows the new one.
    toggle_cursor(cx);
    show_cursor_values(cx);
    gfx(cx).present();
}

void toggle_cursor(Context& cx) {
    const GraphLayout& g = graph_layout(cx.st.adapter_kind, cx.st.graph_field_count);
    draw_line(cx, cx.st.cursor_x, g.cursor_top, cx.st.cursor_x, g.cursor_bottom, gc::kCursor,
              LineStyle::kXor);
}

void show_cursor_values(Context& cx) {
    auto& st = cx.st;
    const GraphLayout& g = graph_layout(st.adapter_kind, st.graph_field_count);
    for (int i = 0; i < st.graph_field_count; ++i) {
        // Blanks the cells first, so a shorter value leaves no digits of a longer one behind.
        graph_text(cx, g.cursor_rows[i], 0, "     ", gc::kNumber);
        ValueText text{};
        field_value(cx, st.graph_panels[i], st.cursor_frame, &text);
        graph_text(cx, g.cursor_rows[i], 0, text.data(), gc::kNumber);
    }
    gfx(cx).present();
}

void draw_status_line(Context& cx) {
    const auto& st = cx.st;
    graph_text(cx, 24, 0, kStatusLine, gc::kLabel);
    const u16 per_div = static_cast<u16>(16 / st.pixels_per_frame);
    graph_text(cx, 24, 12, per_div >= 10 ? "16" : std::string{char('0' + per_div), ' '}.c_str(),
               gc::kNumber);
    // The 33 divisions have one frame more than steps: 4 frames per division give 133.
    graph_text(cx, 24, 30, format_decimal32(33u * per_div + 1).data(), gc::kNumber);
    graph_text(cx, 24, 48, format_decimal32(st.record_length).data(), gc::kNumber);
    gfx(cx).present();
}

void apply_colour_scheme(Context& cx) {
    // The mask keeps the index inside the four schemes whatever the state holds.
    const u8 scheme = cx.st.colour_scheme & 3;
    if (is_cga(cx)) {
        gfx(cx).set_cga_foreground(kSchemeCgaForeground[scheme]);
    } else {
        for (int r = 0; r < 7; ++r) gfx(cx).set_palette_register(r, kSchemeRegisters[scheme][r]);
        // Register 0 is also the border.
        gfx(cx).set_palette_register(16, kSchemeRegisters[scheme][0]);
    }
    gfx(cx).present();
}

}  // namespace korvex
