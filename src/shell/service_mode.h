// The service mode: VIN entry, model selection, definition loading and the
// main menu of a session with one vehicle.
#pragma once

#include "state/program_state.h"

namespace korvex {

// Runs until the user leaves the service mode; returns its StatusCode.
u8 run_service_mode(Context& cx);

}  // namespace korvex
