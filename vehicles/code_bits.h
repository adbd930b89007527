// Trouble codes as bits of a stream's malfunction flag words.
#pragma once

#include <cstdint>

#include "vehicles/engine_model.h"

namespace korvex::vehicles {

struct CodeBit {
    int code;  // GM code number
    int byte;  // offset in the frame
    int bit;
};

template <std::size_t N>
void put_codes(const CodeBit (&table)[N], const std::set<int>& codes, std::uint8_t* frame,
               int byte_shift = 0) {
    for (const auto& cb : table)
        if (codes.count(cb.code))
            frame[cb.byte + byte_shift] |= static_cast<std::uint8_t>(1u << cb.bit);
}

}  // namespace korvex::vehicles
