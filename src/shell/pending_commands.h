// Main-menu commands whose subsystems are not in the program yet. Each leaves
// the data screen and the main-menu line as they stand and returns 0, so the
// main menu comes back as after a command that found nothing to do.
#pragma once

#include "state/program_state.h"

namespace korvex::pending {

// Start-menu item 1: the information viewer, as when KVXINFO.TXT cannot be
// opened: "CANNOT FIND KVXINFO.TXT", then back to the start menu (0xFF).
u8 show_information_file(Context& cx);

u8 disk_command(Context& cx);
u8 graph_command(Context& cx);
u8 print_command(Context& cx);

}  // namespace korvex::pending
