// The formatter contract: every conversion routine takes the raw value (for a
// bit field the bit's new value, 0 or 1), the previous bit (0 outside the live
// screen) and the position of its byte in current_frame, so that 16-bit values
// and range flags can read neighbouring bytes. It writes through emit_text and
// sets last_value.
#pragma once

#include "state/program_state.h"

namespace korvex {

using Formatter = void (*)(Context& cx, u8 raw, u8 previous, u16 pos);

}  // namespace korvex
