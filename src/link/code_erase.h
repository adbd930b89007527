// Erasing the ECM's trouble codes: the trouble-code command's Erase item.
#pragma once

#include "state/program_state.h"

namespace korvex {

// The erase screen, drawn again after every Go until Exit; status 0.
u8 erase_mode(Context& cx);

// One erase: binds the line drivers, tests the cable and runs the clear
// through the message set's dialogue until it succeeds or Esc. 0 or 0xFF;
// status 61 when the cable is missing (the error already shown), else 0.
u8 erase_codes(Context& cx);

// A double-line box at (col, row) around `inner_rows` rows of `inner_width` blanks.
void draw_double_box(Context& cx, int col, int row, int inner_width, int inner_rows);

}  // namespace korvex
