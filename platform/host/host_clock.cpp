/*
 * Reads and sleeps on the host's monotonic clock through one shared object, made on the first
 * call.
 */
#include "platform/host/host_clock.h"

#include <time.h>

namespace korvex::host {
namespace {

class SystemClock : public MonotonicClock {
  public:
    std::uint64_t now_ns() override {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::uint64_t>(ts.tv_sec) * kNsPerSecond +
               static_cast<std::uint64_t>(ts.tv_nsec);
    }
    void sleep_ns(std::uint64_t ns) override {
        // tv_nsec must stay below one second: 2500000000 ns becomes 2 s and 500000000 ns.
        timespec ts{static_cast<time_t>(ns / kNsPerSecond), static_cast<long>(ns % kNsPerSecond)};
        ::nanosleep(&ts, nullptr);
    }
};

}  // namespace

MonotonicClock& system_clock() {
    static SystemClock clock;
    return clock;
}

}  // namespace korvex::host
