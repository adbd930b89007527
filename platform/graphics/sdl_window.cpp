/*
 * Shows the graphics picture in an SDL window and merges the window's keys with those of another
 * keyboard. mode_changed opens or closes the window; present turns the palette picture into RGB,
 * loads it into a texture and draws it scaled inside a border. Events are handled only when
 * someone polls for a key: handle_events then translates key presses through the scan table into a
 * queue, which poll_key empties from the front. WindowKeyboard sits on top and asks the window
 * first, then the inner keyboard.
 */
#include "platform/graphics/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace korvex::platform {
namespace {

constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 720;

// One key of the table: the SDL code to look for, the PC scan code to report, and the character
// without and with Shift. A character of 0 marks keys that have only a scan code, such as F1 or
// the arrows.
struct ScanRow {
    SDL_Scancode sdl;
    std::uint8_t pc;
    char plain, shifted;
};

// SDL scancodes (USB usage ids) -> PC keyboard scan codes (set 1).
constexpr ScanRow kScanRows[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, 0x1B, 0x1B},
    {SDL_SCANCODE_1, 0x02, '1', '!'},
    {SDL_SCANCODE_2, 0x03, '2', '@'},
    {SDL_SCANCODE_3, 0x04, '3', '#'},
    {SDL_SCANCODE_4, 0x05, '4', '$'},
    {SDL_SCANCODE_5, 0x06, '5', '%'},
    {SDL_SCANCODE_6, 0x07, '6', '^'},
    {SDL_SCANCODE_7, 0x08, '7', '&'},
    {SDL_SCANCODE_8, 0x09, '8', '*'},
    {SDL_SCANCODE_9, 0x0A, '9', '('},
    {SDL_SCANCODE_0, 0x0B, '0', ')'},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 0x08, 0x08},
    {SDL_SCANCODE_TAB, 0x0F, 0x09, 0x09},
    {SDL_SCANCODE_Q, 0x10, 'q', 'Q'},
    {SDL_SCANCODE_W, 0x11, 'w', 'W'},
    {SDL_SCANCODE_E, 0x12, 'e', 'E'},
    {SDL_SCANCODE_R, 0x13, 'r', 'R'},
    {SDL_SCANCODE_T, 0x14, 't', 'T'},
    {SDL_SCANCODE_Y, 0x15, 'y', 'Y'},
    {SDL_SCANCODE_U, 0x16, 'u', 'U'},
    {SDL_SCANCODE_I, 0x17, 'i', 'I'},
    {SDL_SCANCODE_O, 0x18, 'o', 'O'},
    {SDL_SCANCODE_P, 0x19, 'p', 'P'},
    {SDL_SCANCODE_RETURN, 0x1C, 0x0D, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x1C, 0x0D, 0x0D},
    {SDL_SCANCODE_A, 0x1E, 'a', 'A'},
    {SDL_SCANCODE_S, 0x1F, 's', 'S'},
    {SDL_SCANCODE_D, 0x20, 'd', 'D'},
    {SDL_SCANCODE_F, 0x21, 'f', 'F'},
    {SDL_SCANCODE_G, 0x22, 'g', 'G'},
    {SDL_SCANCODE_H, 0x23, 'h', 'H'},
    {SDL_SCANCODE_J, 0x24, 'j', 'J'},
    {SDL_SCANCODE_K, 0x25, 'k', 'K'},
    {SDL_SCANCODE_L, 0x26, 'l', 'L'},
    {SDL_SCANCODE_Z, 0x2C, 'z', 'Z'},
    {SDL_SCANCODE_X, 0x2D, 'x', 'X'},
    {SDL_SCANCODE_C, 0x2E, 'c', 'C'},
    {SDL_SCANCODE_V, 0x2F, 'v', 'V'},
    {SDL_SCANCODE_B, 0x30, 'b', 'B'},
    {SDL_SCANCODE_N, 0x31, 'n', 'N'},
    {SDL_SCANCODE_M, 0x32, 'm', 'M'},
    {SDL_SCANCODE_SPACE, 0x39, ' ', ' '},
    {SDL_SCANCODE_F1, 0x3B, 0, 0},
    {SDL_SCANCODE_F2, 0x3C, 0, 0},
    {SDL_SCANCODE_F3, 0x3D, 0, 0},
    {SDL_SCANCODE_F4, 0x3E, 0, 0},
    {SDL_SCANCODE_F5, 0x3F, 0, 0},
    {SDL_SCANCODE_F6, 0x40, 0, 0},
    {SDL_SCANCODE_F7, 0x41, 0, 0},
    {SDL_SCANCODE_F8, 0x42, 0, 0},
    {SDL_SCANCODE_F9, 0x43, 0, 0},
    {SDL_SCANCODE_F10, 0x44, 0, 0},
    {SDL_SCANCODE_HOME, 0x47, 0, 0},
    {SDL_SCANCODE_UP, 0x48, 0, 0},
    {SDL_SCANCODE_PAGEUP, 0x49, 0, 0},
    {SDL_SCANCODE_LEFT, 0x4B, 0, 0},
    {SDL_SCANCODE_RIGHT, 0x4D, 0, 0},
    {SDL_SCANCODE_END, 0x4F, 0, 0},
    {SDL_SCANCODE_DOWN, 0x50, 0, 0},
    {SDL_SCANCODE_PAGEDOWN, 0x51, 0, 0},
};

