// Fields of ProgramState: Frame buffers, conversion state, data screen and trouble codes.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

// A pair partner that no complete drawing has recorded yet.
inline constexpr u16 kNoPartner = 0xFFFF;

struct DecodeState {
    // Conversion state.
    u8 metric_units = 0;  // 0 English, 1 Metric units
    u8 units_drawn = 0;   // 1: the unit texts stand on the screen, write the value only
    u8 value_only = 0;    // 1: compute last_value, produce the digits "0"
    u16 last_value = 0;   // the number of the last converted field, unsigned, no point
    // Sign character, then up to 7 characters of digits with their point, then '$'.
    std::array<char, 9> value_text{};

    // Shared-slot bit pairs: the first field's frame byte, recorded on complete drawings.
    u16 pair_a_partner = kNoPartner;
    u8 pair_a_second_shown = 0;
    u16 pair_b_partner = kNoPartner;
    u8 pair_b_crank_shown = 0;

    // The last received byte of each half of the PROM identification number.
    u8 prom_id_low = 0;
    u8 prom_id_high = 0;
};

}  // namespace korvex
