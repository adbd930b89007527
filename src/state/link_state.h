// Fields of ProgramState: Link loop, capture store, line drivers, ECM modes, DERM, code erase,
// 8192-baud message sets.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct Context;
struct Line8192Ops;
struct LineDriverSet;

// rx_sync_state values.
inline constexpr u8 kSyncSearching = 0x00;
inline constexpr u8 kSyncInFrame = 0xFF;
inline constexpr u8 kSyncInFrameQuick = 0x01;  // inside a frame after a quick resynchronisation
inline constexpr u8 kSyncQuickArmed = 0x02;

struct LinkState {
    // Link loop and capture store.
    u8 link_active = 0;        // 1 while the link loop runs
    u8 capturing = 0;          // 0 before the trigger, 1 after it
    u8 capture_state = 0;      // 0 ring not wrapped, 1 wrapped, 2 record full
    u8 display_countdown = 0;  // good frames left until the next show-and-store
    u16 browse_pos = 16;       // record slot of the next recorded frame, or the browsed slot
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

    // Line drivers, bound at every link start.
    u16 data_port = 0x378;  // parallel port registers of vehicle_port
    u16 status_port = 0x379;
    u16 control_port = 0x37A;
    const LineDriverSet* line_set = nullptr;  // latched or direct set
    const Line8192Ops* line8192 = nullptr;    // that set's 8192-baud primitives
    u8 (*frame_receiver)(Context& cx) = nullptr;
    u8 rx_sync_state = kSyncSearching;
    u16 rx_byte_count = 0;  // bytes stored so far by a Fast-rate receiver
    u8 oneshot_fired = 0;   // Fast: the 43 ms one-shot expired; Normal: ticks held back

    // ECM modes and their pattern generators on the timer tick.
    u16 mode_pattern = 0;           // rotating pattern of the 32 Hz generator
    u8 pulse_step = 0;              // position of the 22 Hz generator in its 11 ticks
    u8 generator_running = 0;       // channel 0 is reprogrammed and the tick hook installed
    u16 pattern_data_port = 0x378;  // the data register the generators write
    u32 tick_counts_carry = 0;      // channel-0 counts not yet passed on as BIOS ticks
};

}  // namespace korvex
