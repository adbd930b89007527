// Fields of ProgramState: Link loop, capture store, line drivers, ECM modes, DERM, code erase,
// 8192-baud message sets.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct LinkState {
    u8 link_active = 0;   // 1 while the link loop runs
    u16 browse_pos = 16;  // record slot of the next recorded frame, or the browsed slot
    std::array<u8, 30> derm_code_bytes{};  // the air-bag module's code bytes as last read
    // The air-bag module's codes decoded from derm_code_bytes, as numbers of its code texts.
    std::array<u8, 25> derm_current_codes{};
    u8 derm_current_code_count = 0;
    std::array<u8, 25> derm_history_codes{};
    u8 derm_history_code_count = 0;
};

}  // namespace korvex
