// Keys of the US PC keyboard: the scan code that goes with each character, and
// the named keys, shared by the terminal and the scripted keyboard.
#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace korvex::platform {

// Scan code of the key that produces a printable ASCII character, shifted or
// not ("a" and "A" are both 1Eh, "!" is 02h); 0 for other characters.
inline std::uint8_t scan_for_char(std::uint8_t ch) {
    static constexpr std::string_view kRows[] = {
        // Each string lists the unshifted and shifted character of consecutive
        // keys starting at the scan code given in kStart.
        "1!2@3#4$5%6^7&8*9(0)-_=+",   // 02h to 0Dh
        "qQwWeErRtTyYuUiIoOpP[{]}",   // 10h to 1Bh
        "aAsSdDfFgGhHjJkKlL;:'\"`~",  // 1Eh to 29h
        "\\|zZxXcCvVbBnNmM,<.>/?",    // 2Bh to 35h
    };
    static constexpr std::uint8_t kStart[] = {0x02, 0x10, 0x1E, 0x2B};
    if (ch == ' ') return scan::kSpace;
    for (int r = 0; r < 4; ++r) {
        auto pos = kRows[r].find(static_cast<char>(ch));
        if (pos != std::string_view::npos) return static_cast<std::uint8_t>(kStart[r] + pos / 2);
    }
    return 0;
}

// The key event of a typed character: printable ASCII, or Ctrl+letter
// (characters 01h to 1Ah carry the letter's scan code).
inline std::optional<Key> key_for_char(std::uint8_t ch) {
    switch (ch) {
        case 0x1B:
            return Key{scan::kEsc, 0x1B};
        case 0x0D:
            return Key{scan::kEnter, 0x0D};
        case 0x08:
            return Key{scan::kBackspace, 0x08};
        case 0x09:
            return Key{scan::kTab, 0x09};
        default:
            break;
    }
    if (ch >= 1 && ch <= 26) return Key{scan_for_char(static_cast<std::uint8_t>('a' + ch - 1)), ch};
    if (std::uint8_t s = scan_for_char(ch); s != 0) return Key{s, ch};
    return std::nullopt;
}

struct NamedKey {
    std::string_view name;
    Key key;
};

// Keys named in key scripts (and understood by the terminal).
inline constexpr std::array<NamedKey, 27> kNamedKeys = {{
    {"Esc", {scan::kEsc, 0x1B}},
    {"Enter", {scan::kEnter, 0x0D}},
    {"Space", {scan::kSpace, 0x20}},
    {"Backspace", {scan::kBackspace, 0x08}},
    {"Tab", {scan::kTab, 0x09}},
    {"Up", {scan::kUp, 0}},
    {"Down", {scan::kDown, 0}},
    {"Left", {scan::kLeft, 0}},
    {"Right", {scan::kRight, 0}},
    {"PgUp", {scan::kPgUp, 0}},
    {"PgDn", {scan::kPgDn, 0}},
    {"Home", {scan::kHome, 0}},
    {"End", {scan::kEnd, 0}},
    {"F1", {0x3B, 0}},
    {"F2", {0x3C, 0}},
    {"F3", {0x3D, 0}},
    {"F4", {0x3E, 0}},
    {"F5", {0x3F, 0}},
    {"F6", {0x40, 0}},
    {"F7", {0x41, 0}},
    {"F8", {0x42, 0}},
    {"F9", {0x43, 0}},
    {"F10", {0x44, 0}},
    {"Ctrl+Left", {scan::kCtrlLeft, 0}},
    {"Ctrl+Right", {scan::kCtrlRight, 0}},
    {"PageUp", {scan::kPgUp, 0}},
    {"PageDown", {scan::kPgDn, 0}},
}};

// Looks a key name up, ignoring case; a single printable character names itself.
inline std::optional<Key> key_by_name(std::string_view name) {
    if (name.size() == 1) {
        auto ch = static_cast<std::uint8_t>(name[0]);
        if (ch >= 0x20 && ch < 0x7F) return key_for_char(ch);
        return std::nullopt;
    }
    for (const auto& k : kNamedKeys) {
        if (k.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(k.name[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return k.key;
    }
    return std::nullopt;
}

}  // namespace korvex::platform
