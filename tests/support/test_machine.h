// A small bench for unit tests: the headless screen, a key queue, an inert PC.
// Program tests that need files or the cable use the fuller harness.
#pragma once

#include <deque>
#include <string>

#include "platform/headless/inert_machine.h"
#include "platform/pc_keys.h"
#include "state/program_state.h"

namespace korvex::test {

// Keys in order; characters become the key events the terminal and the key
// scripts give them (platform/pc_keys.h). An empty queue ends the run (3).
class QueueKeyboard : public platform::Keyboard {
  public:
    void push(std::uint8_t scan, std::uint8_t ch = 0) { keys_.push_back({scan, ch}); }
    void type(const std::string& text) {
        for (char c : text)
            if (const auto key = platform::key_for_char(static_cast<std::uint8_t>(c)))
                keys_.push_back(*key);
    }
    void enter() { push(platform::scan::kEnter, 0x0D); }
    void esc() { push(platform::scan::kEsc, 0x1B); }
    platform::Key read_key() override {
        if (keys_.empty()) throw platform::ProgramTerminated{3};
        auto k = keys_.front();
        keys_.pop_front();
        return k;
    }
    bool key_available() override { return !keys_.empty(); }
    std::size_t pending() const { return keys_.size(); }

  private:
    std::deque<platform::Key> keys_;
};

// DOS with no files at all: every call fails as on an empty drive.
class NoDos : public platform::Dos {
  public:
    std::uint8_t current_drive() override { return 2; }
    int select_drive(std::uint8_t) override { return 0; }
    int current_directory(std::uint8_t, std::string& p) override {
        p.clear();
        return 0;
    }
    int change_directory(const std::string&) override { return 3; }
    int create(const std::string&, std::uint8_t, std::uint16_t&) override { return 5; }
    int open(const std::string&, platform::OpenMode, std::uint16_t&) override { return 2; }
    int read(std::uint16_t, std::uint8_t*, std::uint16_t, std::uint16_t&) override { return 6; }
    int write(std::uint16_t, const std::uint8_t*, std::uint16_t, std::uint16_t&) override {
        return 6;
    }
    int close(std::uint16_t) override { return 6; }
    int remove(const std::string&) override { return 2; }
    int seek(std::uint16_t, std::int32_t, platform::SeekOrigin, std::uint32_t&) override {
        return 6;
    }
    int device_info(std::uint16_t, std::uint16_t&) override { return 6; }
    int set_device_info(std::uint16_t, std::uint16_t) override { return 6; }
    int find_first(const std::string&, std::uint8_t, platform::FindData&) override { return 18; }
    int find_next(platform::FindData&) override { return 18; }
    int disk_space(std::uint8_t, platform::DiskSpace& s) override {
        s = {};
        return 0;
    }
    platform::DosDate date() override { return {2003, 3, 7, 5}; }
    platform::DosTime time() override { return {}; }
    void set_critical_error_handler(platform::CriticalErrorHandler) override {}
};

struct Bench {
    platform::TextVideo video;
    QueueKeyboard keys;
    platform::InertMachine machine;
    NoDos dos;
    platform::Platform pf{video, keys, machine, dos};
    ProgramState st;
    Context cx{st, pf};

    std::string row_text(int row) const {
        std::string s;
        for (int c = 0; c < platform::kCols; ++c)
            s += static_cast<char>(video.read_cell(row, c).ch);
        return s;
    }
};

}  // namespace korvex::test
