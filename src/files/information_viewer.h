// The information viewer: KVXINFO.TXT from the current directory, one screen
// at a time (rows 0 to 23), with line and page steps, and printed whole on F1.
// The text is plain: a CR ends a line, an LF is ignored, a TAB advances to the
// next multiple of 8 columns, 1Ah ends what is shown.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "state/program_state.h"

namespace korvex {

inline constexpr int kViewRows = 24;
inline constexpr int kViewCols = 80;
inline constexpr int kPageLines = 12;  // lines one PgUp or PgDn moves at most

// The text and where the view stands in it.
struct InfoView {
    std::vector<u8> text;            // the file's bytes, all of them (they are printed)
    std::size_t end = 0;             // the first 1Ah, or the size: nothing from here is shown
    std::size_t view_top = 0;        // first character of row 0
    std::size_t view_next_line = 0;  // first character of row 1
    std::size_t view_end = 0;        // just after the last character shown
};

using ViewRows = std::array<std::array<u8, kViewCols>, kViewRows>;

// Sets the text and finds its end; the view goes to the top.
void set_view_text(InfoView& v, std::vector<u8> bytes);
// The 24 rows from view_top; records view_next_line and view_end.
ViewRows lay_out_view(InfoView& v);

// The moves of the keys; each expects lay_out_view to have run for the
// present view_top, and leaves view_top where the next layout starts.
void view_line_up(InfoView& v);
void view_line_down(InfoView& v);
void view_page_up(InfoView& v);
void view_page_down(InfoView& v);

// Draws rows 0 to 23 from view_top in light grey on black.
void render_view(Context& cx, InfoView& v);

// F1: "PRINT:  Exit  Go"; Go sends the whole file to the printer, byte for byte.
void print_information_file(Context& cx, InfoView& v);

// The start menu's information item. Returns 0xFF: the start menu clears the
// screen and comes back.
u8 show_information_file(Context& cx);

}  // namespace korvex
