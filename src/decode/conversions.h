// The conversion catalogue: the routines that turn raw frame data into the
// texts of every output, selected by a field's conversion code.
#pragma once

#include <array>

#include "decode/formatter.h"

namespace korvex {

namespace conv {
struct ValueRow;
}

// Value conversion codes 0..138 (ValueByte fields); codes 0 and 93 write nothing.
extern const std::array<Formatter, 139> kValueFormatters;

// Bit conversion codes 0..31 (BitFlags fields); code 0 is the empty bit's routine.
extern const std::array<Formatter, 32> kBitFormatters;

// The code of a routine of kValueFormatters; -1 for any other routine.
int value_code_of(Formatter f);

// A value code made ready to read the values of many frames without making
// any text: its row and the formula of the units are chosen once, and a code
// whose number depends on its byte alone (or on it and a range bit) has all
// its values worked out.
class ValueReader {
  public:
    ValueReader(const ProgramState& st, u8 code);

    // What the routine leaves with value_only and quiet 3 for its byte at pos
    // of a frame: last_value, negated when value_text starts with '-'; a code
    // that shows no number (nothing, a mode text, hex) leaves last_value as it
    // was. The frame's first length bytes lie at frame, as if loaded into
    // current_frame; its bytes beyond them are read where they are.
    i32 value(const u8* frame, std::size_t length, u16 pos) const {
        const std::size_t range_at = static_cast<std::size_t>(pos) + range_offset_;
        if (tabled_ && range_at < length) {
            const std::size_t range = range_offset_ != 0 ? frame[range_at] & 1 : 0;
            return by_input_[range << 8 | frame[pos]];
        }
        return read_frame(frame, length, pos);
    }

  private:
    i32 read_frame(const u8* frame, std::size_t length, u16 pos) const;

    const ProgramState& st_;
    const conv::ValueRow* row_ = nullptr;  // nullptr: the code shows no number
    i32 kept_ = 0;
    u8 metric_ = 0;
    bool with_sign_ = false;
    bool tabled_ = false;
    u8 range_offset_ = 0;                  // the range bit's byte after the field; 0: none
    std::array<i32, 2 * 256> by_input_{};  // range bit * 256 + byte
};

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
