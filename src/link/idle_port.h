// The vehicle interface port at rest.
#pragma once

#include "state/program_state.h"

namespace korvex {

// Parallel port base address of each vehicle_port setting: 0 Lpt1 3BCh, 1 Lpt2
// 378h, any other value Lpt3 278h.
u16 vehicle_port_base(u8 vehicle_port);

// Data register 0, control register 0Fh at the port of the vehicle_port
// setting; the serial modem-control register 0 when the remote trigger uses
// a serial port.
void idle_port_lines(Context& cx);

}  // namespace korvex
