// Keys from the terminal, decoded into PC scan codes and characters. Waiting
// for a key keeps the screen shown and lets the machine's time run on, as it
// does on a PC while the BIOS waits.
#pragma once

#include <chrono>
#include <deque>
#include <string>

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_video.h"

namespace korvex::platform {

class TerminalKeyboard : public Keyboard {
  public:
    TerminalKeyboard(TerminalVideo& video, Machine& machine) : video_(video), machine_(machine) {}

    Key read_key() override;
    bool key_available() override;

  private:
    // Reads what the terminal has sent, waiting at most timeout_ms (-1: none).
    void fill(int timeout_ms);
    void decode(bool final);

    TerminalVideo& video_;
    Machine& machine_;
    std::string pending_;
    std::chrono::steady_clock::time_point pending_since_{};
    std::deque<Key> keys_;
};

}  // namespace korvex::platform
