// Fields of ProgramState: User options (GMOPTN.DAT), capture settings and capture geometry.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct OptionsState {
    u8 update_rate = 1;  // 0 Fast, 1 Normal; not stored, every run starts Normal

    // Capture settings (stored in the options file).
    u8 trigger_source = 0;      // 0 Space Bar, 1 T-Code or Space Bar, 2 Com1:, 3 Com2:
    u16 prestore_length = 16;   // P: frames in the pre-store ring
    u16 record_length = 65535;  // R: frames in one record, ring included
    u8 sample_divisor = 1;      // one good frame in this many is shown and stored
    u8 graphic_printer = 0;     // 0 Epson, otherwise HP LaserJet

    // Capture geometry derived from the settings and the frame length.
    u16 frame_capacity = 0;
    u16 trigger_slot = 16;
    u16 record_end = 65535;
    u16 remote_status_port = 0x3FE;
    u16 remote_control_port = 0x3FC;
};

}  // namespace korvex
