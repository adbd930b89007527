// Small helpers for turning engineering values into raw stream bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace korvex::vehicles::raw {

inline std::uint8_t u8(double v) {
    return static_cast<std::uint8_t>(std::clamp<double>(std::lround(v), 0, 255));
}
inline std::uint16_t u16(double v) {
    return static_cast<std::uint16_t>(std::clamp<double>(std::lround(v), 0, 65535));
}
inline void put16(std::uint8_t* p, std::uint16_t v) {  // streams send the high byte first
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v & 0xFF);
}
inline std::uint8_t bit(bool on, int n) {
    return on ? static_cast<std::uint8_t>(1u << n) : 0;
}
// Spark advance in degrees as the signed 16-bit count of 90/256 degree steps.
inline std::uint16_t spark(double deg) {
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(deg * 256.0 / 90.0)));
}

// Raw counts for a value from a stream's table of (value, counts) points,
// sorted by value, by linear interpolation.
template <std::size_t N>
std::uint8_t from_table(const std::pair<double, double> (&table)[N], double value) {
    if (value <= table[0].first) return u8(table[0].second);
    for (std::size_t i = 1; i < N; ++i) {
        if (value <= table[i].first) {
            const auto [v0, c0] = table[i - 1];
            const auto [v1, c1] = table[i];
            return u8(c0 + (c1 - c0) * (value - v0) / (v1 - v0));
        }
    }
    return u8(table[N - 1].second);
}

// The byte that makes the sum of a message 0 modulo 256.
inline std::uint8_t checksum(const std::uint8_t* p, std::size_t n) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += p[i];
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

}  // namespace korvex::vehicles::raw
