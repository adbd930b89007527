// The 8192-baud polling dialogues: one frame of the system's message set.
#pragma once

#include "state/program_state.h"

namespace korvex {

// The frame receiver of link types 3 to 5: runs the dialogue of message_set
// and leaves the frame's data at current_frame[0]. 0 or 0xFF.
u8 poll_frame(Context& cx);

}  // namespace korvex