// The largest 4:3 rectangle in the middle of the window.
SDL_Rect monitor_rect(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Rect r{0, 0, w, h};
    // Cross-multiplied to compare the shapes without fractions. A 1920 x 1080 output is too wide
    // (5760 > 4320), so the picture becomes 1440 wide with 240 left on each side; an 800 x 800
    // output gets 600 rows with 100 above and below.
    if (w * 3 > h * 4) {
        r.w = h * 4 / 3;
        r.x = (w - r.w) / 2;
    } else {
        r.h = w * 3 / 4;
        r.y = (h - r.h) / 2;
    }
    return r;
}

}  // namespace

Key pc_key_of(int sdl_scancode, bool shift, bool ctrl) {
    for (const auto& row : kScanRows) {
        if (row.sdl != sdl_scancode) continue;
        // The BIOS reports Ctrl with the arrows as their own codes.
        if (ctrl && row.pc == 0x4B) return Key{0x73, 0};
        if (ctrl && row.pc == 0x4D) return Key{0x74, 0};
        return Key{row.pc, static_cast<std::uint8_t>(shift ? row.shifted : row.plain)};
    }
    return Key{};
}

SdlGraphics::SdlGraphics(Adapter can_show) : Graphics(can_show) {}

SdlGraphics::~SdlGraphics() {
    close();
}

bool SdlGraphics::display_available() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        return false;
    // Keeps repeated calls from starting the video subsystem again, as SDL counts each start.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void SdlGraphics::mode_changed() {
    if (in_graphics())
        open();
    else
        close();
}

void SdlGraphics::open() {
    // An open window is kept when one graphics mode follows another; then only the texture may
    // need replacing.
    if (!window_) {
        if (!display_available()) return;
        window_ =
            SDL_CreateWindow("KORVEX Plotrex (tm)", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kWindowWidth, kWindowHeight, SDL_WINDOW_RESIZABLE);
        if (!window_) return;
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        // Second try with software drawing, for displays where the default renderer cannot be
        // made.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            // Takes the window down again, so that shows_window() is false and the keyboard falls
            // back to the inner one.
            close();
            return;
        }
        SDL_RaiseWindow(window_);
    }
    // The texture is as high as the mode's picture, so a mode with another number of rows needs a
    // new one.
    if (texture_ && texture_height_ != height()) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                     kGraphicsWidth, height());
        texture_height_ = height();
    }
    present();
}

void SdlGraphics::close() {
    // The texture has to go before its renderer, because destroying the renderer also frees its
    // textures and would leave texture_ dangling.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    // Keys typed in the window but not yet polled are dropped with it.
    keys_.clear();
}

void SdlGraphics::present() {
    if (!window_ || !texture_) return;
    const IndexedPicture p = picture();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(p.width * p.height) * 3);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        const Rgb c = p.palette[p.pixels[i] & 0x0F];
        rgb[3 * i] = c.r;
        rgb[3 * i + 1] = c.g;
        rgb[3 * i + 2] = c.b;
    }
    // With no rectangle given, the whole texture is updated, so the picture must have the
    // texture's size. The last argument is the bytes per row, 1920 for a width of 640.
    SDL_UpdateTexture(texture_, nullptr, rgb.data(), p.width * 3);
    SDL_SetRenderDrawColor(renderer_, p.border.r, p.border.g, p.border.b, 255);
    // Clearing paints the whole output in the border colour; the picture then covers the middle,
    // and the bars around it stay as border.
    SDL_RenderClear(renderer_);
    const SDL_Rect r = monitor_rect(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &r);
    SDL_RenderPresent(renderer_);
}

void SdlGraphics::handle_events() {
    SDL_Event e;
    while (window_ && SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN) {
            const SDL_Keymod mod = static_cast<SDL_Keymod>(e.key.keysym.mod);
            const Key k =
                pc_key_of(e.key.keysym.scancode, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0);
            if (k.scan != 0) keys_.push_back(k);
        } else if (e.type == SDL_QUIT) {
            // Closing the window asks the graph to end, as Esc does.
            keys_.push_back(Key{0x01, 0x1B});
        } else if (e.type == SDL_WINDOWEVENT) {
            // Draws again after any window event, since resizing or uncovering may have spoiled
            // what was shown.
            present();
        }
    }
}

bool SdlGraphics::poll_key(Key& key) {
    handle_events();
    if (keys_.empty()) return false;
    key = keys_.front();
    keys_.pop_front();
    return true;
}

void SdlGraphics::wait(int ms) {
    // With a null event SDL leaves what arrived in its queue, so the next poll_key still finds it.
    if (window_) SDL_WaitEventTimeout(nullptr, ms);
}

Key WindowKeyboard::read_key() {
    for (;;) {
        // A key that key_available() already took from the window is older than those still
        // queued, so it goes first.
        if (has_pending_) {
            has_pending_ = false;
            return pending_;
        }
        if (!window_.shows_window()) return inner_.read_key();
        Key k;
        if (window_.poll_key(k)) return k;
        if (inner_.key_available()) return inner_.read_key();
        // The short limit lets the loop look at the inner keyboard again about every 10 ms, and
        // also notice a window that has closed.
        window_.wait(10);
    }
}

bool WindowKeyboard::key_available() {
    if (has_pending_) return true;
    // Polling removes the key from the window's queue, so it is held in pending_ until read_key()
    // hands it out; asking again before that does not take another.
    if (window_.shows_window() && window_.poll_key(pending_)) {
        has_pending_ = true;
        return true;
    }
    return inner_.key_available();
}

}  // namespace korvex::platform
