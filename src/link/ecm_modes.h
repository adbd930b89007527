// ECM modes: the Mode command's menu for each mode variant, the mode lines the
// link puts on the cable, and the 32 Hz and 22 Hz pattern generators that run
// on the timer tick for the whole link.
#pragma once

#include "state/program_state.h"

namespace korvex {

struct ModeItem {
    u8 col;
    u8 len;
    u8 hotkey;     // scan code
    u8 mode_code;  // the ecm_mode the item chooses
    const char* help;
};

struct ModeMenu {
    const char* title;
    u8 item_count;
    ModeItem items[4];
};

// The menu of a mode variant (any value not listed is variant 0's menu).
const ModeMenu& mode_menu(u8 mode_variant);

// Channel-0 counts of the generators' ticks: 32.0 Hz and 22.0 Hz.
inline constexpr u16 kPattern32Counts = 37287;
inline constexpr u16 kPulse22Counts = 54235;

// The main menu's Mode handler. Returns 0.
u8 choose_ecm_mode(Context& cx);
// Before the first frame of a link: 0, or 60 (reported, nothing written).
u8 set_mode_lines(Context& cx);
// At the link end: the generator stops, data register 00h, control register 0Bh.
void release_mode_lines(Context& cx);

}  // namespace korvex
