// The host's monotonic clock, as the emulated timer and the probe read it, and
// the conversion between nanoseconds and timer counts. Tests substitute a
// clock of their own.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace korvex::host {

class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    virtual std::uint64_t now_ns() = 0;
    virtual void sleep_ns(std::uint64_t ns) = 0;
};

// CLOCK_MONOTONIC and nanosleep.
MonotonicClock& system_clock();

inline constexpr std::uint64_t kNsPerSecond = 1'000'000'000ull;

// Timer counts in `ns` nanoseconds, rounded down; exact for centuries.
constexpr std::uint64_t counts_of_ns(std::uint64_t ns) {
    return (ns / kNsPerSecond) * platform::kTimerHz +
           (ns % kNsPerSecond) * platform::kTimerHz / kNsPerSecond;
}

// Nanoseconds of `counts` timer counts, rounded up, so that a wait of that
// long has let the counts pass.
constexpr std::uint64_t ns_of_counts(std::uint64_t counts) {
    return (counts / platform::kTimerHz) * kNsPerSecond +
           ((counts % platform::kTimerHz) * kNsPerSecond + platform::kTimerHz - 1) /
               platform::kTimerHz;
}

}  // namespace korvex::host
