// The formatter tables: a routine per value code built from its row, the bit
// texts with the shared-slot pairs, and the PROM identification.
#include "decode/conversions.h"

#include <utility>

#include "decode/conversions_internal.h"
#include "decode/text_output.h"

namespace korvex {
namespace {

// Each code gets a function of its own, so the pointer alone identifies it: value_code_of finds a
// code by comparing addresses in kValueFormatters.
template <std::size_t Code>
void value_routine(Context& cx, u8 raw, u8, u16 pos) {
    conv::convert_value(cx, conv::kValueRows[Code], raw, pos);
}

// The pack expands in order, so entry i of the table is value_routine<i>. A sequence whose length
// differs from the declared array size would not compile.
template <std::size_t... Code>
constexpr std::array<Formatter, sizeof...(Code)> make_value_table(std::index_sequence<Code...>) {
    return {&value_routine<Code>...};
}

// Fields that share a slot: the first writes for both bit values, the second
// only in its active state (the bit value that has a text), over the first.
enum class Pair : u8 { None, AFirst, ASecond, BFirst, BSecond };
// Texts chosen from the whole frame byte, whatever the bit.
enum class Whole : u8 { None, Gear, Range };

// Usable as a marker because the values in kBitRows run from 0 to 100.
inline constexpr i16 kKeep = -1;  // last_value stays as it is

// Text and value are independent: code 9 writes a text yet keeps last_value. In a Pair second, the
// state with a nullptr text leaves the slot to the first field.
struct BitRow {
    const char* on;   // text for bit 1, nullptr: nothing
    const char* off;  // text for bit 0
    i16 value_on;
    i16 value_off;
    Pair pair = Pair::None;
    Whole whole = Whole::None;
};

constexpr BitRow kNothing{nullptr, nullptr, kKeep, kKeep};

// clang-format off
constexpr std::array<BitRow, 32> kBitRows = {{
    /*  0 */ kNothing,
    /*  1 */ {"  On", " Off", 100, 0},
    /*  2 */ {" Off", "  On", 0, 100},
    /*  3 */ {" Yes", "  No", 100, 0},
    /*  4 */ {"  No", " Yes", 0, 100},
    /*  5 */ {"High", "Norm", 100, 50, Pair::AFirst},
    /*  6 */ {" Low", nullptr, 0, kKeep, Pair::ASecond},
    /*  7 */ {"Rich", "Lean", 100, 0},
    /*  8 */ {nullptr, "Crnk", kKeep, 50, Pair::BSecond},
    /*  9 */ {"BACKUP      ", nullptr, kKeep, kKeep},
    /* 10 */ {"ALDL        ", nullptr, kKeep, kKeep},
    /* 11 */ {"DIAGNOSTIC  ", nullptr, kKeep, kKeep},
    /* 12 */ {" Off", "  On", 0, 100, Pair::BFirst},
    /* 13 */ {"Down", "  Up", 0, 100},
    /* 14 */ {"   1", "   -", 1, 0},
    /* 15 */ {"   2", "   -", 2, 0},
    /* 16 */ {"   3", "   -", 3, 0},
    /* 17 */ {"   4", "   -", 4, 0},
    /* 18 */ {"ALDL  HS  ", nullptr, kKeep, kKeep},
    /* 19 */ {" Low", "Norm", 0, 50, Pair::AFirst},
    /* 20 */ {"High", nullptr, 100, kKeep, Pair::ASecond},
    /* 21 */ {"  Up", "Down", 100, 0},
    /* 22 */ {"High", " Low", 100, 0},
    /* 23 */ {"Pass", "Fail", 100, 0},
    /* 24 */ {"Open", "Clsd", 100, 0},
    /* 25 */ {nullptr, nullptr, kKeep, kKeep, Pair::None, Whole::Gear},
    /* 26 */ {nullptr, nullptr, kKeep, kKeep, Pair::None, Whole::Range},
    /* 27 */ {"DIAGNOSTIC  ", "------------", kKeep, kKeep},
    /* 28 */ kNothing,
    /* 29 */ kNothing,
    /* 30 */ kNothing,
    /* 31 */ kNothing,
}};
// clang-format on

struct WholeText {
    u8 pattern;
    const char* text;
    u16 value;
};

// (byte AND 1Ch): the gear; any other pattern is reverse.
constexpr WholeText kGears[] = {
    {0x18, " Low", 2}, {0x1C, "Drv2", 3}, {0x0C, "Drv3", 4}, {0x04, "Drv4", 5}, {0x14, " P/N", 0}};
// The pattern here is not compared. Of the eight masked patterns, 00h, 08h and 10h end up on this
// entry.
constexpr WholeText kOtherGear{0, " Rev", 1};
// (byte AND FEh): the selector range; any other pattern is park.
constexpr WholeText kRanges[] = {{0x02, " Low", 3}, {0x04, "Drv2", 4}, {0x08, "Drv3", 5},
                                 {0x10, "Drv4", 6}, {0x20, "Neut", 2}, {0x40, " Rev", 1}};
// Reached by 00h, by 80h and by several range bits at once: 06h matches neither 02h nor 04h, so it
// reads as park.
constexpr WholeText kOtherRange{0, "Park", 0};

// Returns a reference into the tables, so both arguments must outlive the caller's use of it; the
// namespace constants do.
template <std::size_t N>
const WholeText& match(const WholeText (&texts)[N], const WholeText& other, u8 pattern) {
    for (const auto& t : texts)
        if (t.pattern == pattern) return t;
    return other;
}

// Makes the next refresh redraw the partner byte's fields.
void invalidate_partner(ProgramState& st, u16 partner) {
    // The complement differs from the stored byte in every bit (12h becomes EDh), so each bit
    // field in it counts as changed. A second flip would restore the old byte.
    if (partner < st.previous_frame.size())
        st.previous_frame[partner] = static_cast<u8>(~st.previous_frame[partner]);
}

void run_bit(Context& cx, const BitRow& row, u8 raw, u16 pos) {
    auto& st = cx.st;
    // The bit value is ignored here. A position beyond the frame reads as 0, giving reverse or
    // park; 5Ch masked with 1Ch is 1Ch, giving "Drv2" and 3.
    if (row.whole != Whole::None) {
        const u8 byte = pos < st.current_frame.size() ? st.current_frame[pos] : 0;
        const WholeText& t = row.whole == Whole::Gear ? match(kGears, kOtherGear, byte & 0x1C)
                                                      : match(kRanges, kOtherRange, byte & 0xFE);
        write_state_text(cx, t.text);
        st.last_value = t.value;
        return;
    }
    // Any nonzero raw counts as 1, so a masked bit need not be shifted down first.
    const bool bit = raw != 0;
    const char* text = bit ? row.on : row.off;
    const i16 value = bit ? row.value_on : row.value_off;

    // The first field of a pair leaves its frame position for the second, and only while
    // units_drawn is 0. Without a recorded position the second cannot have the slot redrawn.
    if (row.pair == Pair::AFirst && st.units_drawn == 0) st.pair_a_partner = pos;
    if (row.pair == Pair::BFirst && st.units_drawn == 0) st.pair_b_partner = pos;
    // With code 6, bit 1 puts " Low" over the text of code 5. When the bit drops there is nothing
    // to write, so " Low" would stay; flipping the partner's previous byte brings "High" or "Norm"
    // back. Clearing shown first limits this to once per disappearance, and with no partner known
    // the flag stays set.
    if (row.pair == Pair::ASecond || row.pair == Pair::BSecond) {
        u8& shown = row.pair == Pair::ASecond ? st.pair_a_second_shown : st.pair_b_crank_shown;
        const u16 partner = row.pair == Pair::ASecond ? st.pair_a_partner : st.pair_b_partner;
        if (text != nullptr) {
            shown = 1;
        } else if (shown && partner != kNoPartner) {
            shown = 0;
            invalidate_partner(st, partner);
        }
    }
    if (text != nullptr) write_state_text(cx, text);
    // An inactive second field keeps the value of the first: code 6 at bit 0 leaves the 100 or 50
    // that code 5 set.
    if (value != kKeep) st.last_value = static_cast<u16>(value);
}

template <std::size_t Code>
void bit_routine(Context& cx, u8 raw, u8, u16 pos) {
    run_bit(cx, kBitRows[Code], raw, pos);
}

template <std::size_t... Code>
constexpr std::array<Formatter, sizeof...(Code)> make_bit_table(std::index_sequence<Code...>) {
    return {&bit_routine<Code>...};
}

}  // namespace

// The builder is constexpr and function addresses are constants, so both tables are ready before
// any dynamic initialization runs.
const std::array<Formatter, 139> kValueFormatters =
    make_value_table(std::make_index_sequence<139>{});
const std::array<Formatter, 32> kBitFormatters = make_bit_table(std::make_index_sequence<32>{});

void format_prom_id(Context& cx, u8 raw, u8, u16 pos) {
    auto& st = cx.st;
    bool low = false;
    // The half is chosen by the first field laid out at this position. A position or field index
    // out of range falls back to the high half.
    if (pos < st.frame_layout.size()) {
        const u8 f = st.frame_layout[pos].first_field;
        low = f < st.fields.size() && st.fields[f].name_index == 1;
    }
    (low ? st.prom_id_low : st.prom_id_high) = raw;
    // The new half is stored before the two are joined, so until its partner arrives the number
    // mixes new and old halves. High 12h and low 34h give 1234h, written as 4660.
    format_decimal(cx, static_cast<u16>(st.prom_id_high << 8 | st.prom_id_low));
    // Slot 0 of value_text is the sign character; the digits start at 1.
    const char* text = st.value_text.data() + 1;
    // Only the screen needs blanks first: five cover the longest number, 65535, so a shorter one
    // leaves no old digits behind.
    if (st.quiet != kQuietScreen) {
        emit_text(cx, text, 1);
        return;
    }
    // Left-aligned in the cleared cell.
    emit_text(cx, "     ", 0);
    emit_text(cx, text, 0);
}

const char* value_unit_text(u8 code, u8 metric) {
    if (code >= conv::kValueRows.size()) return nullptr;
    const auto& row = conv::kValueRows[code];
    if (row.shape == conv::Shape::Nothing || row.unit == conv::Unit::None) return nullptr;
    // Metric falls back to the English unit when the row names none of its own. The reverse does
    // not hold: a row without an English unit has already returned nullptr.
    const conv::Unit u = metric && row.unit_metric != conv::Unit::None ? row.unit_metric : row.unit;
    // Unit::None occupies 0, so RPM, which is 1, reads entry 0.
    return kUnitTexts[static_cast<std::size_t>(u) - 1];
}

u8 dbase_decimals(u8 code) {
    return code < conv::kValueRows.size() ? conv::kValueRows[code].db : 0;
}

}  // namespace korvex
