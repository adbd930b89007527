// The terminal for the length of a run: set up for full-screen output and
// single key presses, and put back as it was on every way out (normal end,
// exit(), an exception, SIGINT, SIGTERM, SIGHUP, SIGQUIT).
#pragma once

namespace korvex::platform {

class TerminalSession {
  public:
    // False (with nothing changed) when stdin or stdout is not a terminal.
    static bool available();
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Puts the terminal back; safe to call more than once.
    static void restore();
    // True once after the window changed size.
    static bool take_resize();
};

}  // namespace korvex::platform
