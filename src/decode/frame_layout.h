// Walking the loaded FrameLayout: formatter lookup, the value text of a slot,
// field names for the report, and forcing the live screen to redraw.
#pragma once

#include <string>

#include "decode/formatter.h"
#include "state/program_state.h"

namespace korvex {

enum class FormatterTable : u8 { kValue = 0, kBit = 1, kPromId = 2 };

inline constexpr u8 kValueCodeCount = 139;  // value conversion codes 0..138
inline constexpr u8 kBitCodeCount = 32;     // bit conversion codes 0..31

// The routine of a conversion code, or nullptr when the code lies beyond its
// table (the loader then refuses the record with error 19).
Formatter lookup_formatter(FormatterTable table, u8 code);

// Writes the value text of the field(s) in slot (1..60 or F1h) into the current target.
void format_field_by_slot(Context& cx, u8 slot);

// Appends the long name of the first field with slot at report_pos;
// 0 when found, FFh when no field has the slot.
u8 append_field_name(Context& cx, u8 slot);

// Makes every byte of previous_frame differ from current_frame.
void force_redraw(Context& cx);

// Free bytes of a drive as decimal text ("0" when nothing is free).
std::string free_disk_space_text(Context& cx, char drive);

}  // namespace korvex
