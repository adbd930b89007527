// How much vehicle time the bench simulates per second of wall time, for a
// 160-baud and an 8192-baud link, and the memory it needs. The links are run
// by the reference tester of the vehicle tests, which busy-waits on the
// ports as a line driver does.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/vehicles/reference_tester.h"

namespace {

using namespace korvex;
using Clock = std::chrono::steady_clock;

struct Result {
    double vehicle_seconds;
    double wall_seconds;
    int frames;
    int failures;
};

double seconds_of(std::uint64_t counts) {
    return static_cast<double>(counts) / platform::kTimerHz;
}

Result run_160(double vehicle_seconds) {
    auto pc = vehicles::make_simulated_pc("a001");
    pc->out8(test::kData, 0x82);  // receiver on status bit 4, Aldl mode line
    test::Receiver160 rx{*pc};
    Result r{0, 0, 0, 0};
    const std::uint64_t end =
        pc->now_counts() + static_cast<std::uint64_t>(vehicle_seconds * platform::kTimerHz);
    const std::uint64_t t0 = pc->now_counts();
    const auto w0 = Clock::now();
    while (pc->now_counts() < end) (rx.frame() ? r.frames : r.failures)++;
    r.wall_seconds = std::chrono::duration<double>(Clock::now() - w0).count();
    r.vehicle_seconds = seconds_of(pc->now_counts() - t0);
    return r;
}

Result run_8192(double vehicle_seconds) {
    auto pc = vehicles::make_simulated_pc("a274");
    test::Tester8192 tester{*pc};
    const test::Bytes silence = {0xF4, 0x56, 0x08, 0xAE};
    const test::Bytes poll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
    Result r{0, 0, 0, 0};
    const std::uint64_t t0 = pc->now_counts();
    const std::uint64_t end = t0 + static_cast<std::uint64_t>(vehicle_seconds * platform::kTimerHz);
    const auto w0 = Clock::now();
    tester.send(silence);
    tester.receive(test::ms(20));
    pc->advance(test::ms(673));
    while (pc->now_counts() < end) {
        // The dialogue's 40 waits of eleven bit times before each poll, spent polling the line.
        const std::uint64_t until = pc->now_counts() + 40 * 1606;
        while (pc->now_counts() < until) pc->in8(test::kStatus);
        const auto reply = tester.exchange(poll);
        (reply && test::byte_sum(*reply) == 0 ? r.frames : r.failures)++;
    }
    r.wall_seconds = std::chrono::duration<double>(Clock::now() - w0).count();
    r.vehicle_seconds = seconds_of(pc->now_counts() - t0);
    return r;
}

void report(const char* name, const Result& r) {
    std::printf("%s: %.1f s of vehicle time in %.3f s of wall time, %d frames, %d failed\n", name,
                r.vehicle_seconds, r.wall_seconds, r.frames, r.failures);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const Result slow = run_160(seconds);
    report("160 baud (a001)", slow);
    const Result fast = run_8192(seconds);
    report("8192 baud (a274)", fast);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("bench size: %zu bytes per simulated PC, peak resident memory %ld KiB\n",
                sizeof(vehicles::SimulatedPc), usage.ru_maxrss);
    std::printf("sim_speed_160 %.0f\n", slow.vehicle_seconds / slow.wall_seconds);
    std::printf("sim_speed_8192 %.0f\n", fast.vehicle_seconds / fast.wall_seconds);
    return slow.frames > 0 && fast.frames > 0 ? 0 : 1;
}
