// Printing the graph screen, turned a quarter turn, on an Epson bit-image
// printer or an HP LaserJet (raster graphics), through the standard printer
// handle, with the date and time stamped into the status line first.
#pragma once

#include <string>

#include "state/program_state.h"

namespace korvex {

// F1 on the graph: prints with the printer chosen by graphic_printer and
// rewrites the status line. Returns 0 whatever happened.
u8 print_graph(Context& cx);

// The streams of the picture as it stands: printer_failed stops them.
void print_epson(Context& cx);
void print_laserjet(Context& cx);

// Row 24 from column 57: blanks, today_date at 61 and the time at 73.
void stamp_date_time(Context& cx);
// "9:05am" for 9 h 5 min; 0 h is 12am, 12 h is 12pm.
std::string clock_text(u8 hour, u8 minute);

// 0 to the data registers of the three parallel ports, then 0Ch to their
// control registers.
void reset_parallel_ports(Context& cx);

}  // namespace korvex
