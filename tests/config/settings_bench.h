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
#include "support/test_machine.h"

namespace korvex::test {

// Keys by scan code and character; every read records the screen as it stood.
class SnapKeyboard : public platform::Keyboard {
  public:
    explicit SnapKeyboard(const platform::TextVideo& v) : video_(v) {}
    void push(u8 scan, u8 ch = 0) { keys_.push_back({scan, ch}); }
    // Characters as the terminal backend sends them; letters and digits carry
    // the scan code of their key.
    void type(const std::string& s) {
        static const std::string kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
        static const u8 kFirst[] = {0x02, 0x10, 0x1E, 0x2C};
        for (char c : s) {
            u8 scan = c == ' ' ? 0x39 : 0x35;
            for (int r = 0; r < 4; ++r) {
                const auto at = kRows[r].find(static_cast<char>(std::tolower(static_cast<u8>(c))));
                if (at != std::string::npos) scan = static_cast<u8>(kFirst[r] + at);
            }
            push(scan, static_cast<u8>(c));
        }
    }
    void enter() { push(platform::scan::kEnter, 0x0D); }
    void esc() { push(platform::scan::kEsc, 0x1B); }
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
        if (keys_.empty()) throw platform::ProgramTerminated{3};
        auto k = keys_.front();
        keys_.pop_front();
        return k;
    }
    bool key_available() override { return !keys_.empty(); }
    // The screen at the n-th wait for a key.
    const std::string& screen(std::size_t n) const { return seen_.at(n); }
    std::size_t waits() const { return seen_.size(); }
    // The attribute of a cell at the n-th wait for a key.
    u8 attr_at(std::size_t n, int row, int col) const {
        return static_cast<u8>(seen_attrs_.at(n)[static_cast<std::size_t>(row * 81 + col)]);
    }
    std::size_t pending() const { return keys_.size(); }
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
    std::deque<platform::Key> keys_;
    std::vector<std::string> seen_;
    std::vector<std::string> seen_attrs_;
};

// GM_TOOLS in memory: names are compared in upper case; any directory whose
// last part is GM_TOOLS is the tools directory, every other one the start.
class ToolsDos : public NoDos {
  public:
    std::map<std::string, std::vector<u8>> tools;  // upper-case name -> contents
    bool tools_exist = true;
    bool writes_store_nothing = false;
    bool has_rename = true;      // false: answers as a DOS without function 56h
    int renames_that_work = -1;  // from then on every rename is refused (access denied)
    int creates = 0;

    int change_directory(const std::string& path) override {
        std::string up = upper(path);
        const bool to_tools = up.size() >= 8 && up.compare(up.size() - 8, 8, "GM_TOOLS") == 0;
        if (to_tools && !tools_exist) return 3;
        in_tools_ = to_tools;
        return 0;
    }
    int current_directory(std::uint8_t, std::string& p) override {
        p = in_tools_ ? "GM_TOOLS" : "";
        return 0;
    }
    int create(const std::string& name, std::uint8_t, std::uint16_t& handle) override {
        if (!in_tools_) return 5;
        ++creates;
        open_name_ = upper(name);
        tools[open_name_].clear();
        handle = 5;
        return 0;
    }
    int open(const std::string& name, platform::OpenMode, std::uint16_t& handle) override {
        const std::string up = upper(name);
        if (!in_tools_ || tools.count(up) == 0) return 2;
        open_name_ = up;
        read_pos_ = 0;
        handle = 5;
        return 0;
    }
    int read(std::uint16_t, std::uint8_t* buffer, std::uint16_t count,
             std::uint16_t& got) override {
        const auto& f = tools[open_name_];
        got = static_cast<std::uint16_t>(std::min<std::size_t>(count, f.size() - read_pos_));
        std::copy_n(f.begin() + static_cast<long>(read_pos_), got, buffer);
        read_pos_ += got;
        return 0;
    }
    int write(std::uint16_t, const std::uint8_t* buffer, std::uint16_t count,
              std::uint16_t& put) override {
        put = writes_store_nothing ? 0 : count;
        auto& f = tools[open_name_];
        f.insert(f.end(), buffer, buffer + put);
        return 0;
    }
    int close(std::uint16_t) override { return 0; }
    int remove(const std::string& name) override {
        return in_tools_ && tools.erase(upper(name)) == 1 ? 0 : 2;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (!has_rename) return 1;
        if (renames_that_work == 0) return 5;
        if (renames_that_work > 0) --renames_that_work;
        const std::string f = upper(from), t = upper(to);
        if (!in_tools_ || tools.count(f) == 0) return 2;
        if (tools.count(t) != 0) return 5;
        tools[t] = tools[f];
        tools.erase(f);
        return 0;
    }

    static std::string upper(std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<u8>(c)));
        const auto slash = s.find_last_of("\\/");
        return slash == std::string::npos ? s : s.substr(slash + 1);
    }

  private:
    bool in_tools_ = false;
    std::string open_name_;
    std::size_t read_pos_ = 0;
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
