// korvex --probe-port: whether this machine can link. It claims the port,
// times one status-register read, and measures how late the emulated timer
// lets a driver take its samples (the 160-baud and 8192-baud sample points)
// and how late the 32 Hz and 22 Hz pattern ticks run while the status register
// is polled, all inside a timing section as the line drivers run them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host_clock.h"
#include "platform/host/host_machine.h"

namespace korvex::host {

// Lateness figures over a run, in microseconds (median, 99th and 99.9th
// percentile by nearest rank, worst).
struct ErrorStats {
    std::size_t samples = 0;
    double median_us = 0, p99_us = 0, worst_us = 0, p999_us = 0;
};
ErrorStats summarise(std::vector<std::int64_t> errors_ns);

struct ProbeFigures {
    std::uint16_t base = 0;  // data register of the port probed
    std::string device;      // the ppdev device, empty when there is none
    bool claimed = false;
    std::string claim_problem;   // why not, one line
    bool fifo = false;           // real-time scheduling granted
    bool memory_locked = false;  //
    std::string realtime_note;
    // The kernel's real-time throttling: runtime per period, runtime -1 = off.
    long rt_runtime_us = -1, rt_period_us = 0;
    std::optional<ErrorStats> status_read;  // cost of one read (only with a port)
    ErrorStats section;                     // cost of entering and leaving a timing section
    ErrorStats sample160, sample8192, tick32, tick22;
};

struct Verdict {
    bool can_link = false;
    std::string why;
};
Verdict verdict_160(const ProbeFigures& f);
Verdict verdict_8192(const ProbeFigures& f);

// Runs the measurements, `seconds` each, on `m` (whose clock is `clock`).
ProbeFigures run_probe(HostMachine& m, MonotonicClock& clock, std::uint16_t base, double seconds);
// The report, one figure a line, ending with the two verdicts.
std::string format_probe(const ProbeFigures& f);

}  // namespace korvex::host
