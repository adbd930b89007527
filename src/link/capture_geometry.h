// Capture geometry: how the capture memory divides into frame slots of the
// current frame length, and the remote-button ports of the trigger source.
#pragma once

#include "state/program_state.h"

namespace korvex {

// Recomputes frame_capacity, caps record_length and prestore_length, places the
// trigger slot and the record end and resets browse_pos (kept while a command runs).
void compute_capture_geometry(Context& cx);
// Remote-button ports from trigger_source: 2 serial port 1, 3 serial port 2.
void set_remote_ports(Context& cx);

}  // namespace korvex
