// korvex-export: a data file (.GDF) as CSV, one row per frame, for the
// programs that users of today's loggers open first.
//
//   korvex-export FILE.GDF [--metric] [-o OUT.csv] [--tools DIR]
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "common/tool_program.h"
#include "csv_table.h"
#include "files/data_file.h"
#include "shell/files.h"
#include "vehicle/definition_files.h"

namespace fs = std::filesystem;
using namespace korvex;

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitBadFile = 2;
constexpr int kExitWriteFailed = 3;

int usage() {
    std::cerr << "usage: korvex-export FILE.GDF [--metric] [-o OUT.csv] [--tools DIR]\n"
                 "  FILE.GDF  a data file saved by KORVEX (a frame file or a buffer file)\n"
                 "  --metric  values in metric units (default: English)\n"
                 "  -o OUT    write the table to OUT (default: standard output)\n"
                 "  DIR       the GM_TOOLS directory (default: ./GM_TOOLS)\n";
    return kExitUsage;
}

// Writes beside the target and renames it into place, so an older table of
// that name stays whole until the new one is complete.
bool write_replacing(const fs::path& target, const std::string& text) {
    // The new file lies in the target's own directory, so the rename need not cross file systems.
    // A leftover of that name is overwritten.
    const fs::path fresh = target.string() + ".new";
    {
        // Binary mode keeps the CR LF line ends as they are. The enclosing block closes the file
        // before the rename, which some platforms refuse for an open file.
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered data may fail only when it is written out, so the flush comes before the test.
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
            // An -o or --tools without a value ends here, like an unknown option.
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
    // The extra brackets around the first iterator keep this from being read as a function
    // declaration.
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    DataFile file;
    // Parsed before any system is loaded, because the file itself names the system to load.
    const ParseOutcome parsed = parse_data_file(bytes, file);
    if (!parsed.ok()) {
        std::cerr << "korvex-export: " << input << " is not a usable data file: " << parsed.reason
                  << "\n";
        return kExitBadFile;
    }

    const auto tools_dir = tool_support::tools_directory(tools);
    if (!tools_dir) {
        std::cerr << "korvex-export: no tools directory " << tools << "\n";
        return kExitUsage;
    }
    tool_support::ToolProgram program(*tools_dir, "korvex-export", metric);
    Context& cx = program.cx();
    ProgramState& st = program.st();
    if (!program.load_system(file.system_id())) {
        // Messages go to standard error, since standard output is kept for the table.
        for (const auto& m : program.messages()) std::cerr << "korvex-export: " << m << "\n";
        if (program.messages().empty())
            std::cerr << "korvex-export: " << file.system_id() << " could not be loaded\n";
        return kExitBadFile;
    }
    // current_code_numbers looks its texts up without naming a set, so the set is chosen here,
    // before the first row.
    select_code_texts(cx, st.code_text_set);
    // The file's frame length stands, as a retrieve keeps it.
    st.frame_length = file.frame_length;

    // Needs the file's frame length set just above: the columns depend on it, and frame_row
    // repeats the same scan for its values.
    std::vector<export_tool::Row> rows{export_tool::header_row(cx)};
    // With a prestore_length of 20 the first row is numbered -20 and the frame at index 20, the
    // trigger, is 0. A frame file starts at 0. The cast comes before the minus so that an unsigned
    // length cannot wrap.
    const long first = file.is_buffer() ? -static_cast<long>(file.prestore_length) : 0;
    for (std::size_t i = 0; i < file.frame_count(); ++i) {
        const auto frame = file.frame(i);
        // Cleared for each frame, so that bytes past the end of a short one are zero and not left
        // from the frame before.
        st.current_frame.fill(0);
        std::copy(frame.begin(), frame.end(), st.current_frame.begin());
        rows.push_back(export_tool::frame_row(cx, first + static_cast<long>(i)));
    }
    // The whole table is built in memory before any output is opened, so an older file is not
    // touched while frames are still being converted.
    const std::string text = export_tool::csv_text(rows);
    if (output.empty()) {
        std::cout << text;
        // Flushed before the stream is tested, so that a write that fails late still shows in the
        // exit code.
        std::cout.flush();
        return std::cout ? 0 : kExitWriteFailed;
    }
    if (!write_replacing(output, text)) {
        std::cerr << "korvex-export: cannot write " << output << "\n";
        return kExitWriteFailed;
    }
    return 0;
}
