// Stepping through the captured frames from the main menu (Up and Down).
#pragma once

#include "state/program_state.h"

namespace korvex {

// Move the browsed frame one newer / one older, copy it into current_frame and
// redraw; beep where it cannot move.
void step_newer(Context& cx);
void step_older(Context& cx);

}  // namespace korvex
