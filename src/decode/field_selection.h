// Choosing a field of the data screen with the highlight bar, and the Info
// command that describes the chosen field.
#pragma once

#include "state/program_state.h"

namespace korvex {

// Keys select_field ends with.
inline constexpr u8 kSelectEsc = 0x01;
inline constexpr u8 kSelectF1 = 0x3B;
inline constexpr u8 kSelectEnter = 0x1C;

// The selection bar over the data screen. Unless continuing it starts at the
// first slot of the page; slot holds the selection. Returns Esc, F1 or Enter;
// F1 leaves the bar on the screen.
u8 select_field(Context& cx, bool continuing, u8& slot);

// PgUp / PgDn inside the selection: switches the page and redraws, or beeps.
void show_page(Context& cx, u8 page, u8 slot);

// Main-menu Info: the description of a chosen field. Returns 0.
u8 info_command(Context& cx);

}  // namespace korvex
