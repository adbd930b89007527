// korvex-decode: loads a system definition from GM_TOOLS through the program's
// own loader and prints the fields of one frame as the report would show them.
//
//   korvex-decode [--tools DIR] [--metric] SYSTEM_ID HEXBYTES
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame_lines.h"
#include "platform/headless/headless_video.h"
#include "platform/headless/inert_machine.h"
#include "platform/posix/posix_dos.h"
#include "shell/files.h"
#include "vehicle/definition_files.h"
#include "vehicle/definition_record.h"

namespace fs = std::filesystem;
using namespace korvex;

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitLoadFailed = 2;
constexpr std::size_t kScratchBytes = kMasterImageLimit;  // room for a whole master image

int usage() {
    std::cerr << "usage: korvex-decode [--tools DIR] [--metric] SYSTEM_ID HEXBYTES\n"
                 "  DIR       the GM_TOOLS directory (default: ./GM_TOOLS)\n"
                 "  SYSTEM_ID the 7-character system identifier, e.g. GM6TBI1\n"
                 "  HEXBYTES  the frame bytes in hex, frame order (blanks and colons ignored)\n";
    return kExitUsage;
}

std::optional<std::vector<u8>> parse_hex(const std::string& text) {
    std::vector<u8> out;
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c != ' ' && c != ':' && c != ',' && c != '\t') {
            return std::nullopt;
        }
    }
    if (digits.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<u8>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Answers every key wait with Esc and keeps the prompt line shown at that
// moment: that is where the program's error messages stand.
class MessageKeyboard : public platform::Keyboard {
  public:
    explicit MessageKeyboard(const platform::TextVideo& video) : video_(video) {}
    platform::Key read_key() override {
        std::string row;
        for (int c = 8; c < 58; ++c) row += static_cast<char>(video_.read_cell(24, c).ch);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        if (!row.empty()) messages.push_back(row);
        return {platform::scan::kEsc, 0x1B};
    }
    bool key_available() override { return false; }
    std::vector<std::string> messages;

  private:
    const platform::TextVideo& video_;
};

// The program finds its files in GM_TOOLS below the start directory; a tools
// directory of another name is reached through a link in a scratch directory.
class StartDirectory {
  public:
    explicit StartDirectory(const fs::path& tools) {
        std::string base = tools.filename().string();
        for (auto& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (base == kToolsDirectory) {
            path_ = tools.parent_path();
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "korvex-decode-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        scratch_ = pattern;
        std::error_code ec;
        fs::create_directory_symlink(tools, scratch_ / kToolsDirectory, ec);
        path_ = scratch_;
    }
    ~StartDirectory() {
        std::error_code ec;
        if (!scratch_.empty()) fs::remove_all(scratch_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
    fs::path scratch_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string tools = kToolsDirectory;
    bool metric = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tools" && i + 1 < argc) {
            tools = argv[++i];
        } else if (a == "--metric") {
            metric = true;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return usage();
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2) return usage();
    const std::string system_id = args[0];
    const auto frame = parse_hex(args[1]);
    if (system_id.size() != 7) {
        std::cerr << "korvex-decode: SYSTEM_ID must have 7 characters\n";
        return kExitUsage;
    }
    if (!frame) {
        std::cerr << "korvex-decode: HEXBYTES must be pairs of hex digits\n";
        return kExitUsage;
    }
    std::error_code ec;
    const fs::path tools_dir = fs::canonical(tools, ec);
    if (ec || !fs::is_directory(tools_dir)) {
        std::cerr << "korvex-decode: no tools directory " << tools << "\n";
        return kExitUsage;
    }
    const StartDirectory start(tools_dir);

    platform::PosixDosOptions options;
    options.start_dir = start.path().string();
    platform::PosixDos dos(options);
    platform::HeadlessVideo video;
    MessageKeyboard keys(video);
    platform::InertMachine machine;
    platform::Platform pf{video, keys, machine, dos};
    auto state = std::make_unique<ProgramState>();
    ProgramState& st = *state;
    Context cx{st, pf};

    std::string dir;
    const u8 drive = dos.current_drive();
    dos.current_directory(drive, dir);
    const std::string start_dir = "\\" + dir;
    std::copy_n(start_dir.begin(), std::min(start_dir.size(), st.start_dir.size() - 1),
                st.start_dir.begin());
    st.start_drive = st.data_drive = static_cast<char>('A' + drive);
    st.capture_memory.assign(kScratchBytes, 0);
    st.metric_units = metric ? 1 : 0;

    set_current_filename(cx, system_id + ".DDF");
    if (load_system_definition(cx) != kStatusOk) {
        for (const auto& m : keys.messages) std::cout << m << "\n";
        if (keys.messages.empty())
            std::cerr << "korvex-decode: " << system_id << " could not be loaded\n";
        return kExitLoadFailed;
    }
    if (frame->size() != st.frame_length) {
        std::cerr << "korvex-decode: " << system_id << " has frames of " << st.frame_length
                  << " bytes, HEXBYTES gave " << frame->size() << "\n";
        return kExitUsage;
    }
    std::copy(frame->begin(), frame->end(), st.current_frame.begin());
    st.units_drawn = 0;
    for (const auto& line : decode_tool::frame_lines(cx)) std::cout << line << "\n";
    return 0;
}
