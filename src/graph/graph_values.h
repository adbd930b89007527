// Values of the graphed fields: where a record frame lies in the capture
// memory, the field of a panel found once in the frame layout, its value and
// display text in one frame, and the range search over the whole record.
#pragma once

#include <array>

#include "state/program_state.h"

namespace korvex {

// The capture slot of record frame n (0 = the oldest frame of the ring).
u16 record_slot(const ProgramState& st, u16 n);

// Finds the field with the screen slot; false when no graphable field has it
// (trouble-code bytes and the PROM identification are never graphed).
bool find_panel_field(const ProgramState& st, u8 slot, GraphPanel& panel);

// Display text of a value: the sign only when negative, two-state texts
// without their leading blanks; NUL-terminated.
using ValueText = std::array<char, 16>;

// The value of the panel's field in record frame n, through its formatter
// with quiet 3; the display text too when text is given.
i32 field_value(Context& cx, const GraphPanel& panel, u16 n, ValueText* text);

// Maximum (first frame), minimum (last frame) and scale of the panel over
// frames 0 to R-1, with value_only set so that no digits are made; a value
// byte's numbers are read straight from the capture memory.
void search_range(Context& cx, GraphPanel& panel, int panel_height);

}  // namespace korvex
