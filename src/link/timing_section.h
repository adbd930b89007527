// Timing sections: every timed line operation (160 and 8192 baud) runs with
// interrupts off, the NMI masked (unless /A) and port 72h bit 5 cleared
// (unless /P), so that nothing delays the busy-waits on the interval timer.
#pragma once

#include "state/program_state.h"

namespace korvex {

void enter_timing_section(Context& cx);
void leave_timing_section(Context& cx);

}  // namespace korvex
