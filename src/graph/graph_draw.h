// The graph picture: the table geometry of one, two or three panels on the
// CGA or EGA screen, lines in their styles, text in the adapter's cells, and
// the drawing of frame, grid, frame numbers, traces, cursor and status line.
#pragma once

#include <array>

#include "state/program_state.h"

namespace korvex {

inline constexpr int kPlotLeft = 107;
inline constexpr int kPlotRight = 635;
inline constexpr int kBorderLeft = 99;
inline constexpr int kGridStep = 16;
inline constexpr int kGridLines = 34;
inline constexpr int kCursorLimit = 363;  // the cursor starts at most here

// Colour numbers of the graph.
namespace graph_colour {
inline constexpr u8 kLines = 1;
inline constexpr u8 kTrace = 2;
inline constexpr u8 kLabel = 3;
inline constexpr u8 kNumber = 4;
inline constexpr u8 kFrameNumber = 5;
inline constexpr u8 kCursor = 6;
}  // namespace graph_colour

enum class LineStyle : u8 { kSolid, kDotted, kXor };

struct GraphLayout {
    std::array<int, 6> borders;  // y of the border lines, two per panel
    std::array<int, 3> bases;    // y of each panel's bottom
    int panel_height;
    std::array<int, 3> name_rows, cursor_rows, max_rows, min_rows;
    int grid_top, grid_bottom, tick_top, tick_bottom, cursor_top, cursor_bottom, clear_top;
};

// The layout of count panels (1 to 3) on the adapter (1 CGA, 2 EGA).
const GraphLayout& graph_layout(u8 adapter, u8 count);

void draw_line(Context& cx, int x1, int y1, int x2, int y2, u8 colour, LineStyle style);
// Text at a character cell in a colour; '$' or NUL ends it.
void graph_text(Context& cx, int row, int col, const char* text, u8 colour);

// The whole picture: first time with names, range search and labels.
void draw_graph(Context& cx, bool first_time);
// Shows or removes the cursor line (exclusive-or).
void toggle_cursor(Context& cx);
void show_cursor_values(Context& cx);
void draw_status_line(Context& cx);
// The colour scheme's EGA palette registers or CGA foreground.
void apply_colour_scheme(Context& cx);

}  // namespace korvex
