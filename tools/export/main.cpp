// korvex-export: a data file (.GDF) as CSV, one row per frame, for the
// programs that users of today's loggers open first.
//
//   korvex-export FILE.GDF [--metric] [-o OUT.csv] [--tools DIR]
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "csv_table.h"
#include "files/data_file.h"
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
constexpr int kExitBadFile = 2;
constexpr int kExitWriteFailed = 3;
constexpr std::size_t kScratchBytes = kMasterImageLimit;  // room for a whole master image

int usage() {
    std::cerr << "usage: korvex-export FILE.GDF [--metric] [-o OUT.csv] [--tools DIR]\n"
                 "  FILE.GDF  a data file saved by KORVEX (a frame file or a buffer file)\n"
                 "  --metric  values in metric units (default: English)\n"
                 "  -o OUT    write the table to OUT (default: standard output)\n"
                 "  DIR       the GM_TOOLS directory (default: ./GM_TOOLS)\n";
    return kExitUsage;
}

// Answers every key wait with Esc and keeps the message on the prompt line.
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
        std::string pattern = (fs::temp_directory_path() / "korvex-export-XXXXXX").string();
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
    StartDirectory(const StartDirectory&) = delete;
    StartDirectory& operator=(const StartDirectory&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
    fs::path scratch_;
};

// Writes beside the target and renames it into place, so an older table of
// that name stays whole until the new one is complete.
bool write_replacing(const fs::path& target, const std::string& text) {
    const fs::path fresh = target.string() + ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(fresh, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(fresh, target, ec);
    if (ec) fs::remove(fresh, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tools = kToolsDirectory;
    std::string output;
    std::string input;
    bool metric = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--metric") {
            metric = true;
        } else if ((a == "-o" || a == "--output") && i + 1 < argc) {
            output = argv[++i];
        } else if (a == "--tools" && i + 1 < argc) {
            tools = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else if (input.empty()) {
            input = a;
        } else {
            return usage();
        }
    }
    if (input.empty()) return usage();

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "korvex-export: cannot read " << input << "\n";
        return kExitBadFile;
    }
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    DataFile file;
    const ParseOutcome parsed = parse_data_file(bytes, file);
    if (!parsed.ok()) {
        std::cerr << "korvex-export: " << input << " is not a usable data file: " << parsed.reason
                  << "\n";
        return kExitBadFile;
    }

    std::error_code ec;
    const fs::path tools_dir = fs::canonical(tools, ec);
    if (ec || !fs::is_directory(tools_dir)) {
        std::cerr << "korvex-export: no tools directory " << tools << "\n";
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

    set_current_filename(cx, file.system_id() + ".DDF");
    if (load_system_definition(cx) != kStatusOk) {
        for (const auto& m : keys.messages) std::cerr << "korvex-export: " << m << "\n";
        if (keys.messages.empty())
            std::cerr << "korvex-export: " << file.system_id() << " could not be loaded\n";
        return kExitBadFile;
    }
    select_code_texts(cx, st.code_text_set);
    // The file's frame length stands, as a retrieve keeps it.
    st.frame_length = file.frame_length;

    std::vector<export_tool::Row> rows{export_tool::header_row(cx)};
    const long first = file.is_buffer() ? -static_cast<long>(file.prestore_length) : 0;
    for (std::size_t i = 0; i < file.frame_count(); ++i) {
        const auto frame = file.frame(i);
        st.current_frame.fill(0);
        std::copy(frame.begin(), frame.end(), st.current_frame.begin());
        rows.push_back(export_tool::frame_row(cx, first + static_cast<long>(i)));
    }
    const std::string text = export_tool::csv_text(rows);
    if (output.empty()) {
        std::cout << text;
        std::cout.flush();
        return std::cout ? 0 : kExitWriteFailed;
    }
    if (!write_replacing(output, text)) {
        std::cerr << "korvex-export: cannot write " << output << "\n";
        return kExitWriteFailed;
    }
    return 0;
}
