// The graphics screen in a real window (SDL2): it opens when the program
// enters a graphics mode and closes when it leaves it, shows the picture at
// the 4:3 shape of a PC monitor (so CGA and EGA pixels keep their aspect),
// and hands its keys to the keyboard as PC scan codes while it has them.
#pragma once

#include <deque>

#include "platform/graphics.h"
#include "platform/keyboard.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace korvex::platform {

class SdlGraphics : public Graphics {
  public:
    explicit SdlGraphics(Adapter can_show);
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    // True when a display can be reached (SDL's video starts).
    static bool display_available();

    bool shows_window() const override { return window_ != nullptr; }
    void present() override;

    // Handles the window's events; true with a key when one came.
    bool poll_key(Key& key);
    // Waits up to ms for an event of the window.
    void wait(int ms);
    // The open window, for a screenshot; nullptr when closed.
    SDL_Window* window() const { return window_; }

  protected:
    void mode_changed() override;

  private:
    void open();
    void close();
    void handle_events();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_height_ = 0;
    std::deque<Key> keys_;
};

// Keys of the window first while it is open, the terminal's otherwise (and
// meanwhile, so that a key typed in the terminal still counts).
class WindowKeyboard : public Keyboard {
  public:
    WindowKeyboard(Keyboard& inner, SdlGraphics& window) : inner_(inner), window_(window) {}
    Key read_key() override;
    bool key_available() override;

  private:
    Keyboard& inner_;
    SdlGraphics& window_;
    bool has_pending_ = false;
    Key pending_{};
};

// PC scan code and character of an SDL key; scan 0 for keys the PC program
// does not know.
Key pc_key_of(int sdl_scancode, bool shift, bool ctrl);

}  // namespace korvex::platform
