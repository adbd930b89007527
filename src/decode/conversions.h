// The conversion catalogue: the routines that turn raw frame data into the
// texts of every output, selected by a field's conversion code.
#pragma once

#include <array>

#include "decode/formatter.h"

namespace korvex {

// Value conversion codes 0..138 (ValueByte fields); codes 0 and 93 write nothing.
extern const std::array<Formatter, 139> kValueFormatters;

// Bit conversion codes 0..31 (BitFlags fields); code 0 is the empty bit's routine.
extern const std::array<Formatter, 32> kBitFormatters;

// The routine of every PromIdByte: keeps the byte as the low half (field name
// index 1) or the high half, then writes the whole 16-bit number.
void format_prom_id(Context& cx, u8 raw, u8 previous, u16 pos);

// The unit texts, three characters each.
inline constexpr std::array<const char*, 23> kUnitTexts = {
    "RPM", "MPH", "KPH", "VDC", "mV ", "%  ", "Hg ", "KPA", "F  ", "C  ", "DEG", "GPS",
    "#  ", "Min", "mS ", ":1 ", "PSI", "g/c", "Hrs", "Sec", "gph", "pph", "hex"};

// The unit text a value code writes in the given units (metric 0 or 1), or
// nullptr for a code without a unit (and for codes beyond the table).
const char* value_unit_text(u8 code, u8 metric);

// The decimal count of the dBase column of a value code (0 beyond the table).
u8 dbase_decimals(u8 code);

}  // namespace korvex
