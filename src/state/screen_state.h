// Fields of the text screen and keyboard services.
#pragma once

#include <array>

#include "platform/video.h"
#include "state/types.h"

namespace korvex {

struct ScreenState {
    u8 cursor_row = 0;
    u8 cursor_col = 0;
    u8 attr = 0x07;  // low nibble foreground, bits 4-6 background, bit 7 blink
    u8 mono = 0;
    u8 inverse = 0;
    u8 blink = 0;
    u8 direct_video = 0;
    u8 quiet = 0;  // text target: 0 screen, 1 report buffer, 2 translation record, 3 discard
    u8 prompts_flash = 1;
    u8 sound_on = 1;
    std::array<platform::Cell, 240> bottom_rows_save{};  // rows 22 to 24
};

}  // namespace korvex
