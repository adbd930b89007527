// The VIN introduction screen and the VIN entry in its 17 boxes.
#pragma once

#include "state/program_state.h"

namespace korvex {

inline constexpr int kVinLength = 17;
inline constexpr int kVinBoxRow = 10;

// Column of the character of VIN position p (0-based) in the picture.
constexpr int vin_box_column(int p) {
    return 7 + 4 * p;
}

// The VIN character a main-keyboard letter or digit key stands for, taken from
// the scan code alone so Shift and Caps Lock do not matter; 0 for other keys.
char vin_char_for_scan(u8 scan);

void show_vin_introduction(Context& cx);

// 0 accepted (vin holds what the boxes show), 0xFF Esc.
u8 enter_vin(Context& cx);

}  // namespace korvex
