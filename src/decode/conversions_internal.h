// The shapes of the value catalogue: a row per conversion code that names its
// input, its English and Metric formulas, text forms, units and dBase decimals.
#pragma once

#include <array>

#include "decode/conversions.h"

namespace korvex::conv {

// The frame data a value routine reads: x its own byte, a 16-bit w of a byte pair.
enum class In : u8 {
    X,     // the field's byte
    H,     // the field is the high byte; the next byte is the low byte
    L,     // the field is the low byte; the previous byte is the high byte
    Next,  // the next frame byte alone (the low byte of an H pair)
};

enum class Form : u8 { None, I, D1, D1n, D2, D2r, S, S1, X, T };

// Index into kUnitTexts plus 1; None writes no unit.
// clang-format off
enum class Unit : u8 {
    None, RPM, MPH, KPH, VDC, mV, Pct, Hg, KPA, DegF, DegC, DEG, GPS,
    Num, Min, mS, Ratio, PSI, gc, Hrs, Sec, gph, pph, hex
};
// clang-format on

// (mul * v + add) / div, rounded half up or truncated, then + post. A numerator
// of 0 or below gives 0 (codes 11, 16, 92, 120 show 0 below their thresholds).
struct Scale {
    i32 mul = 1;
    i32 add = 0;
    u32 div = 1;
    bool round = false;
    i32 post = 0;
};

struct Inputs {
    u8 x;     // the field's byte
    u8 next;  // the byte after it (0 beyond the frame buffer)
    u8 prev;  // the byte before it (0 before the first)
    u32 v;    // the row's input: x, next or w
    u16 w;    // high * 256 + low for a pair, else x
};

// What a routine shows: the number (or a fixed text) and its sign character.
struct Reading {
    u32 number = 0;
    char sign = ' ';
    const char* text = nullptr;  // form T
    std::array<char, 5> hex{};   // form X, NUL-terminated
};

enum class Shape : u8 { Nothing, Scaled, Temp, Period, Special };

using SpecialFn = Reading (*)(const Inputs& in, u8 metric);

struct ValueRow {
    Shape shape = Shape::Nothing;
    In in = In::X;
    Scale english{};
    Scale metric{};
    bool has_metric = false;  // else the English formula serves both
    u32 limit = 0;            // w is limited to this first (0: no limit)
    i32 zero_input = -1;      // this input value shows 0
    char table = 0;           // Temp: the table letter, alt_table when the range bit is set
    char alt_table = 0;
    u8 range_offset = 0;  // the range bit is bit 0 of the byte this far after the field
    u8 bias = 0;          // added to x for the first table unless the sum passes 255
    u32 numerator = 0;    // Period: numerator / w ...
    u16 min_period = 0;   // ... for w of at least this (and not FFFFh)
    SpecialFn special = nullptr;
    Form form = Form::None;
    Form form_metric = Form::None;  // None: as form
    Unit unit = Unit::None;
    Unit unit_metric = Unit::None;  // None: as unit
    u8 db = 0;
};

extern const std::array<ValueRow, 139> kValueRows;

// Shows a reading in the row's form and unit through the value cell.
void show_reading(Context& cx, const Reading& r, Form form, Unit unit);

// Runs one value row on the frame byte at pos.
void convert_value(Context& cx, const ValueRow& row, u8 raw, u16 pos);

// The special routines of the value table.
Reading ecm_mode_text(const Inputs& in, u8 metric);         // 21
Reading signed_count(const Inputs& in, u8 metric);          // 22
Reading signed_angle_275(const Inputs& in, u8 metric);      // 31, 44
Reading exhaust_temp(const Inputs& in, u8 metric);          // 32
Reading inverse_percent(const Inputs& in, u8 metric);       // 72
Reading sign_bit_angle(const Inputs& in, u8 metric);        // 73, 74
Reading ratio_of_period(const Inputs& in, u8 metric);       // 76, 77
Reading centred_percent(const Inputs& in, u8 metric);       // 85
Reading offset_temp(const Inputs& in, u8 metric);           // 86
Reading half_rounded_up(const Inputs& in, u8 metric);       // 90
Reading hex_pair(const Inputs& in, u8 metric);              // 100
Reading hex_byte(const Inputs& in, u8 metric);              // 101
Reading centred_rpm(const Inputs& in, u8 metric);           // 102
Reading reversed_offset(const Inputs& in, u8 metric);       // 107
Reading signed_byte_angle(const Inputs& in, u8 metric);     // 111
Reading offset_angle(const Inputs& in, u8 metric);          // 118
Reading sixteenth_rounded_up(const Inputs& in, u8 metric);  // 121
Reading signed_sixteenths(const Inputs& in, u8 metric);     // 129, 130
Reading hours_of_minutes24(const Inputs& in, u8 metric);    // 134
Reading coarse_low_rpm(const Inputs& in, u8 metric);        // 135, 136
Reading truncated_temp(const Inputs& in, u8 metric);        // 137

}  // namespace korvex::conv
