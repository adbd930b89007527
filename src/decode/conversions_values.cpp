// The value-formatter catalogue: one row per conversion code 0..138.
#include "decode/conversions_internal.h"

namespace korvex::conv {
namespace {

using enum In;
using enum Unit;
using F = Form;

// ⟨(mul × v + add) ÷ div⟩ + post, rounded half up.
constexpr Scale R(i32 mul, i32 add, u32 div, i32 post = 0) {
    // The rounding flag is true, and post is added after the rounding, outside the division. Code
    // 60 in English units with v = 100: 47 × 100 = 4700, ÷ 1000 = 4.7, rounded to 5, plus 18 gives
    // 23. The largest mul in the table, 10000, times a 16-bit input is 655,350,000, which still
    // fits i32.
    return {mul, add, div, true, post};
}
// ⌊(mul × v + add) ÷ div⌋, truncated.
constexpr Scale T(i32 mul, i32 add = 0, u32 div = 1) {
    // No rounding and no post, so an offset has to go through add, before the division. Code 30
    // with input 125: 125 ÷ 60 = 2.08, cut to 2; 179 still gives 2. With div left at 1 nothing is
    // lost: in code 49, v = 10 gives 160.
    return {mul, add, div, false, 0};
}
// Multiplies and divides by 1, for rows whose raw input already has the digits to print. The form
// then decides how they appear: codes 3, 4 and 67 share this scale but name F::I, F::D1 and F::D2.
constexpr Scale kSame = T(1);

// Gives a ValueRow with its default member values. Codes that write nothing still need a place in
// kValueRows, because a row's index is its conversion code; dropping one would shift the later
// codes down by one.
constexpr ValueRow nothing() {
    return {};
}

// What every row names: its shape, input, text form, unit(s) and dBase decimals.
constexpr ValueRow row(Shape shape, In in, Form f, Unit u, u8 db, Unit um = Unit::None) {
    // Starts from the defaults, so fields that a shape has no use for, such as scales, tables or
    // limits, keep their default values. The builders that set a shape start here, directly or
    // through scaled, and then add their own fields.
    ValueRow r;
    r.shape = shape;
    r.in = in;
    r.form = f;
    r.unit = u;
    r.unit_metric = um;
    r.db = db;
    return r;
}

// Fills in the English formula alone. has_metric and unit_metric keep their defaults, so this
// suits quantities with one unit in both systems, such as RPM or percent; scaled2 is the builder
// that sets has_metric.
constexpr ValueRow scaled(In in, Scale s, Form f, Unit u, u8 db) {
    ValueRow r = row(Shape::Scaled, in, f, u, db);
    r.english = s;
    return r;
}

// A row with its own Metric formula (and maybe its own Metric form).
constexpr ValueRow scaled2(In in, Scale e, Scale m, Form f, Unit ue, Unit um, u8 db,
                           Form fm = F::None) {
    // Builds the English half through scaled, then adds the Metric one. Both formulas start from
    // the raw input, so the rounding of one does not affect the other. Code 96 with v = 100:
    // English 62 × 100 ÷ 100 = 62 MPH, Metric 100 KPH.
    ValueRow r = scaled(in, e, f, ue, db);
    r.metric = m;
    r.has_metric = true;
    r.unit_metric = um;
    r.form_metric = fm;
    return r;
}

// Takes the row by value and returns the changed copy, so it can wrap another builder inside the
// table. For codes 114 and 115 the bound sits just before a fifth digit: 3199 × 3125 ÷ 1000 =
// 9996.9, rounded 9997, while 3200 gives 10000.
constexpr ValueRow limited(ValueRow r, u32 limit) {
    r.limit = limit;
    return r;
}

// Names one raw input as the row's zero_input. The formula alone would not give 0 there: code 131
// would turn 255 into 255 × 50 = 12750, and code 138 would turn 0 into 7350 ÷ 100 = 73.5, rounded
// 74.
constexpr ValueRow zero_at(ValueRow r, i32 input) {
    r.zero_input = input;
    return r;
}

// A temperature: table, or alt when bit 0 of the byte offset places on is set.
constexpr ValueRow temp(char table, char alt = 0, u8 offset = 0, u8 bias = 0) {
    // Input, form and units are fixed, so temperature rows differ only in their letters and
    // numbers. Rows with one table leave alt and offset at 0; those with a second table all give
    // an offset. Codes 97 and 110 share tables R and S and offset 36 and differ in bias alone, 10
    // against 0.
    ValueRow r = row(Shape::Temp, X, F::S, DegF, 0, DegC);
    r.table = table;
    r.alt_table = alt;
    r.range_offset = offset;
    r.bias = bias;
    return r;
}

// Engine speed from a period: ⌊numerator ÷ w⌋, plus 1 when the remainder is ⌊w ÷ 2⌋ or
// more; 0 for FFFFh (no pulses) and for w below min.
constexpr ValueRow period(In in, u32 numerator, u16 min) {
    // With numerator 1310720 and w = 1500 the quotient is 873 and the remainder 1220; half of w is
    // 750, so the result is 874.
    ValueRow r = row(Shape::Period, in, F::I, RPM, 0);
    r.numerator = numerator;
    // min is the smallest period whose quotient fits 16 bits. For 983040, ÷ 16 = 61440 fits and ÷
    // 15 = 65536 does not; for 1310720 the step lies between 21 and 20, for 2500000 between 39
    // (64102) and 38 (65789). A new numerator needs its min worked out anew.
    r.min_period = min;
    return r;
}

// The row carries a function in place of a Scale, while form, units and decimals are still named
// here. One function can serve two codes: signed_angle_275 goes with H in code 31 and with L in
// code 44, so the choice of input belongs to the row.
constexpr ValueRow special(In in, SpecialFn fn, Form f, Unit u, u8 db, Unit um = Unit::None) {
    ValueRow r = row(Shape::Special, in, f, u, db, um);
    r.special = fn;
    return r;
}

}  // namespace

// Codes 8 and 93 write nothing, as code 0; code 20 is code 17's formula.
// clang-format off
constinit const std::array<ValueRow, 139> kValueRows = {{
    /*   0 */ nothing(),
    /*   1 */ scaled(X, T(25), F::I, RPM, 0),
    /*   2 */ scaled2(X, kSame, R(161, 0, 10), F::I, MPH, KPH, 1, F::D1n),
    /*   3 */ scaled(X, kSame, F::I, Num, 0),
    /*   4 */ scaled(X, kSame, F::D1, VDC, 1),
    /*   5 */ scaled(X, R(10000, 0, 2304), F::I, mV, 0),
    /*   6 */ scaled(X, R(100, 0, 256), F::I, Pct, 0),
    /*   7 */ scaled2(X, R(100, 6400, 1084), R(100, 6400, 320), F::I, Hg, KPA, 0),
    /*   8 */ nothing(),
    /*   9 */ scaled2(X, R(100, 3738, 905), R(100, 3738, 267), F::I, Hg, KPA, 0),
    /*  10 */ temp('A'),
    /*  11 */ scaled2(X, R(100, -2917, 912), R(100, -2917, 269), F::I, Hg, KPA, 0),
    /*  12 */ scaled(X, R(10000, 0, 1459), F::I, mV, 0),
    /*  13 */ scaled(X, kSame, F::I, DEG, 0),
    /*  14 */ temp('B'),
    /*  15 */ temp('C'),
    /*  16 */ scaled2(X, R(100, -2900, 919), R(100, -2900, 271), F::I, Hg, KPA, 0),
    /*  17 */ scaled2(X, R(100, 3886, 919), R(100, 3886, 271), F::I, Hg, KPA, 0),
    /*  18 */ scaled2(X, R(100, 1000, 434), R(100, 1000, 128), F::I, Hg, KPA, 0),
    /*  19 */ scaled(X, R(176, 0, 100), F::D1, DEG, 1),
    /*  20 */ scaled2(X, R(100, 3886, 919), R(100, 3886, 271), F::I, Hg, KPA, 0),
    /*  21 */ special(X, ecm_mode_text, F::T, Unit::None, 0),
    /*  22 */ special(X, signed_count, F::S, Num, 0),
    /*  23 */ scaled2(X, R(100, 2806, 919), R(100, 2806, 271), F::I, Hg, KPA, 0),
    /*  24 */ temp('D'),
    /*  25 */ scaled(X, kSame, F::I, GPS, 0),
    /*  26 */ temp('E'),
    /*  27 */ scaled(H, R(153, 0, 1000), F::D1, mS, 1),
    /*  28 */ scaled(X, R(10000, 0, 2260), F::I, mV, 0),
    /*  29 */ scaled(X, R(196, 0, 100), F::D2, VDC, 2),
    /*  30 */ scaled(H, T(1, 0, 60), F::I, Min, 0),
    /*  31 */ special(H, signed_angle_275, F::S1, DEG, 1),
    /*  32 */ special(X, exhaust_temp, F::I, DegF, 0, DegC),
    /*  33 */ scaled(X, R(125, 0, 10), F::I, RPM, 0),
    /*  34 */ scaled(X, R(353, 0, 100), F::D1, DEG, 1),
    /*  35 */ scaled(X, R(10000, 0, 2550), F::I, mV, 0),
    /*  36 */ scaled(X, R(25, 0, 10), F::D1, GPS, 1),
    /*  37 */ scaled2(X, R(100, 0, 434), R(100, 0, 128), F::I, Hg, KPA, 0),
    /*  38 */ temp('F', 'G', 45),
    /*  39 */ temp('H'),
    /*  40 */ scaled(X, R(353, 0, 100), F::D1, DEG, 1),
    /*  41 */ temp('I'),
    /*  42 */ scaled(L, T(1, 0, 60), F::I, Min, 0),
    /*  43 */ scaled(L, R(153, 0, 1000), F::D1, mS, 1),
    /*  44 */ special(L, signed_angle_275, F::S1, DEG, 1),
    /*  45 */ scaled(X, kSame, F::D1, Ratio, 1),
    /*  46 */ temp('J', 'K', 53),
    /*  47 */ scaled(H, kSame, F::I, RPM, 0),
    /*  48 */ scaled(L, kSame, F::I, RPM, 0),
    /*  49 */ scaled(X, T(1, 150), F::I, PSI, 0),
    /*  50 */ scaled(X, kSame, F::I, gc, 0),
    /*  51 */ scaled(X, T(31), F::D1, RPM, 1),
    /*  52 */ scaled2(X, R(109, 0, 1000), R(369, 0, 1000), F::I, Hg, KPA, 0),
    /*  53 */ scaled(X, T(2), F::D2, VDC, 2),
    /*  54 */ temp('B'),
    /*  55 */ scaled(X, R(125, 0, 1000), F::D1, Sec, 1),
    /*  56 */ scaled(X, R(25, 0, 10), F::D1, GPS, 1),
    /*  57 */ scaled2(X, R(23, 0, 100), R(78, 0, 100), F::I, Hg, KPA, 0),
    /*  58 */ scaled(X, R(469, 0, 100), F::I, RPM, 0),
    /*  59 */ temp('L'),
    /*  60 */ scaled2(X, R(47, 0, 1000, 18), R(16, 0, 100, 61), F::I, Hg, KPA, 0),
    /*  61 */ scaled2(X, R(94, 5900, 1000), R(32, 0, 100, 20), F::I, Hg, KPA, 0),
    /*  62 */ scaled(X, kSame, F::I, RPM, 0),
    /*  63 */ scaled2(X, R(23, 236, 100), R(78, 0, 100, 8), F::I, Hg, KPA, 0),
    /*  64 */ scaled2(X, R(109, 3245, 1000), R(369, 0, 1000, 11), F::I, Hg, KPA, 0),
    /*  65 */ scaled(X, R(863, 0, 1000), F::D1, DEG, 1),
    /*  66 */ temp('K'),
    /*  67 */ scaled(X, kSame, F::D2, VDC, 2),
    /*  68 */ scaled(X, kSame, F::I, RPM, 0),
    /*  69 */ temp('J', 'K', 45),
    /*  70 */ scaled(X, R(167, 0, 100, 25), F::I, PSI, 0),
    /*  71 */ scaled(X, T(8), F::I, RPM, 0),
    /*  72 */ special(X, inverse_percent, F::I, Pct, 0),
    /*  73 */ special(H, sign_bit_angle, F::S1, DEG, 1),
    /*  74 */ special(L, sign_bit_angle, F::S1, DEG, 1),
    /*  75 */ temp('M', 'N', 52),
    /*  76 */ special(H, ratio_of_period, F::D1, Ratio, 1),
    /*  77 */ special(L, ratio_of_period, F::D1, Ratio, 1),
    /*  78 */ scaled(X, kSame, F::I, Ratio, 0),
    /*  79 */ temp('O'),
    /*  80 */ period(H, 983040, 16),
    /*  81 */ period(L, 983040, 16),
    /*  82 */ scaled(X, R(625, 0, 100), F::I, RPM, 0),
    /*  83 */ period(H, 1310720, 21),
    /*  84 */ period(L, 1310720, 21),
    /*  85 */ special(X, centred_percent, F::S1, Pct, 1),
    /*  86 */ special(X, offset_temp, F::S, DegF, 0, DegC),
    /*  87 */ scaled(X, T(1, 0, 2), F::I, Pct, 0),
    /*  88 */ scaled(H, R(763, 0, 10000), F::D1, mS, 1),
    /*  89 */ scaled(L, R(763, 0, 10000), F::D1, mS, 1),
    /*  90 */ special(X, half_rounded_up, F::I, DEG, 0),
    /*  91 */ temp('P'),
    /*  92 */ scaled(X, R(188, -1875, 100), F::I, PSI, 0),
    /*  93 */ nothing(),
    /*  94 */ temp('Q'),
    /*  95 */ temp('R', 'S', 37),
    /*  96 */ scaled2(X, R(62, 0, 100), kSame, F::I, MPH, KPH, 0),
    /*  97 */ temp('R', 'S', 36, 10),
    /*  98 */ scaled2(H, R(589, 0, 1000), R(353, 0, 1000), F::D2r, gph, pph, 1, F::D1),
    /*  99 */ scaled2(L, R(589, 0, 1000), R(353, 0, 1000), F::D2r, gph, pph, 1, F::D1),
    /* 100 */ special(H, hex_pair, F::X, hex, 0),
    /* 101 */ special(X, hex_byte, F::X, hex, 0),
    /* 102 */ special(X, centred_rpm, F::S, RPM, 0),
    /* 103 */ scaled(H, T(1, 0, 6), F::D1, Hrs, 1),
    /* 104 */ scaled(L, T(1, 0, 6), F::D1, Hrs, 1),
    /* 105 */ scaled(X, R(197, 0, 100), F::D2, VDC, 2),
    /* 106 */ temp('T'),
    /* 107 */ special(X, reversed_offset, F::S, DEG, 0),
    /* 108 */ period(H, 2500000, 39),
    /* 109 */ period(L, 2500000, 39),
    /* 110 */ temp('R', 'S', 36),
    /* 111 */ special(X, signed_byte_angle, F::S1, DEG, 0),
    /* 112 */ limited(scaled(H, R(195, 0, 1000), F::I, RPM, 1), 51276),
    /* 113 */ limited(scaled(L, R(195, 0, 1000), F::I, RPM, 0), 51276),
    /* 114 */ limited(scaled(H, R(3125, 0, 1000), F::I, RPM, 0), 3199),
    /* 115 */ limited(scaled(L, R(3125, 0, 1000), F::I, RPM, 0), 3199),
    /* 116 */ scaled(H, R(4, 0, 100), F::D1, mS, 0),
    /* 117 */ scaled(L, R(4, 0, 100), F::D1, mS, 1),
    /* 118 */ special(X, offset_angle, F::S1, DEG, 1),
    /* 119 */ scaled(X, R(781, 0, 1000), F::D1, VDC, 1),
    /* 120 */ scaled(X, R(400, -400 * 20, 100), F::D1, PSI, 0),
    /* 121 */ special(X, sixteenth_rounded_up, F::I, DEG, 0),
    /* 122 */ scaled(H, T(512, 0, 65535), F::I, GPS, 0),
    /* 123 */ scaled(L, T(512, 0, 65535), F::I, GPS, 0),
    /* 124 */ scaled2(X, R(100, 0, 678), R(100, 0, 200), F::I, Hg, KPA, 0),
    /* 125 */ scaled(X, kSame, F::I, Pct, 0),
    /* 126 */ scaled(X, T(5), F::I, mV, 0),
    /* 127 */ scaled(Next, T(10), F::I, RPM, 0),
    /* 128 */ scaled(X, T(10), F::I, RPM, 0),
    /* 129 */ special(H, signed_sixteenths, F::S, DEG, 0),
    /* 130 */ special(L, signed_sixteenths, F::S, DEG, 0),
    /* 131 */ zero_at(scaled(X, T(50), F::I, RPM, 0), 255),
    /* 132 */ zero_at(scaled(H, kSame, F::D1, Hrs, 1), 0xFFFF),
    /* 133 */ zero_at(scaled(L, kSame, F::D1, Hrs, 1), 0xFFFF),
    /* 134 */ special(X, hours_of_minutes24, F::I, Hrs, 0),
    /* 135 */ special(H, coarse_low_rpm, F::I, RPM, 0),
    /* 136 */ special(L, coarse_low_rpm, F::I, RPM, 0),
    /* 137 */ special(X, truncated_temp, F::S, DegF, 0, DegC),
    /* 138 */ zero_at(scaled(X, R(72, 7350, 100), F::D1, Ratio, 0), 0),
}};
// clang-format on

}  // namespace korvex::conv
