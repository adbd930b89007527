// korvex-decode: loads a system definition from GM_TOOLS through the program's
// own loader and prints the fields of one frame as the report would show them.
//
//   korvex-decode [--tools DIR] [--metric] SYSTEM_ID HEXBYTES
#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/tool_program.h"
#include "frame_lines.h"
#include "shell/files.h"

using namespace korvex;

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitLoadFailed = 2;

int usage() {
    std::cerr << "usage: korvex-decode [--tools DIR] [--metric] SYSTEM_ID HEXBYTES\n"
                 "  DIR       the GM_TOOLS directory (default: ./GM_TOOLS)\n"
                 "  SYSTEM_ID the 7-character system identifier, e.g. GM6TBI1\n"
                 "  HEXBYTES  the frame bytes in hex, frame order (blanks and colons ignored)\n";
    return kExitUsage;
}

// Separators are dropped before the digits are paired, so "1 23 4" reads as 12 34. An odd number
// of digits or any other character gives no value. An empty text gives an empty frame, which the
// length test in main then judges.
std::optional<std::vector<u8>> parse_hex(const std::string& text) {
    std::vector<u8> out;
    std::string digits;
    for (const char c : text) {
        // isxdigit is undefined for negative values other than EOF, hence the cast.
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
            // A --tools without a directory after it ends up here too. A word with a single dash
            // is taken as a positional argument.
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
    const auto tools_dir = tool_support::tools_directory(tools);
    // The program below is built from *tools_dir, so this test has to come first.
    if (!tools_dir) {
        std::cerr << "korvex-decode: no tools directory " << tools << "\n";
        return kExitUsage;
    }
    tool_support::ToolProgram program(*tools_dir, "korvex-decode", metric);
    ProgramState& st = program.st();
    if (!program.load_system(system_id)) {
        // The loader's own messages go to standard output, in place of the frame lines; the
        // general message is used only when there are none.
        for (const auto& m : program.messages()) std::cout << m << "\n";
        if (program.messages().empty())
            std::cerr << "korvex-decode: " << system_id << " could not be loaded\n";
        return kExitLoadFailed;
    }
    // The frame length is known only after the load. It must match exactly, since missing bytes
    // would be printed from whatever current_frame already held.
    if (frame->size() != st.frame_length) {
        std::cerr << "korvex-decode: " << system_id << " has frames of " << st.frame_length
                  << " bytes, HEXBYTES gave " << frame->size() << "\n";
        return kExitUsage;
    }
    std::copy(frame->begin(), frame->end(), st.current_frame.begin());
    // With 0 the value texts keep their units; slot_value in the exporter sets 1 to get them
    // without.
    st.units_drawn = 0;
    for (const auto& line : decode_tool::frame_lines(program.cx())) std::cout << line << "\n";
    return 0;
}
