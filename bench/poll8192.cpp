// Frames per second of every 8192-baud dialogue family against its own
// limit: each simulated vehicle is polled through poll_frame, as the link
// loop does once linked, for 30 s of vehicle time. The limit of a poll is one
// frame per (the dialogue's own waits, the gap of 12 bit times the tester
// watches before each message it sends, and the line time of every message of
// the frame, the tester's and the vehicle's); the vehicle's turnaround is not
// part of it. A listener's limit is the rate at which its message comes on
// the line after a gap it can see (12 bit times). The last line, poll_ratio,
// is the lowest ratio of all.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "link/line8192.h"
#include "link/message_sets.h"
#include "tests/support/test_machine.h"
#include "vehicles/bus8192.h"
#include "vehicles/simulated_pc.h"

namespace {

using namespace korvex;

constexpr double kVehicleSeconds = 30.0;
constexpr double kCharCountsTester = 10 * 146.0;                // the tester's character
constexpr double kCharCountsVehicle = 10 * 1193182.0 / 8192.0;  // the vehicle's
constexpr double kWaitCounts = 11 * 146.0;                      // one wait_bit_times
constexpr double kQuietWindowCounts = 12246.0;
constexpr double kGapCounts = 12 * 146.0;
constexpr double k40 = 40 * kWaitCounts;
// Set 6: before each poll five extra commands, each after 40 waits and followed by 25.
constexpr double kSet6Waits = 5 * (40 + 25) * kWaitCounts + k40;

struct Row {
    const char* vehicle;
    u8 set;
    const char* vin;
    u8 reply_id;
    double wait_counts;  // the dialogue's own waits per linked frame; < 0: a listener
};

const Row kRows[] = {
    {"a143", 0, "1G3AL54N0M6100001", 0xF0, k40},
    {"a135", 1, "1G1JC54G0L7100001", 0xF0, -1},
    {"a028", 2, "1G1FP87F0HN100001", 0x80, kQuietWindowCounts},
    {"a207", 3, "1G1YZ23J0R5100001", 0xF4, k40},
    {"set4", 4, "1G1FP22M0RL100001", 0xF4, k40},
    {"a135", 5, "1G1JC54G0L7100001", 0x14, -1},
    {"set6", 6, "1G1FP22M0RL100001", 0xF4, kSet6Waits},
    {"a140", 7, "1G1WL54T0N1100001", 0xF4, k40},
    {"set8", 8, "1G1FP22M0RL100001", 0xFA, k40},
    {"a125", 9, "1G1WL54T0N1100001", 0xFA, k40},
    {"a095", 10, "1G3CX5430L1100001", 0xF4, k40},
    {"set11", 11, "1G2NE27R1GC100001", 0x4F, k40},
    {"a138", 12, "1GCDC14K0MZ100001", 0xF4, k40},
    {"a112", 13, "1G2WH54L0L1100001", 0xF4, k40},
    {"a274", 14, "1G1YP22P0RL100001", 0xF4, k40},
    {"set15", 15, "1G2NE27R1GC100001", 0x44, -1},
    {"a126", 16, "1G1LT5450L1100001", 0xF4, k40},
    {"a258", 17, "1G2FS22S0RL100001", 0xE4, k40},
    {"a253", 18, "1G6EL1290PU100001", 0xE4, k40},
    {"a210", 19, "1G6VR3390NU100001", 0xE4, k40},
    {"a255", 20, "1G3GR62C0S4100001", 0xE4, k40},
};

struct Bench {
    explicit Bench(const char* vehicle) : pc(vehicles::make_simulated_pc(vehicle)) {}
    std::unique_ptr<vehicles::SimulatedPc> pc;
    platform::TextVideo video;
    test::QueueKeyboard keys;
    test::NoDos dos;
    platform::Platform pf{video, keys, *pc, dos};
    ProgramState st;
    Context cx{st, pf};
};

double run(const Row& r) {
    Bench b(r.vehicle);
    auto& bus = dynamic_cast<vehicles::Bus8192&>(*b.pc->vehicle());
    b.st.vehicle_port = 1;
    b.st.message_set = r.set;
    std::memcpy(b.st.vin.data(), r.vin, 17);
    b.pc->out8(0x378, 0x02);  // the Aldl mode line, as the link sets it
    while (poll_frame(b.cx) != 0) {
    }
    b.st.units_drawn = 1;
    b.st.previous_frame = b.st.current_frame;
    bus.clear_log();
    const std::uint64_t t0 = b.pc->now_counts();
    const auto end = t0 + static_cast<std::uint64_t>(kVehicleSeconds * platform::kTimerHz);
    int frames = 0, failures = 0;
    while (b.pc->now_counts() < end) {
        if (poll_frame(b.cx) == 0) {
            ++frames;
            b.st.units_drawn = 1;
            b.st.previous_frame = b.st.current_frame;
        } else {
            ++failures;
        }
    }
    const double seconds = static_cast<double>(b.pc->now_counts() - t0) / platform::kTimerHz;
    const double fps = frames / seconds;
    double line_counts = 0;
    int on_line = 0;
    std::uint64_t previous_end = 0;
    for (const auto& l : bus.log()) {
        if (l.from_tester) {
            line_counts += kGapCounts + l.bytes.size() * kCharCountsTester;
        } else {
            line_counts += l.bytes.size() * kCharCountsVehicle;
            const bool after_gap = previous_end == 0 || l.start >= previous_end + kGapCounts;
            if (!l.bytes.empty() && l.bytes[0] == r.reply_id && after_gap) ++on_line;
        }
        previous_end = l.end;
    }
    double limit = 0;
    if (r.wait_counts < 0) {
        limit = on_line / seconds;
    } else if (frames > 0) {
        limit = platform::kTimerHz / (r.wait_counts + line_counts / frames);
    }
    const double ratio = limit > 0 ? fps / limit : 0;
    std::printf("poll8192 set %2d %-5s: %6.2f frames/s, limit %6.2f, ratio %.3f (%d failed)\n",
                r.set, r.vehicle, fps, limit, ratio, failures);
    return ratio;
}

}  // namespace

int main() {
    double lowest = 1e9;
    for (const Row& r : kRows) lowest = std::min(lowest, run(r));
    std::printf("poll_ratio %.3f\n", lowest);
    return 0;
}
