// The output side of the conversions: one text target chosen by quiet (the
// screen, the report line, the dBase record, nowhere), the value-cell layout
// every numeric conversion shares, and the number-to-text routines.
//
// The report line and the dBase record are both built in io_block: the report
// appends at report_pos; a translation text goes to the 6-byte column of
// translation_slot.
#pragma once

#include <array>

#include "state/program_state.h"

namespace korvex {

inline constexpr u8 kQuietScreen = 0;
inline constexpr u8 kQuietReport = 1;
inline constexpr u8 kQuietTranslation = 2;
inline constexpr u8 kQuietDiscard = 3;

inline constexpr int kValueCellWidth = 5;         // a number ends in the fifth column
inline constexpr int kUnitColumn = 6;             // the unit starts in the seventh column
inline constexpr int kTranslationFieldWidth = 6;  // one dBase column

// Sends a text ending in '$' or NUL to the current target. pad = the blanks
// that stand before it in the report. On the screen it is written at the
// cursor, which does not move; returns the number of cells written there.
int emit_text(Context& cx, const char* text, int pad);

// Writes pad blanks and the text into io_block at report_pos and advances it;
// stops at the end of io_block.
void append_report_text(Context& cx, const char* text, int pad);

// Decimal digits of value into value_text from its second character,
// '$'-terminated; sets last_value. With value_only the digits are "0".
// Returns the number of digits.
int format_decimal(Context& cx, u16 value);

// Decimal digits of a 32-bit number, NUL-terminated, no leading zeros.
std::array<char, 11> format_decimal32(u32 value);

// The value of count decimal digits; each character counts by its low 4 bits.
u32 digits_to_number(const char* digits, int count);

// The value cell at the cursor: five blanks, the text right-aligned to end in
// the fifth column (a longer text starts further left), the unit in the
// seventh column when units_drawn is 0 (unit nullptr: none). lead >= 0 places
// the text after exactly that many blanks instead of right-aligning it.
// The cursor is left where it was.
void write_value_cell(Context& cx, const char* text, const char* unit, int lead = -1);

// A two-state or mode text at the cursor, pad 1 in the other targets.
void write_state_text(Context& cx, const char* text);

}  // namespace korvex
