// The 160-baud frame receivers: every bit cell begins with a rising edge, and
// the bit is 1 when the line is still high a fixed delay after it, timed on
// interval-timer channel 2. The framing itself is link/framing160.h.
#pragma once

#include "link/framing160.h"
#include "state/program_state.h"

namespace korvex {

// Reads of the status register an edge wait gives up after.
inline constexpr u32 kEdgeTimeoutReads = 2u * 65536u;
// A level counts once this many reads in a row show it (about 40 us on the
// ISA bus): spikes of the line shorter than that make no edge.
inline constexpr u32 kSteadyReads = 40;
// The bit is the majority of three reads this far apart (about 32 us), so a
// spike at the sample point cannot change it.
inline constexpr u32 kSampleSpacingReads = 32;
// The Fast-rate one-shot: a call within 43.0 ms of the last frame's end
// resynchronises inside the running sync.
inline constexpr u32 kFastOneshotCounts = 51307;

struct Receiver160 {
    u8 input_mask;  // status bit 4 (link type 1) or 7 (link type 2)
    bool inverted;  // status bit 7: the port inverts the line
    FrameRate rate;
    bool timer_running;  // variants 5 and 8: the pattern generator's tick stays on
};

// One frame into current_frame with the bound driver set; 0 or 0xFF.
u8 receive_frame_160(Context& cx, const Receiver160& rx);

// The bound forms of frame_receiver.
u8 receive_normal_select(Context& cx);
u8 receive_normal_busy(Context& cx);
u8 receive_fast_select(Context& cx);
u8 receive_fast_busy(Context& cx);
u8 receive_normal_select_ticking(Context& cx);
u8 receive_normal_busy_ticking(Context& cx);

}  // namespace korvex
