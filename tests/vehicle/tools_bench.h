// A bench for the definition-file procedures: an in-memory drive whose start
// directory holds GM_TOOLS, and a keyboard that answers every error wait with
// Esc after noting the prompt line, so tests can read the messages shown.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/memory_dos.h"
#include "support/test_machine.h"

namespace korvex::test {

// GM_TOOLS of the root in memory; tools_exists false makes it missing.
class MemoryDos : public InMemoryDos {
  public:
    MemoryDos() : tools(directory("C:\\GM_TOOLS")) {}
    Files& tools;  // files of GM_TOOLS by name
    bool tools_exists = true;
    bool in_tools() const { return current_path() == "C:\\GM_TOOLS"; }

    int change_directory(const std::string& path) override {
        if (!tools_exists && path.size() >= 8 && path.compare(path.size() - 8, 8, "GM_TOOLS") == 0)
            return platform::dos_error::kPathNotFound;
        return InMemoryDos::change_directory(path);
    }
};

class EscKeyboard : public platform::Keyboard {
  public:
    explicit EscKeyboard(const platform::TextVideo& video) : video_(video) {}
    std::vector<std::string> prompts;  // row 24 at each key wait
    platform::Key read_key() override {
        std::string row;
        for (int c = 0; c < platform::kCols; ++c)
            row += static_cast<char>(video_.read_cell(24, c).ch);
        prompts.push_back(row);
        return {platform::scan::kEsc, 0x1B};
    }
    bool key_available() override { return false; }

    // The messages shown, without the surrounding blanks and the Esc hint.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& p : prompts) {
            std::string m = p.substr(8, 50);
            while (!m.empty() && m.back() == ' ') m.pop_back();
            out.push_back(m);
        }
        return out;
    }

  private:
    const platform::TextVideo& video_;
};

struct ToolsBench {
    platform::TextVideo video;
    EscKeyboard keys{video};
    platform::InertMachine machine;
    MemoryDos dos;
    platform::Platform pf{video, keys, machine, dos};
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    ProgramState& st = *state;
    Context cx{st, pf};

    ToolsBench() {
        st.start_dir[0] = '\\';
        st.capture_memory.assign(65536, 0xAA);
    }
    std::string row_text(int row) const {
        std::string s;
        for (int c = 0; c < platform::kCols; ++c)
            s += static_cast<char>(video.read_cell(row, c).ch);
        return s;
    }
    void set_filename(const std::string& name) {
        st.current_filename = {};
        std::copy(name.begin(), name.end(), st.current_filename.begin());
    }
};

}  // namespace korvex::test
