/*
 * Switches the terminal to full-screen curses mode and back. The state is global because the
 * signal handlers and the exit hook have no object to work on. The constructor saves the modes,
 * starts curses and collects the reset strings before it sets g_active and installs the handlers.
 * restore and on_fatal_signal both clear g_active by exchange, so whichever runs first does the
 * reset and the other skips it.
 */
#include "platform/terminal/terminal_session.h"

#include <curses.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace korvex::platform {
namespace {

// What a signal handler needs to put the terminal back without curses (which
// is not safe inside a handler): the terminal modes and the reset sequence.
termios g_saved_modes{};
bool g_have_modes = false;
char g_reset[256] = {};
std::size_t g_reset_len = 0;
std::atomic<bool> g_active{false};
volatile sig_atomic_t g_resized = 0;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void append_cap(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    // tigetstr gives null for an absent capability and -1 for a name that is not a string
    // capability.
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
    std::size_t n = std::strlen(s);
    // A string that does not fit is left out whole, since half an escape sequence would garble the
    // terminal.
    if (g_reset_len + n >= sizeof g_reset) return;
    std::memcpy(g_reset + g_reset_len, s, n);
    g_reset_len += n;
}

// Raises the signal again under its default action, so the parent process sees that the signal
// ended the program.
void on_fatal_signal(int sig) {
    if (g_active.exchange(false)) {
        if (g_reset_len) (void)!::write(STDOUT_FILENO, g_reset, g_reset_len);
        if (g_have_modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void on_resize(int) {
    g_resized = 1;
}

void restore_at_exit() {
    TerminalSession::restore();
}

}  // namespace

bool TerminalSession::available() {
    return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
}

TerminalSession::TerminalSession() {
    // Has to come before newterm and cbreak, which change these modes.
    g_have_modes = ::tcgetattr(STDIN_FILENO, &g_saved_modes) == 0;
    // Line characters and arrows need a UTF-8 character set; C.UTF-8 is always there.
    ::setlocale(LC_ALL, "");
    if (std::strcmp(::nl_langinfo(CODESET), "UTF-8") != 0) ::setlocale(LC_CTYPE, "C.UTF-8");
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot drive the terminal of type \"") +
                                 (term ? term : "") +
                                 "\"; try TERM=xterm-256color, or run with --headless");
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // keys are decoded from the raw bytes
    if (has_colors()) {
        start_color();
    }
    // Lookups need the terminal description newterm has loaded. Starting from 0 keeps a second
    // session from appending the strings twice.
    g_reset_len = 0;
    append_cap("sgr0");
    append_cap("cnorm");
    append_cap("clear");
    append_cap("rmcup");
    g_active = true;
    static bool registered = false;
    if (!registered) {
        std::atexit(restore_at_exit);
        registered = true;
    }
    for (int sig : kFatalSignals) {
        struct sigaction sa {};
        sa.sa_handler = on_fatal_signal;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, nullptr);
    }
    struct sigaction wa {};
    wa.sa_handler = on_resize;
    sigemptyset(&wa.sa_mask);
    ::sigaction(SIGWINCH, &wa, nullptr);
}

TerminalSession::~TerminalSession() {
    restore();
}

void TerminalSession::restore() {
    if (!g_active.exchange(false)) return;
    curs_set(1);
    attrset(A_NORMAL);
    clear();
    refresh();
    endwin();
    if (g_have_modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
    for (int sig : kFatalSignals) ::signal(sig, SIG_DFL);
}

bool TerminalSession::take_resize() {
    if (!g_resized) return false;
    // Several size changes between two calls count as one.
    g_resized = 0;
    return true;
}

}  // namespace korvex::platform
