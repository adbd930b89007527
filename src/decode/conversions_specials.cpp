// The value codes whose formulas share no shape with others.
#include <cstdlib>

#include "decode/conversions_internal.h"
#include "decode/conversions_math.h"

namespace korvex::conv {
namespace {

// Builds a numeric reading. The sign is displayed only in forms S and S1; show_reading puts a
// blank in its place for other numeric forms.
Reading shown(u32 number, char sign = ' ') {
    return {number, sign, nullptr, {}};
}

// Magnitude and sign of w as a two's-complement 16-bit number.
u32 magnitude16(u16 w) {
    // The result needs more than a signed 16-bit type: 8000h gives 32768, and FFFFh gives 1.
    return (w & 0x8000) ? 65536u - w : w;
}
char sign16(u16 w) {
    return (w & 0x8000) ? '-' : ' ';
}

// A byte taken as two's complement, -128 to 127.
int signed_byte(u8 b) {
    return b < 0x80 ? b : b - 256;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

// Mode 0 has a nullptr text, for which show_reading in form T returns without writing, so the cell
// keeps what it had.
Reading ecm_mode_text(const Inputs& in, u8) {
    static constexpr const char* kModes[] = {nullptr,        "ALDL        ", "NORMAL  #2  ",
                                             "AIR SWITCH  ", "RICH        ", "LEAN        ",
                                             "MIN-T #6    ", "BALANCED #7 "};
    Reading r;
    r.text = in.x < 8 ? kModes[in.x] : "UNKNOWN ?   ";
    return r;
}

Reading signed_count(const Inputs& in, u8) {
    const int s = signed_byte(in.x);
    // The magnitude stops at 55, so F6h shows -10 but 80h shows -55. Zero carries a plus.
    return shown(static_cast<u32>(std::min(std::abs(s), 55)), s < 0 ? '-' : '+');
}

Reading signed_angle_275(const Inputs& in, u8) {
    // The largest product, 275 * 32768, fits in 32 bits. Division truncates the magnitude, so
    // FF00h (-256) gives 7 with a minus.
    return shown(275 * magnitude16(in.w) / 10000, sign16(in.w));
}

Reading exhaust_temp(const Inputs& in, u8 metric) {
    const u32 c = 3u * in.x + 300;
    // Fahrenheit is worked out in tenths to round once: byte 100 is 600 C, and 11120 / 10 gives
    // 1112.
    return shown(metric ? c : round_div(18 * c + 320, 10));
}

Reading inverse_percent(const Inputs& in, u8) {
    // The rounded part reaches at most 100 (at byte 255), so the unsigned subtraction cannot wrap.
    return shown(100 - round_div(100u * in.x, 256));
}

// The top bit of the high byte gives the sign and the low byte alone the magnitude. Low F6h under
// a negative high byte is 10, giving 352 * 10 / 100 = 35. The mask turns 256 into 0 when low is 0.
Reading sign_bit_angle(const Inputs& in, u8) {
    const u8 high = static_cast<u8>(in.w >> 8);
    const u8 low = static_cast<u8>(in.w & 0xFF);
    const bool negative = (high & 0x80) != 0;
    const u32 m = negative ? ((256u - low) & 0xFF) : low;
    return shown(352 * m / 100, negative ? '-' : ' ');
}

Reading ratio_of_period(const Inputs& in, u8) {
    // A zero period would divide by zero, so it shows 0.
    if (in.w == 0) return shown(0);
    u32 q = 65535u / in.w;
    if (65535u % in.w >= 32767) ++q;
    return shown(q);
}

// Each side subtracts the smaller from the larger to stay unsigned: 255 gives 249 with a plus, 0
// gives 251 with a minus.
Reading centred_percent(const Inputs& in, u8) {
    if (in.x == 128) return shown(0);
    if (in.x > 128) return shown(round_div(196u * (in.x - 128), 100), '+');
    return shown(round_div(196u * (128 - in.x), 100), '-');
}

// English: ⟨675x/1000⟩ - 22; Metric: ⟨375x/1000⟩ - 30; sign by x against the zero point.
Reading offset_temp(const Inputs& in, u8 metric) {
    const u32 mul = metric ? 375 : 675;
    const int offset = metric ? 30 : 22;
    if (in.x == 0) return shown(static_cast<u32>(offset), '-');
    const int v = static_cast<int>(round_div(mul * in.x, 1000)) - offset;
    const bool below = metric ? in.x < 80 : in.x <= 32;
    // A result that rounds to zero loses its sign whichever side x lies on: English bytes 32 and
    // 33 both give 22 - 22.
    return shown(static_cast<u32>(std::abs(v)), v == 0 ? ' ' : (below ? '-' : '+'));
}

Reading half_rounded_up(const Inputs& in, u8) {
    // The sum is wider than a byte, so 255 becomes 256 and gives 128.
    return shown((in.x + (in.x & 1u)) / 2);
}

Reading hex_pair(const Inputs& in, u8) {
    Reading r;
    // Takes the highest four bits first, with shifts of 12, 8, 4 and 0.
    for (int i = 0; i < 4; ++i)
        r.hex[static_cast<std::size_t>(i)] = kHexDigits[(in.w >> (12 - 4 * i)) & 0xF];
    r.hex[4] = '\0';
    return r;
}

Reading hex_byte(const Inputs& in, u8) {
    Reading r;
    r.hex = {kHexDigits[in.x >> 4], kHexDigits[in.x & 0xF], '\0', '\0', '\0'};
    return r;
}

Reading centred_rpm(const Inputs& in, u8) {
    if (in.x == 128) return shown(0);
    if (in.x > 128) return shown(2u * (in.x - 128), '+');
    return shown(2u * (128 - in.x), '-');
}

// The sign is reversed: a byte above 40 shows "-".
Reading reversed_offset(const Inputs& in, u8) {
    // The difference wraps to a byte before its sign is read: 50 gives 10 with a minus, 30 gives
    // 10 with a blank, and 40 itself gives 0 with a minus. From 168 on the difference reads as
    // negative, so the sign is blank.
    const int s = signed_byte(static_cast<u8>(in.x - 40));
    return s >= 0 ? shown(static_cast<u32>(s), '-') : shown(static_cast<u32>(-s), ' ');
}

Reading signed_byte_angle(const Inputs& in, u8) {
    const int s = signed_byte(in.x);
    return shown(round_div(25u * static_cast<u32>(std::abs(s)), 10), s < 0 ? '-' : ' ');
}

Reading offset_angle(const Inputs& in, u8) {
    const int v = 25 * in.x - 2500;
    // Rounding the magnitude keeps both sides of byte 100 alike: 99 and 101 each give 3.
    return shown(round_div(static_cast<u32>(std::abs(v)), 10), v < 0 ? '-' : ' ');
}

Reading sixteenth_rounded_up(const Inputs& in, u8) {
    // Only an odd byte is raised, by 1, before truncation: 15 gives 1 but 14 gives 0.
    return shown((in.x + (in.x & 1u)) / 16);
}

Reading signed_sixteenths(const Inputs& in, u8) {
    // Dividing the magnitude truncates toward zero: FFE8h (-24) gives 1 with a minus.
    return shown(magnitude16(in.w) / 16, sign16(in.w));
}

// A 24-bit minute count: the next byte is the top byte, the previous the middle one.
Reading hours_of_minutes24(const Inputs& in, u8) {
    // The result can reach 279620, so put_number shows all its digits while last_value stops at
    // 65535.
    return shown((static_cast<u32>(in.next) << 16 | static_cast<u32>(in.prev) << 8 | in.x) / 60);
}

Reading coarse_low_rpm(const Inputs& in, u8) {
    // The high byte counts in full and the low byte by a quarter: 0580h gives 1280 + 32 = 1312.
    return shown((in.w & 0xFF00u) + (in.w & 0xFFu) / 4);
}

Reading truncated_temp(const Inputs& in, u8 metric) {
    const int c = in.x - 40;
    if (metric) return shown(static_cast<u32>(std::abs(c)), c < 0 ? '-' : ' ');
    const int f10 = 18 * c + 320;
    // The sign comes from the tenths, before truncation: byte 22 is -18 C, or -4 tenths, and gives
    // 0 with a minus.
    return shown(static_cast<u32>(std::abs(f10 / 10)), f10 < 0 ? '-' : ' ');
}

}  // namespace korvex::conv
