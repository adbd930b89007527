// Line recordings over any bytes: refused with the line that broke them, or a
// list of edges whose times never go back, with its provenance.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/sim/line_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = korvex::sim::parse_line_recording(text);
    if (!parsed.recording) {
        if (parsed.error.rfind("line ", 0) != 0) __builtin_trap();
        return 0;
    }
    const auto& rec = *parsed.recording;
    if (rec.source.empty()) __builtin_trap();
    for (std::size_t i = 1; i < rec.edges.size(); ++i)
        if (rec.edges[i].t_us < rec.edges[i - 1].t_us) __builtin_trap();
    korvex::sim::LineReplay replay(rec);
    std::uint64_t until = 0;
    for (std::uint64_t t = 0; t < replay.end_counts() && t < 1'000'000; t = until) {
        replay.vehicle_pulls_low(t, until);
        if (until <= t) __builtin_trap();
    }
    return 0;
}
