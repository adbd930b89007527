// Main-menu commands whose subsystems are not in the program yet. Each leaves
// the data screen and the main-menu line as they stand and returns 0, so the
// main menu comes back as after a command that found nothing to do.
#pragma once

#include "state/program_state.h"

namespace korvex::pending {

u8 disk_command(Context& cx);
u8 link_command(Context& cx);
u8 mode_command(Context& cx);

}  // namespace korvex::pending
