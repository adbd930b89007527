// Temperature sensor curves and the temperature form: the table lookup with
// its interpolation, and the English or Metric sign and digits shown.
#pragma once

#include <array>
#include <span>

#include "state/types.h"

namespace korvex {

struct TempPoint {
    u8 raw;
    i16 celsius;
};

struct TempTable {
    std::span<const TempPoint> points;
};

// Tables A to T, in letter order.
extern const std::array<TempTable, 20> kTempTables;

inline const TempTable& temp_table(char letter) {
    return kTempTables[static_cast<std::size_t>(letter - 'A')];
}

// Degrees C for raw value x: a point's own temperature, the interpolation
// between the two points around x (rounded toward the earlier point), or 0
// below the first point and above the last.
int lookup_temperature(const TempTable& table, u8 x);

struct ShownTemperature {
    char sign;   // ' ' or '-'
    u16 digits;  // the number shown after the sign
};

// The temperature as shown in Celsius (metric 1) or Fahrenheit (metric 0).
ShownTemperature shown_temperature(int celsius, u8 metric);

}  // namespace korvex
