// Installation settings: the GMDFLT.DAT file in GM_TOOLS, their application to
// the program state and the Configure screen with its dialogs.
#pragma once

#include <array>

#include "state/program_state.h"

namespace korvex {

inline constexpr int kConfigFileSize = 143;
inline constexpr const char* kConfigFileName = "GMDFLT.DAT";

// Reads GMDFLT.DAT from GM_TOOLS into io_block and checks it; every failure is
// already reported when it returns false.
bool read_configuration_file(Context& cx);
// Writes the 143 bytes at the start of io_block to GMDFLT.DAT; false on failure (reported).
bool write_configuration_file(Context& cx);
// Copies the settings of io_block into the program state; the default VIN only
// when include_vin (at start-up).
void apply_configuration(Context& cx, bool include_vin = true);
// The main-menu Configure handler; returns 0 (the main menu stays).
u8 configure_command(Context& cx);

struct TextFieldResult {
    u8 count = 0;
    u8 status = kStatusOk;  // 0 Enter, 0xFF Esc
};
// One-line text field at the cursor: up to max_len characters among the first
// accepted_count of the settings character table, stored into dest.
TextFieldResult enter_text_field(Context& cx, char* dest, u8 max_len, u8 accepted_count);

// Accepted-character counts of the settings text fields.
inline constexpr u8 kAcceptDigits = 10;
inline constexpr u8 kAcceptVin = 62;
inline constexpr u8 kAcceptPath = 77;
inline constexpr u8 kAcceptAll = 96;

}  // namespace korvex
