// Erasing the ECM's trouble codes: the trouble-code command's Erase item.
#pragma once

#include "state/program_state.h"

namespace korvex {

// The erase screen and its attempts; leaves status 0 or 0xFF.
u8 erase_codes(Context& cx);

}  // namespace korvex
