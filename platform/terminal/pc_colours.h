// PC text attributes on a terminal: the PC's colour numbers (blue = 1, red = 4)
// in the terminal's order (red = 1, blue = 4), intensity and blink.
#pragma once

#include <cstdint>

namespace korvex::platform {

struct CellColours {
    int foreground = 7;   // terminal colour 0 to 7
    int background = 0;   // terminal colour 0 to 7
    bool bright = false;  // attribute bit 3
    bool blink = false;   // attribute bit 7
};

inline constexpr int kPcToTerminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};

inline CellColours cell_colours(std::uint8_t attr) {
    return {kPcToTerminal[attr & 7], kPcToTerminal[(attr >> 4) & 7], (attr & 0x08) != 0,
            (attr & 0x80) != 0};
}

// The monochrome adapter (video mode 7) knows no colours: 70h is inverse, a
// foreground of 1 on black is underlined, 00h and 88h show nothing.
struct MonoStyle {
    bool reverse = false, underline = false, bright = false, blink = false, hidden = false;
};

inline MonoStyle mono_style(std::uint8_t attr) {
    MonoStyle m;
    m.bright = (attr & 0x08) != 0;
    m.blink = (attr & 0x80) != 0;
    std::uint8_t colours = attr & 0x77;
    if (colours == 0x70)
        m.reverse = true;
    else if (colours == 0x00)
        m.hidden = true;
    else if (colours == 0x01)
        m.underline = true;
    return m;
}

}  // namespace korvex::platform
