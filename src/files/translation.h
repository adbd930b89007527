// Translation of a data file into a dBase III table or a text report.
#pragma once

#include "state/program_state.h"

namespace korvex {

// The disk menu's Translate item; leaves status 0 or 0xFF.
u8 translate_data_file(Context& cx);

}  // namespace korvex
