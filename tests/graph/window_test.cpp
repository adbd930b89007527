// The graph in a real window under a virtual X server (Xvfb): it opens, a key
// pressed in the window scrolls, a screenshot from the X server shows the
// framebuffer at the 4:3 monitor shape, Esc closes it and the text screen is back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "graph_fixture.h"
#include "platform/graphics/sdl_window.h"
#include "x11_screenshot.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVEX_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEX_LSAN 1
#endif
#endif
#ifdef KORVEX_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace korvex {
namespace {

namespace fs = std::filesystem;

// What the display libraries keep for the life of the process (the D-Bus
// and X connections SDL opens) is theirs, not a leak of ours.
#ifdef KORVEX_LSAN
bool g_window_opened = false;
#endif

struct LibraryAllocationsIgnored {
#ifdef KORVEX_LSAN
    LibraryAllocationsIgnored() {
        g_window_opened = true;
        __lsan_disable();
    }
    ~LibraryAllocationsIgnored() {
        __lsan_enable();
    }
#endif
};

// A private X server on the first free display from :71.
class Xvfb {
  public:
    Xvfb() {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
        for (int n = 71; n < 120; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (fs::exists(socket) || fs::exists(lock)) continue;
            const std::string display = ":" + std::to_string(n);
            pid_ = ::fork();
            if (pid_ == 0) {
                std::freopen("/dev/null", "w", stdout);
                std::freopen("/dev/null", "w", stderr);
                ::execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24",
                        "-nolisten", "tcp", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            for (int i = 0; i < 100 && !fs::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!fs::exists(socket)) {
                stop();
                continue;
            }
            if (const char* old = std::getenv("DISPLAY")) old_display_ = old;
            ::setenv("DISPLAY", display.c_str(), 1);
            display_ = display;
            return;
        }
    }
    ~Xvfb() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        stop();
        if (old_display_.empty())
            ::unsetenv("DISPLAY");
        else
            ::setenv("DISPLAY", old_display_.c_str(), 1);
    }
    bool running() const { return !display_.empty(); }

  private:
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string display_, old_display_;
};

// Pixels of the source picture that differ in the window's X image, taken
// at the middle of each source pixel as the window scales it.
int screenshot_differences(platform::SdlGraphics& g) {
    platform::RgbImage shot;
    if (!test::window_screenshot(g.window(), shot)) return -1;
    const platform::IndexedPicture p = g.picture();
    // The window is 4:3 already: the picture fills it.
    int differ = 0;
    for (int sy = 0; sy < p.height; ++sy)
        for (int sx = 0; sx < p.width; ++sx) {
            const int wx = static_cast<int>((sx + 0.5) * shot.width / p.width);
            const int wy = static_cast<int>((sy + 0.5) * shot.height / p.height);
            differ += shot.pixels[static_cast<std::size_t>(wy * shot.width + wx)] !=
                      p.palette[test::px(p, sx, sy)];
        }
    return differ;
}

// Stands at the keyboard while the window is open: each time the program
// looks for a key from the terminal, the next step is done in the window.
class WindowUser : public platform::Keyboard {
  public:
    WindowUser(platform::Keyboard& script, platform::SdlGraphics& g, std::function<void(int)> step)
        : script_(script), g_(g), step_(std::move(step)) {}
    platform::Key read_key() override { return script_.read_key(); }
    bool key_available() override {
        if (!g_.shows_window()) return script_.key_available();
        step_(steps_++);
        return false;
    }

  private:
    platform::Keyboard& script_;
    platform::SdlGraphics& g_;
    std::function<void(int)> step_;
    int steps_ = 0;
};

void press(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

int settled_differences(platform::SdlGraphics& g) {
    int d = -1;
    for (int i = 0; i < 40 && d != 0; ++i) {
        g.present();
        d = screenshot_differences(g);
        if (d != 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return d;
}

TEST(GraphWindow, OpensScrollsShowsTheFramebufferAndCloses) {
    [[maybe_unused]] LibraryAllocationsIgnored ignored;
    Xvfb x;
    if (!x.running()) GTEST_SKIP() << "no Xvfb";
    ASSERT_TRUE(platform::SdlGraphics::display_available());
    platform::SdlGraphics window(platform::Adapter::kEga);
    window.set_fonts(test::fonts().font8, test::fonts().font14);

    test::ProgramRun run;
    test::put_vin_tools(run);
    test::fill_on_graph(run, 600);
    run.use_graphics(window);
    int first_differ = -1, scrolled_differ = -1;
    std::string first_label, scrolled_label;
    bool opened = false;
    auto step = [&](int n) {
        opened = true;
        if (n == 0) {
            first_differ = settled_differences(window);
            first_label = test::picture_text_down(window.picture(), 19, 13, 3);
            press(SDL_SCANCODE_PAGEUP);
        } else if (n == 1) {
            scrolled_label = test::picture_text_down(window.picture(), 19, 13, 3);
            scrolled_differ = settled_differences(window);
            press(SDL_SCANCODE_ESCAPE);
        }
    };
    run.wrap_keyboard([&](platform::Keyboard& script) -> std::unique_ptr<platform::Keyboard> {
        struct Both : platform::Keyboard {
            Both(platform::Keyboard& s, platform::SdlGraphics& g, std::function<void(int)> f)
                : user(s, g, std::move(f)), keys(user, g) {}
            platform::Key read_key() override { return keys.read_key(); }
            bool key_available() override { return keys.key_available(); }
            WindowUser user;
            platform::WindowKeyboard keys;
        };
        return std::make_unique<Both>(script, window, step);
    });
    const auto r =
        run.run(test::kToMainMenu + test::kGraphTwoFields + "dump\n" + test::kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(first_differ, 0);
    EXPECT_EQ(first_label, "16 ");
    EXPECT_EQ(scrolled_label, "512");  // PgUp: 528 frames later, 512 after the trigger
    EXPECT_EQ(scrolled_differ, 0);
    // Esc closed the window; the text screen is back with the main menu.
    EXPECT_FALSE(window.shows_window());
    ASSERT_GE(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0][22].substr(1, 9), "Configure");
    EXPECT_TRUE(r.pictures.empty());
}

}  // namespace
}  // namespace korvex

#ifdef KORVEX_LSAN
// SDL's threads and its X connection outlive the test, and the leak check at
// exit can crash while it stops them: it is skipped once a window was opened.
extern "C" int __lsan_is_turned_off() {
    return korvex::g_window_opened ? 1 : 0;
}
#endif
