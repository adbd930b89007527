// The program's own loader of system definitions run from a command-line tool:
// the POSIX file services over a tools directory, a screen nobody sees, keys
// that answer Esc, and a PC with nothing attached.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_video.h"
#include "platform/headless/inert_machine.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/posix/posix_dos.h"
#include "state/program_state.h"

namespace korvex::tool_support {

// Answers every key wait with Esc and keeps the prompt line shown at that
// moment: that is where the program's error messages stand.
class MessageKeyboard : public platform::Keyboard {
  public:
    explicit MessageKeyboard(const platform::TextVideo& video) : video_(video) {}
    platform::Key read_key() override;
    bool key_available() override { return false; }
    std::vector<std::string> messages;

  private:
    const platform::TextVideo& video_;
};

// The program finds its files in GM_TOOLS below the start directory; a tools
// directory of another name is reached through a link in a scratch directory
// (named after the tool), removed again with this object.
class StartDirectory {
  public:
    StartDirectory(const std::filesystem::path& tools, const std::string& tool_name);
    ~StartDirectory();
    StartDirectory(const StartDirectory&) = delete;
    StartDirectory& operator=(const StartDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path scratch_;
};

// The tools directory a user named, made absolute; nothing when it is not a directory.
std::optional<std::filesystem::path> tools_directory(const std::string& tools);

// One program over a tools directory, with start_dir, the start and data
// drives and the capture memory as start-up leaves them.
class ToolProgram {
  public:
    ToolProgram(const std::filesystem::path& tools_dir, const std::string& tool_name, bool metric);
    ToolProgram(const ToolProgram&) = delete;
    ToolProgram& operator=(const ToolProgram&) = delete;

    Context& cx() { return cx_; }
    ProgramState& st() { return *state_; }
    // Loads SYSTEM_ID.DDF from GM_TOOLS; when it fails, messages() holds
    // what the program showed (possibly nothing).
    bool load_system(const std::string& system_id);
    const std::vector<std::string>& messages() const { return keys_.messages; }

  private:
    StartDirectory start_;
    platform::PosixDos dos_;
    platform::HeadlessVideo video_;
    MessageKeyboard keys_;
    platform::InertMachine machine_;
    platform::Platform pf_;
    std::unique_ptr<ProgramState> state_;
    Context cx_;
};

}  // namespace korvex::tool_support
