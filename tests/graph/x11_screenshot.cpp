/*
 * Reads a window's pixels back from the X server over a second connection, so a test sees what is
 * displayed and not what SDL was asked to draw. The image has the window's SDL size, and out is
 * written only once the server has delivered it.
 */
#include "x11_screenshot.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvex::test {

bool window_screenshot(SDL_Window* window, platform::RgbImage& out) {
    SDL_SysWMinfo info;
    // SDL checks this version field, so it must be filled in before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    XImage* img = XGetImage(dpy, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (img) {
        out.width = w;
        out.height = h;
        out.pixels.assign(static_cast<std::size_t>(w * h), platform::Rgb{});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Red sits in bits 16 to 23: 0x123456 becomes {0x12, 0x34, 0x56}.
                const unsigned long v = XGetPixel(img, x, y);
                out.pixels[static_cast<std::size_t>(y * w + x)] = {
                    static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                    static_cast<std::uint8_t>(v)};
            }
        XDestroyImage(img);
    }
    XCloseDisplay(dpy);
    return img != nullptr;
}

}  // namespace korvex::test
