/*
 * Turns a raw sensor byte into degrees C by searching a curve, and degrees C into the sign and
 * digits to show.
 */
#include "decode/temperature_tables.h"

#include <cstdlib>

#include "decode/conversions_math.h"

namespace korvex {

// Points must ascend in raw. Between (10, 20 C) and (20, 50 C), raw 15 gives 20 + 30 * 5 / 10 =
// 35.
int lookup_temperature(const TempTable& table, u8 x) {
    const auto& p = table.points;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (x == p[i].raw) return p[i].celsius;
        if (x < p[i].raw) {
            if (i == 0) return 0;
            const TempPoint& a = p[i - 1];
            const TempPoint& b = p[i];
            const int step = std::abs(b.celsius - a.celsius) * (x - a.raw) / (b.raw - a.raw);
            return b.celsius >= a.celsius ? a.celsius + step : a.celsius - step;
        }
    }
    return 0;
}

ShownTemperature shown_temperature(int celsius, u8 metric) {
    if (metric) return {celsius < 0 ? '-' : ' ', static_cast<u16>(std::abs(celsius))};
    const u32 scaled = 1000u * static_cast<u32>(std::abs(celsius));
    // Dividing by 0.556 approximates 9/5: 139 C gives 139000 / 556 = 250, shown as 282.
    const u16 m = static_cast<u16>(round_div(scaled, 556));
    if (celsius >= 0) return {' ', static_cast<u16>(m + 32)};
    // Below -17.8 C the Fahrenheit value itself turns negative.
    if (scaled > 18000) return {'-', static_cast<u16>(m - 32)};
    return {' ', static_cast<u16>(32 - m)};
}

}  // namespace korvex
