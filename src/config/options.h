// User options: the GMOPTN.DAT file in GM_TOOLS, their application to the
// program state and the Options screen with its dialogs.
#pragma once

#include "state/program_state.h"

namespace korvex {

inline constexpr int kOptionsFileSize = 22;
inline constexpr const char* kOptionsFileName = "GMOPTN.DAT";

// Reads GMOPTN.DAT from GM_TOOLS into io_block and checks it; failures are reported.
bool read_options_file(Context& cx);
// Copies the option bytes of io_block into the program state.
void apply_options(Context& cx);
// At start-up: read the file and, when it is sound, apply it.
void load_options(Context& cx);
// At exit: put the options into io_block and write GMOPTN.DAT (errors reported).
void write_options_file(Context& cx);
// The main-menu Options handler; returns 0.
u8 options_command(Context& cx);

}  // namespace korvex
