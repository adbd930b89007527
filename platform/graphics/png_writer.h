// The graph picture as PNG bytes: an 8-bit palette image of the colour
// numbers, so that the file keeps the picture's indexes and its colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace korvex::platform {

// Empty when the picture is empty or cannot be encoded.
std::vector<std::uint8_t> encode_png(const IndexedPicture& picture);

// Reads a PNG back as colours per pixel (any PNG libpng reads), for checks.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};
bool decode_png(const std::vector<std::uint8_t>& bytes, RgbImage& out);

}  // namespace korvex::platform
