// A bench for the settings screens: the headless screen, scripted keys that
// remember the screen each time the program waits for one, and a DOS whose
// GM_TOOLS directory lives in memory (with a switch to make writes fail).
#pragma once

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/inert_machine.h"
#include "state/program_state.h"
#include "support/memory_dos.h"
#include "support/test_machine.h"

namespace korvex::test {

// The queued keys; every read records the screen as it stood.
class SnapKeyboard : public QueueKeyboard {
  public:
    explicit SnapKeyboard(const platform::TextVideo& v) : video_(v) {}
    platform::Key read_key() override {
        std::string screen, attrs;
        for (int r = 0; r < platform::kRows; ++r) {
            for (int c = 0; c < platform::kCols; ++c) {
                screen += static_cast<char>(video_.read_cell(r, c).ch);
                attrs += static_cast<char>(video_.read_cell(r, c).attr);
            }
            screen += '\n';
            attrs += '\n';
        }
        seen_.push_back(screen);
        seen_attrs_.push_back(attrs);
        return QueueKeyboard::read_key();
    }
    // The screen at the n-th wait for a key.
    const std::string& screen(std::size_t n) const { return seen_.at(n); }
    std::size_t waits() const { return seen_.size(); }
    // The attribute of a cell at the n-th wait for a key.
    u8 attr_at(std::size_t n, int row, int col) const {
        return static_cast<u8>(seen_attrs_.at(n)[static_cast<std::size_t>(row * 81 + col)]);
    }
    // True when some wait for a key showed the text anywhere on the screen.
    bool was_shown(const std::string& text) const {
        return std::any_of(seen_.begin(), seen_.end(),
                           [&](const std::string& s) { return s.find(text) != std::string::npos; });
    }
    int times_shown(const std::string& text) const {
        return static_cast<int>(
            std::count_if(seen_.begin(), seen_.end(),
                          [&](const std::string& s) { return s.find(text) != std::string::npos; }));
    }

  private:
    const platform::TextVideo& video_;
    std::vector<std::string> seen_;
    std::vector<std::string> seen_attrs_;
};

// GM_TOOLS of the start directory \\KVX in memory, with the switches the
// settings tests turn: a missing GM_TOOLS, writes that store nothing.
class ToolsDos : public InMemoryDos {
  public:
    ToolsDos() : tools(directory("C:\\KVX\\GM_TOOLS")) {
        change_directory("\\KVX");
        directories_changed.clear();
    }
    Files& tools;  // upper-case name -> contents
    bool tools_exist = true;
    bool writes_store_nothing = false;

    int change_directory(const std::string& path) override {
        if (!tools_exist && path.size() >= 8 && path.compare(path.size() - 8, 8, "GM_TOOLS") == 0)
            return platform::dos_error::kPathNotFound;
        return InMemoryDos::change_directory(path);
    }
    int write(std::uint16_t handle, const std::uint8_t* buffer, std::uint16_t count,
              std::uint16_t& put) override {
        if (writes_store_nothing) free_bytes = 0;
        return InMemoryDos::write(handle, buffer, count, put);
    }
};

struct SettingsBench {
    platform::TextVideo video;
    SnapKeyboard keys{video};
    platform::InertMachine machine;
    ToolsDos dos;
    platform::Platform pf{video, keys, machine, dos};
    ProgramState st;
    Context cx{st, pf};

    SettingsBench() {
        st.capture_paragraphs = 4096;  // 64 KiB
        st.capture_memory.assign(4096u * 16u, 0);
        st.frame_length = 25;
        st.start_dir = {'\\', 'K', 'V', 'X'};
    }
    std::string row_text(int row) const {
        std::string s;
        for (int c = 0; c < platform::kCols; ++c)
            s += static_cast<char>(video.read_cell(row, c).ch);
        return s;
    }
    std::vector<u8> file(const std::string& name) { return dos.tools[name]; }
};

}  // namespace korvex::test
