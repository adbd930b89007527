/*
 * Measures whether the host keeps time well enough for the 160-baud and 8192-baud links, and words
 * the result. run_probe() claims the port, times the timing sections with interrupts on, then
 * turns them off and runs the sampling and tick loops one after another on the same emulated timer
 * and PIC. Each loop gathers signed nanosecond differences that summarise() reduces to microsecond
 * figures. The verdict functions compare those figures in ProbeFigures with the limits below, and
 * format_probe() prints both figures and verdicts.
 */
#include "platform/host/port_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/pc_bits.h"

namespace korvex::host {
namespace {

using namespace platform;
using namespace platform::port;

// Sample timers as the latched driver set programs them.
constexpr std::uint16_t kNormalSampleCount = 2688;  // due 2689 counts after the trigger
// The first period is shorter, so that the first sample falls 70 - 20 = 50 counts after the gate
// opens; each later one follows 146 counts after the one before.
constexpr std::uint8_t kHalfBit8192 = 70;
constexpr std::uint8_t kFullBit8192 = 146;
constexpr std::uint8_t kSampleThreshold8192 = 20;  // sample once the count is down to 20
// Higher than the sample threshold, so a count still running down from 20 is not mistaken for the
// reloaded one.
constexpr std::uint8_t kReloadSeen8192 = 32;
constexpr int kSamplesPerCharacter = 10;  // start bit, eight data bits, stop bit
constexpr std::uint16_t kPattern32Hz = 37287;
constexpr std::uint16_t kPattern22Hz = 54235;
constexpr int kStatusReads = 20000;
constexpr int kSections = 200;

// Limits of the verdicts, in microseconds. At 160 baud a 0 bit has fallen by
// 0.5 ms and a 1 stays high to 4.5 ms, around samples at 1.9 and 2.25 ms: a
// sample may come up to 1 ms late. At 8192 baud a bit lasts 122 us and is
// sampled 42 us into it.
constexpr double kWorst160Us = 1000;
constexpr double kStatusWorst160Us = 500;
constexpr double kP99Tick = 5000;  // a sixth of a 32 Hz tick
// A sample late by a quarter bit may already read the next bit: one character
// in a thousand may be lost (the dialogues poll again), not more.
constexpr double kP99Sample8192Us = 10;
constexpr double kP999Sample8192Us = 30;
constexpr double kStatusP99_8192Us = 10;

// The loops test over() between measurements, so one already begun is finished past the end. With
// zero seconds no measurement is made.
struct Deadline {
    MonotonicClock& clock;
    std::uint64_t end;
    Deadline(MonotonicClock& c, double seconds)
        : clock(c), end(c.now_ns() + static_cast<std::uint64_t>(seconds * 1e9)) {}
    bool over() { return clock.now_ns() >= end; }
};

// Signed on purpose: an event at 900 ns that was due at 1000 gives -100, where unsigned
// subtraction would wrap to a huge value.
std::int64_t late(std::uint64_t at, std::uint64_t due) {
    return static_cast<std::int64_t>(at) - static_cast<std::int64_t>(due);
}

ErrorStats time_status_reads(HostMachine& m, MonotonicClock& clock, std::uint16_t status) {
    std::vector<std::int64_t> cost;
    // Reserved up front so that the vector does not grow, and allocate, in the middle of the run.
    cost.reserve(kStatusReads);
    for (int i = 0; i < kStatusReads; ++i) {
        const std::uint64_t t0 = clock.now_ns();
        m.in8(status);
        cost.push_back(late(clock.now_ns(), t0));
    }
    return summarise(std::move(cost));
}

// What real time costs: the scheduler calls of one timing section.
ErrorStats time_sections(HostMachine& m, MonotonicClock& clock) {
    std::vector<std::int64_t> cost;
    for (int i = 0; i < kSections; ++i) {
        const std::uint64_t t0 = clock.now_ns();
        m.disable_interrupts();
        m.enable_interrupts();
        cost.push_back(late(clock.now_ns(), t0));
    }
    return summarise(std::move(cost));
}

// In low/high mode the latched count comes out as two bytes, low first. Both must be read, even
// though the low one is dropped, or the next read would start on the wrong byte.
std::uint8_t latched_high_byte(HostMachine& m) {
    m.out8(kTimerControl, pit::kChannel2 | pit::kLatch);
    m.in8(kTimer2);
    return m.in8(kTimer2);
}

ErrorStats time_160_samples(HostMachine& m, MonotonicClock& clock, double seconds) {
    std::vector<std::int64_t> errors;
    for (Deadline d(clock, seconds); !d.over();) {
        m.out8(kTimerControl, pit::kChannel2 | pit::kLowHigh | pit::kMode1);
        m.out8(kTimer2, kNormalSampleCount & 0xFF);
        m.out8(kTimer2, kNormalSampleCount >> 8);
        // Mode 1 starts on a rising gate edge, so the gate is taken low here before it is raised
        // below.
        m.out8(kSystemControl, 0x00);
        // Taken before the gate write, so the cost of that write counts as lateness too.
        const std::uint64_t trigger = clock.now_ns();
        m.out8(kSystemControl, system_control::kTimer2Gate);
        // The high byte starts at 0Ah (2688 = 0A80h) and falls to 00h; one count past zero the
        // counter wraps to FFFFh and the byte reads FFh. That is why the sample is due after 2688
        // + 1 counts. The error includes up to one round of this polling.
        while (latched_high_byte(m) < 0x80) {
        }
        errors.push_back(late(clock.now_ns(), trigger + ns_of_counts(kNormalSampleCount + 1)));
    }
    return summarise(std::move(errors));
}

// Channel 2 is programmed for the low byte alone here, so a single read takes the whole latched
// value.
std::uint8_t latched_low_byte(HostMachine& m) {
    m.out8(kTimerControl, pit::kChannel2 | pit::kLatch);
    return m.in8(kTimer2);
}

// Plays one character after another as a receiver would: ten samples paced by the count in mode 2,
// which reloads itself. Due times are computed from the gate, not from the previous sample, so a
// missed reload shows as a full bit of lateness on that sample and on the rest of the character.
ErrorStats time_8192_samples(HostMachine& m, MonotonicClock& clock, double seconds) {
    std::vector<std::int64_t> errors;
    for (Deadline d(clock, seconds); !d.over();) {
        m.out8(kTimerControl, pit::kChannel2 | pit::kLowByte | pit::kMode2);
        m.out8(kSystemControl, 0x00);
        m.out8(kTimer2, kHalfBit8192);
        const std::uint64_t gate = clock.now_ns();
        m.out8(kSystemControl, system_control::kTimer2Gate);
        // Written with the counter already running: mode 2 finishes the current period of 70 and
        // takes 146 from the next reload on. Written before the gate opened, it would replace the
        // half bit.
        m.out8(kTimer2, kFullBit8192);
        for (int k = 0; k < kSamplesPerCharacter; ++k) {
            // The count is still at or below 20 after a sample, so the next one must first see the
            // reload. The first sample has none to wait for.
            if (k > 0)
                while (latched_low_byte(m) < kReloadSeen8192) {
                }
            while (latched_low_byte(m) > kSampleThreshold8192) {
            }
            // For k = 2 this is 50 + 146 * 2 = 342 counts after the gate.
            const std::uint64_t due = gate + ns_of_counts(kHalfBit8192 - kSampleThreshold8192 +
                                                          std::uint64_t{kFullBit8192} * k);
            errors.push_back(late(clock.now_ns(), due));
        }
    }
    m.out8(kSystemControl, 0x00);
    return summarise(std::move(errors));
}

void program_channel0(HostMachine& m, std::uint16_t count) {
    m.out8(kTimerControl, pit::kChannel0 | pit::kLowHigh | pit::kMode3);
    m.out8(kTimer0, count & 0xFF);
    m.out8(kTimer0, count >> 8);
}

// Must be entered with interrupts off, and leaves them off: the hook, the mask and the timer are
// all in place before the first tick can be delivered. Lateness is the distance from the timer
// edge to the moment the hook runs.
ErrorStats time_pattern_ticks(HostMachine& m, MonotonicClock& clock, std::uint16_t count,
                              std::uint16_t status, double seconds) {
    std::vector<std::int64_t> errors;
    const std::uint8_t mask = m.in8(kPicMask);
    program_channel0(m, count);
    const std::uint64_t programmed = m.now_counts();
    m.set_tick_hook([&] {
        // A standard tick held back from before is not a pattern tick.
        if (m.tick_edge_counts() < programmed) return;
        const std::uint64_t counts = m.now_counts() - m.tick_edge_counts();
        errors.push_back(static_cast<std::int64_t>(ns_of_counts(counts)));
    });
    // As the receivers that keep the pattern tick: only the timer open.
    m.out8(kPicMask, pic::kTimerOnly);
    m.enable_interrupts();
    // Ticks arrive while this loop polls, and the hook records them.
    for (Deadline d(clock, seconds); !d.over();) m.in8(status);
    m.disable_interrupts();
    m.out8(kPicMask, mask);
    // The hook refers to locals of this function, so it has to be removed before they go out of
    // scope.
    m.set_tick_hook({});
    // A count of 0 means 65536 to the timer, which is the standard 18.2 Hz tick.
    program_channel0(m, 0);
    return summarise(std::move(errors));
}

long read_long(const char* path, long otherwise) {
    std::ifstream in(path);
    long v = 0;
    return in >> v ? v : otherwise;
}

std::string us(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, v < 10 ? "%.2f us" : "%.0f us", v);
    return buf;
}

std::string line(const char* what, const ErrorStats& s) {
    return std::string(what) + "median " + us(s.median_us) + ", P99 " + us(s.p99_us) + ", P99.9 " +
           us(s.p999_us) + ", worst " + us(s.worst_us) + " (" + std::to_string(s.samples) +
           " samples)\n";
}

// Any base other than the first two is named LPT3. run_probe() relies on this exact form to strip
// the prefix from a problem text.
std::string port_name(std::uint16_t base) {
    const char* n = base == kLpt1 ? "LPT1" : base == kLpt2 ? "LPT2" : "LPT3";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s (%Xh)", n, base);
    return buf;
}

}  // namespace

