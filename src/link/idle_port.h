// The vehicle interface port at rest.
#pragma once

#include "state/program_state.h"

namespace korvex {

// Parallel port base address of each vehicle_port setting (Lpt1..Lpt3).
u16 vehicle_port_base(u8 vehicle_port);

// Data register 0, control register 0Fh at the port of the vehicle_port
// setting; the serial modem-control register 0 when the remote trigger uses
// a serial port.
void idle_port_lines(Context& cx);

}  // namespace korvex
