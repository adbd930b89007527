// The main menu's Graph item: the adapter probe, the choice of up to three
// fields on the data screen, the graph picture and its key loop.
#pragma once

#include "state/program_state.h"

namespace korvex {

// Main-menu Graph: returns 0.
u8 graph_screen(Context& cx);

// Sets adapter_kind: the EGA information call, then the colour CRT
// controller's read-back of 66h.
void detect_graphics_adapter(Context& cx);

// One key of the graph loop; false for Esc, which ends it.
bool graph_key(Context& cx, u8 scan);

}  // namespace korvex