// Early and late count alike, since the sign is dropped before sorting. An empty run keeps its
// zeros.
ErrorStats summarise(std::vector<std::int64_t> errors_ns) {
    ErrorStats s;
    s.samples = errors_ns.size();
    if (errors_ns.empty()) return s;
    std::vector<std::uint64_t> a;
    a.reserve(errors_ns.size());
    for (auto e : errors_ns) a.push_back(static_cast<std::uint64_t>(e < 0 ? -e : e));
    std::sort(a.begin(), a.end());
    const auto rank = [&](double p) {
        // Nearest rank counts from 1: with 32 ticks, P99 is ceil(31.68) = 32, the worst one, so
        // short runs are judged by their worst sample. The max() keeps the index from going below
        // 0.
        const auto r = static_cast<std::size_t>(std::ceil(p * static_cast<double>(a.size())));
        return static_cast<double>(a[std::max<std::size_t>(r, 1) - 1]) / 1000.0;
    };
    s.median_us = rank(0.5);
    s.p99_us = rank(0.99);
    s.worst_us = static_cast<double>(a.back()) / 1000.0;
    s.p999_us = rank(0.999);
    return s;
}

namespace {

// The first limit exceeded supplies the reason, and a value equal to its limit still passes.
// Status reads and samples are held to their worst case here, the ticks to P99.
Verdict timing_160(const ProbeFigures& f) {
    if (f.status_read && f.status_read->worst_us > kStatusWorst160Us)
        return {false, "a status read can take " + us(f.status_read->worst_us)};
    if (f.sample160.worst_us > kWorst160Us)
        return {false, "a sample can come " + us(f.sample160.worst_us) + " late"};
    if (f.tick32.p99_us > kP99Tick || f.tick22.p99_us > kP99Tick)
        return {false, "the pattern ticks run late"};
    return {true, "samples and pattern ticks on time"};
}

// Judged by P99 and P99.9 rather than the worst case, because a rare lost character is tolerated
// at this speed.
Verdict timing_8192(const ProbeFigures& f) {
    if (f.status_read && f.status_read->p99_us > kStatusP99_8192Us)
        return {false, "a status read takes " + us(f.status_read->p99_us) + " (P99)"};
    if (f.sample8192.p99_us > kP99Sample8192Us)
        return {false, "P99 sample lateness " + us(f.sample8192.p99_us) + ", above " +
                           us(kP99Sample8192Us)};
    if (f.sample8192.p999_us > kP999Sample8192Us)
        return {false, "one sample in a thousand comes " + us(f.sample8192.p999_us) + " late"};
    return {true, "samples on time"};
}

// Without the port the answer is no whatever the timing, but the reason still tells how the timer
// alone fared.
Verdict with_port(const ProbeFigures& f, Verdict timing) {
    if (f.claimed) return timing;
    return {false, "the port cannot be claimed; the timer alone would " +
                       (timing.can_link ? std::string("do") : "not do: " + timing.why)};
}

}  // namespace

