// The main menu's Print command and what every print shares: the printer's
// device name, the parallel ports made ready, and the interruption menu that
// Esc brings up while printing.
#pragma once

#include "state/program_state.h"

namespace korvex {

// The main menu's Print: "PRINT:  Exit  Go"; Go prints the report of the
// frame on screen and shows the menu again. Returns 0 on Exit.
u8 print_report_menu(Context& cx);

// Puts the device of printer_port into current_filename: LPT1 to LPT3 for
// ports 0 to 2, COM1 and COM2 for ports 3 and 4.
void printer_device_name(Context& cx);

// For a printer on a parallel port: strobe and auto-feed off, initialise
// released and select-in on at all three ports.
void prepare_printer_ports(Context& cx);

// A key read without waiting while printing: Esc runs the print interruption.
// Returns 0 to go on, 0xFF when the user chose Abort (also left in status).
u8 poll_print_keys(Context& cx);

// "PRINT INTERRUPT:  Abort  Resume", drawn on the screen whatever quiet says;
// rows 22 to 24 and quiet are put back afterwards. 0 = Resume, 0xFF = Abort.
u8 print_interruption(Context& cx);

}  // namespace korvex
