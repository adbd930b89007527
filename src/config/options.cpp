#include "config/options.h"

namespace korvex {

bool read_options_file(Context&) { return false; }
void apply_options(Context&) {}
void load_options(Context&) {}
void write_options_file(Context&) {}
u8 options_command(Context&) { return 0; }

}  // namespace korvex
