// How GMSYST.INF stores its text bytes: 30h to EFh shifted up by a fixed
// offset, F0h and above (the FEh record separator apart) shown as blanks,
// bytes below 30h as they are. The file's reader and its writer share this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace korvex {

inline constexpr std::uint8_t kInfoScrambleOffset = 0x41;
inline constexpr std::uint8_t kInfoScrambledFirst = 0x30;
inline constexpr std::uint8_t kInfoScrambledLast = 0xEF;
inline constexpr std::uint8_t kInfoRecordSeparator = 0xFE;
inline constexpr std::uint8_t kInfoLineEnd = 0x00;
inline constexpr std::size_t kInfoLineLimit = 180;

inline constexpr std::uint8_t unscramble_info_byte(std::uint8_t stored) {
    if (stored < kInfoScrambledFirst) return stored;
    if (stored <= kInfoScrambledLast)
        return static_cast<std::uint8_t>(stored - kInfoScrambleOffset);
    return ' ';
}

// The stored form of a text byte; nothing for the bytes that the stored
// form cannot carry: the line end 0, and the bytes above AEh, which would
// leave the shifted range.
inline constexpr std::optional<std::uint8_t> scramble_info_byte(std::uint8_t plain) {
    if (plain == kInfoLineEnd) return std::nullopt;
    if (plain < kInfoScrambledFirst) return plain;
    if (plain > kInfoScrambledLast - kInfoScrambleOffset) return std::nullopt;
    return static_cast<std::uint8_t>(plain + kInfoScrambleOffset);
}

}  // namespace korvex
