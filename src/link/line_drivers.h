// The line-driver binding of a link: the port set of vehicle_port, the driver
// set (latched, or direct with switch /F) as rows of data, and the frame
// receiver chosen by link type, mode variant and update rate.
#pragma once

#include "state/program_state.h"

namespace korvex {

// How one driver set times and reads the line. The two rows differ where a
// PC's timer or interrupt controller may not support the latched way.
struct LineDriverSet {
    const char* name;
    bool latched_count;    // counter-latch command before each read of channel 2
    u8 sample_mode;        // channel 2: mode 1 pulsed, or mode 2 with the gate held on
    u16 normal_counts;     // sample delay after the rising edge, Normal rate
    u16 fast_counts;       // the same, Fast rate
    bool hold_back_ticks;  // ticks held off during a frame are added to the BIOS clock
    bool serial_marker;    // Normal rate on status bit 7: DTR of COM1 high around each sample
    const Line8192Ops* line8192;
};

extern const LineDriverSet kLatchedSet;
extern const LineDriverSet kDirectSet;
// Indexed by switch_f.
extern const LineDriverSet* const kLineDriverSets[2];

// Port set, driver set, 8192-baud primitives and frame_receiver for this link.
void bind_line_drivers(Context& cx);

// The receiver bind_line_drivers chooses for these settings (nullptr: none fits).
using FrameReceiver = u8 (*)(Context& cx);
FrameReceiver choose_frame_receiver(u8 link_type, u8 mode_variant, u8 update_rate);

}  // namespace korvex
