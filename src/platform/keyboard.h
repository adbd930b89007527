// Keyboard of the PC: key events carry the BIOS scan code and the character.
#pragma once

#include <cstdint>

namespace korvex::platform {

struct Key {
    std::uint8_t scan = 0;
    std::uint8_t ch = 0;  // 0 for keys without a character (arrows, function keys)
};

// Scan codes the program recognises by name.
namespace scan {
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kF1 = 0x3B;  // F1 to F10 are 3Bh to 44h
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPgUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPgDn = 0x51;
inline constexpr std::uint8_t kCtrlLeft = 0x73;
inline constexpr std::uint8_t kCtrlRight = 0x74;
}  // namespace scan

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // BIOS 16h function 0: waits for a key and removes it.
    virtual Key read_key() = 0;
    // BIOS 16h function 1: true when a key waits; does not remove it.
    virtual bool key_available() = 0;
};

}  // namespace korvex::platform
