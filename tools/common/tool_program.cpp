/*
 * Runs the program's own definition loader without a user. The constructor turns a tools directory
 * into a start directory the program can search, opens the DOS file services there and fills in
 * the program state. A load then works on that shared state, and prompts raised on the way are
 * answered with Esc while their text is collected.
 */
#include "common/tool_program.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "shell/files.h"
#include "vehicle/definition_files.h"
#include "vehicle/definition_record.h"

namespace fs = std::filesystem;

namespace korvex::tool_support {

namespace {

constexpr std::size_t kScratchBytes = kMasterImageLimit;  // room for a whole master image

platform::PosixDosOptions dos_options(const fs::path& start_dir) {
    platform::PosixDosOptions options;
    options.start_dir = start_dir.string();
    return options;
}

}  // namespace

platform::Key MessageKeyboard::read_key() {
    std::string row;
    // Columns 8 to 57 of row 24 are read; a row left empty after trimming adds no message.
    for (int c = 8; c < 58; ++c) row += static_cast<char>(video_.read_cell(24, c).ch);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (!row.empty()) messages.push_back(row);
    return {platform::scan::kEsc, 0x1B};
}

StartDirectory::StartDirectory(const fs::path& tools, const std::string& tool_name) {
    std::string base = tools.filename().string();
    for (auto& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (base == kToolsDirectory) {
        path_ = tools.parent_path();
        return;
    }
    std::string pattern = (fs::temp_directory_path() / (tool_name + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name. On failure both
    // paths stay empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) == nullptr) return;
    scratch_ = pattern;
    std::error_code ec;
    fs::create_directory_symlink(tools, scratch_ / kToolsDirectory, ec);
    path_ = scratch_;
}

StartDirectory::~StartDirectory() {
    std::error_code ec;
    // remove_all deletes the symlink itself without following it, so the user's tools directory
    // survives.
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

std::optional<fs::path> tools_directory(const std::string& tools) {
    std::error_code ec;
    fs::path dir = fs::canonical(tools, ec);
    if (ec || !fs::is_directory(dir)) return std::nullopt;
    return dir;
}

// Members are built in declaration order: start_ must precede dos_, which needs its path.
ToolProgram::ToolProgram(const fs::path& tools_dir, const std::string& tool_name, bool metric)
    : start_(tools_dir, tool_name),
      dos_(dos_options(start_.path())),
      keys_(video_),
      pf_{video_, keys_, machine_, dos_},
      state_(std::make_unique<ProgramState>()),
      cx_{*state_, pf_} {
    ProgramState& st = *state_;
    std::string dir;
    const u8 drive = dos_.current_drive();
    dos_.current_directory(drive, dir);
    const std::string start_dir = "\\" + dir;
    // Copies at most size - 1 characters, so a long path is cut and the last element stays
    // untouched.
    std::copy_n(start_dir.begin(), std::min(start_dir.size(), st.start_dir.size() - 1),
                st.start_dir.begin());
    st.start_drive = st.data_drive = static_cast<char>('A' + drive);
    st.capture_memory.assign(kScratchBytes, 0);
    st.metric_units = metric ? 1 : 0;
}

bool ToolProgram::load_system(const std::string& system_id) {
    set_current_filename(cx_, system_id + ".DDF");
    return load_system_definition(cx_) == kStatusOk;
}

}  // namespace korvex::tool_support
