// The graph's max/min search over a full record of 65535 frames, against a
// plain pass over the same frame bytes; prints graph_search_ratio R (the
// search's time over the plain pass's; the goal is at most 20), and the same
// for a field of a byte pair, whose number is worked out frame by frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "decode/frame_layout.h"
#include "graph/graph_values.h"
#include "tests/support/test_machine.h"

namespace {

using namespace korvex;
using Clock = std::chrono::steady_clock;

constexpr u16 kFrames = 65535;
constexpr u16 kLength = 20;
constexpr u8 kRpmCode = 1;      // a value conversion with digits and a unit
constexpr u8 kPeriodCode = 80;  // engine speed from the period in this byte and the next

double best_seconds(int runs, const std::function<void()>& f) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

// The search's best time for the field of frame byte 3 converted by the code.
double search_seconds(test::Bench& bench, u8 code) {
    ProgramState& st = bench.st;
    st.fields[0] = {lookup_formatter(FormatterTable::kValue, code), 35, 1, code};
    GraphPanel panel{};
    if (!find_panel_field(st, 1, panel)) {
        std::fprintf(stderr, "no field in slot 1\n");
        std::exit(1);
    }
    return best_seconds(5, [&] { search_range(bench.cx, panel, 237); });
}

}  // namespace

int main() {
    auto bench = std::make_unique<test::Bench>();
    ProgramState& st = bench->st;
    st.frame_length = kLength;
    st.field_count = 1;
    st.frame_layout[3] = {kKindValueByte, 0};
    st.prestore_length = 16;
    st.record_length = kFrames;
    st.quiet = 3;
    st.capture_memory.assign(static_cast<std::size_t>(kFrames) * kLength, 0);
    for (std::size_t i = 0; i < st.capture_memory.size(); ++i)
        st.capture_memory[i] = static_cast<u8>(i * 7 + i / 13);

    const double search = search_seconds(*bench, kRpmCode);
    const double pair_search = search_seconds(*bench, kPeriodCode);

    volatile int sink = 0;
    const double plain = best_seconds(5, [&] {
        int hi = -1, lo = 256;
        for (u32 n = 0; n < kFrames; ++n) {
            const int v = st.capture_memory[n * kLength + 3];
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
        sink = hi + lo;
    });
    std::printf("graph_search_seconds %.6f\n", search);
    std::printf("graph_plain_pass_seconds %.6f\n", plain);
    std::printf("graph_search_ratio %.1f\n", plain > 0 ? search / plain : 0.0);
    std::printf("graph_search_pair_ratio %.1f\n", plain > 0 ? pair_search / plain : 0.0);
    return sink == -1;
}
