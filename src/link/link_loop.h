// The link loop: the main menu's Link command. It binds the line drivers,
// tests the cable, sets the mode lines, then receives frame after frame,
// shows and stores every n-th good one, watches the capture triggers and ends
// on Esc or a full record.
#pragma once

#include "state/program_state.h"

namespace korvex {

// Always leaves status 0 and returns 0.
u8 run_link(Context& cx);

}  // namespace korvex
