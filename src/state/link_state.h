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

    // Air-bag module codes decoded from derm_code_bytes, and the view of them.
    std::array<u8, 25> derm_current_codes{};
    u8 derm_current_count = 0;
    std::array<u8, 25> derm_history_codes{};
    u8 derm_history_count = 0;
    u8 derm_view = 2;  // 0 current, 1 history, 2 split

    // 8192-baud dialogues: send the clear command instead of polling.
    u8 derm_clear_request = 0;
    u8 erase_request = 0;
    // 1 once a dialogue's key check has read Esc: whoever called the dialogue
    // ends (the link, the erase attempt, the air-bag read) as on an Esc of its own.
    u8 dialogue_esc = 0;
};

}  // namespace korvex
