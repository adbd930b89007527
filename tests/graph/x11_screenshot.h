// A screenshot of an SDL window as the X server holds it (kept apart: the X
// headers define names such as None that clash with other code).
#pragma once

#include "platform/graphics/png_writer.h"

struct SDL_Window;

namespace korvex::test {

bool window_screenshot(SDL_Window* window, platform::RgbImage& out);

}  // namespace korvex::test
