// The PC character generators of the graphics modes, read from the console
// fonts of the system (PSF version 1 with a Unicode table, gzip-compressed or
// not): the 8 x 8 font of the CGA and the 8 x 14 font of the EGA, laid out in
// code page 437 order.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace korvex::platform {

// Reads one PSF file; a font with height 0 when it cannot be read (why in error).
PcFont load_psf_font(const std::string& path, std::string* error = nullptr);

// The VGA fonts of the console font directory: 8 x 8 and 8 x 14.
struct PcFonts {
    PcFont font8, font14;
    std::string error;  // empty when both were read
};
PcFonts load_pc_fonts(const std::string& directory = KORVEX_FONT_DIR);

}  // namespace korvex::platform
