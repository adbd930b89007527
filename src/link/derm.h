// The air-bag module (DERM): the link-target choice and its code mode.
#pragma once

#include "state/program_state.h"

namespace korvex {

// At a link start: returns 0 at once for systems without an air-bag module;
// choosing the module runs its whole code mode and returns non-zero.
u8 choose_link_target(Context& cx);

// The DERM codes menu's handlers; all leave status 0 but derm_exit (0xFF).
void derm_read(Context& cx);
void derm_clear(Context& cx);
void derm_view_menu(Context& cx);
void derm_exit(Context& cx);

// derm_code_bytes into the current and history lists (at most 25 each).
void decode_derm_codes(Context& cx);
// Decodes and draws the code area, rows 3 to 21, in the view of derm_view.
void show_derm_codes(Context& cx);

}  // namespace korvex
