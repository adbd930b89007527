// The Linux command line and the DOS switch tail over any bytes: the input is
// the arguments, each ended by a NUL. A valid line's tail, and the raw input
// as a tail, set only the seven switches.
#include "platform/host/command_line.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"
#include "tests/support/test_machine.h"

namespace {

void switches(std::string_view tail) {
    auto bench = std::make_unique<korvex::test::Bench>();
    auto& st = bench->st;
    st.bit_delay_on = 1;
    korvex::parse_switches(bench->cx, tail);
    if (tail.find('/') == std::string_view::npos &&
        (st.switch_a || st.switch_p || st.switch_f || st.switch_c || st.switch_d || st.switch_t ||
         st.bit_delay_on != 1))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        args.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    const auto parsed = korvex::host::parse_command_line(args);
    if (parsed.error.empty()) {
        const auto& line = parsed.line;
        if (line.headless && line.keys_file.empty()) __builtin_trap();
        if (line.capture_kib && korvex::host::capture_paragraphs_for_kib(*line.capture_kib) > 65535)
            __builtin_trap();
        switches(line.dos_tail);
    }
    switches(text);
    return 0;
}