Verdict verdict_160(const ProbeFigures& f) {
    return with_port(f, timing_160(f));
}

Verdict verdict_8192(const ProbeFigures& f) {
    return with_port(f, timing_8192(f));
}

ProbeFigures run_probe(HostMachine& m, MonotonicClock& clock, std::uint16_t base, double seconds) {
    ProbeFigures f;
    f.base = base;
    f.claimed = m.claim_parport(base);
    if (const ParportDevice* p = m.parport(base)) f.device = p->path();
    if (!f.claimed && !m.problems().empty()) {
        f.claim_problem = m.problems().back();
        // format_probe() prints the port name itself, so it is cut from the front of the problem.
        const std::string prefix = port_name(base) + ": ";
        if (f.claim_problem.rfind(prefix, 0) == 0) f.claim_problem.erase(0, prefix.size());
    }
    f.realtime_note = m.realtime().note();
    // An unreadable file gives -1, the same as throttling switched off, and so no note in the
    // report.
    f.rt_runtime_us = read_long("/proc/sys/kernel/sched_rt_runtime_us", -1);
    f.rt_period_us = read_long("/proc/sys/kernel/sched_rt_period_us", 0);
    // Without a port the loops read an empty address, as timing alone.
    const std::uint16_t status = static_cast<std::uint16_t>(base + 1);
    // Measured before the outer section opens below, because each round enters and leaves a
    // section of its own.
    f.section = time_sections(m, clock);
    m.disable_interrupts();
    // Asked with interrupts off, since inside() holds only within a section.
    f.fifo = m.realtime().fifo_permitted() && m.realtime().inside();
    f.memory_locked = m.realtime().memory_locked();
    if (f.claimed) f.status_read = time_status_reads(m, clock, status);
    f.sample160 = time_160_samples(m, clock, seconds);
    f.sample8192 = time_8192_samples(m, clock, seconds);
    f.tick32 = time_pattern_ticks(m, clock, kPattern32Hz, status, seconds);
    f.tick22 = time_pattern_ticks(m, clock, kPattern22Hz, status, seconds);
    m.enable_interrupts();
    return f;
}

