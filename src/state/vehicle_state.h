// Fields of ProgramState: Vehicle identification (VIN, VehicleProfile), model
// selection, the data screen and the trouble-code lists.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

inline constexpr std::size_t kMaxCodes = 25;

struct VehicleState {
    // VehicleProfile.
    std::array<char, 18> vin{};   // 17 characters, NUL-terminated; starts as the configured default
    u16 year_offset = 0;          // into kYearTexts
    u16 make_offset = 0;          // into kMakeTexts
    u16 displacement_offset = 0;  // into kDisplacementTexts; the engine type follows 4 bytes on
    // system_code and displacement_digits stand next to each other, as the data file keeps them.
    std::array<char, 4> system_code{'0', '0', '0', '0'};
    std::array<char, 2> displacement_digits{'0', '0'};

    // Model selection.
    u8 tx_enables_low = 0;  // the one vehicle whose transmit enables are active low
    u8 ecm_mode = 0;        // position of system_id in its mode group
    u8 ecm_mode_item = 0;   // the ECM mode menu item of ecm_mode

    // Data screen.
    u8 second_page_exists = 0;         // page 1 drawn and a field has a slot of 31 or more
    u8 page_two_marked = 0;            // the page-2 marks stand in column 79
    u8 codes_notice_shown = 0;         // "Trouble Codes Detected" stands on row 21
    std::array<u8, 3> marked_slots{};  // slots whose names blink; none while the first is 0
    u8 translation_mode = 0;           // every slot counts as shown and is recorded below
    u8 translation_slot = 0;

    // Trouble codes of the frame shown last, in frame order.
    std::array<u8, kMaxCodes> current_codes{};
    u8 current_code_count = 0;
    std::array<u8, kMaxCodes> history_codes{};
    u8 history_code_count = 0;
    u8 codes_present = 0;
};

}  // namespace korvex