std::string format_probe(const ProbeFigures& f) {
    std::string s = "Port " + port_name(f.base) + ": ";
    if (f.claimed)
        s += "claimed " + f.device + "\n";
    else
        s += "cannot be claimed: " + (f.claim_problem.empty() ? "no device" : f.claim_problem) +
             "\n";
    s += std::string("Real time: ") +
         (f.fifo ? "SCHED_FIFO on one CPU" : "not permitted, normal priority") +
         (f.memory_locked ? ", memory locked" : ", memory not locked") + "\n";
    if (!f.realtime_note.empty()) s += "  " + f.realtime_note + "\n";
    // With a runtime of 950000 in a period of 1000000 this reports 50 ms in every 1000 ms. Without
    // SCHED_FIFO the throttling does not apply and nothing is said.
    if (f.fifo && f.rt_runtime_us >= 0 && f.rt_runtime_us < f.rt_period_us)
        s += "  note: the kernel stops real-time work for " +
             std::to_string((f.rt_period_us - f.rt_runtime_us) / 1000) + " ms in every " +
             std::to_string(f.rt_period_us / 1000) +
             " ms (sched_rt_runtime_us); -1 there lets a 160-baud frame run through\n";
    s += line("Timing section, entered and left: ", f.section);
    if (f.status_read)
        s += line("Status-register read: ", *f.status_read);
    else
        s += "Status-register read: not measured without the port\n";
    s += line("160-baud sample point (2689 counts), lateness: ", f.sample160);
    s += line("8192-baud sample points (50 + 146k counts), lateness: ", f.sample8192);
    s += line("32 Hz pattern tick, lateness: ", f.tick32);
    s += line("22 Hz pattern tick, lateness: ", f.tick22);
    const Verdict v160 = verdict_160(f), v8192 = verdict_8192(f);
    s += std::string("Verdict 160 baud: ") + (v160.can_link ? "can link" : "cannot link") + " (" +
         v160.why + ")\n";
    s += std::string("Verdict 8192 baud: ") + (v8192.can_link ? "can link" : "cannot link") + " (" +
         v8192.why + ")\n";
    return s;
}

}  // namespace korvex::host
