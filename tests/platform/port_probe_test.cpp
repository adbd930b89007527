// The port probe: its statistics, its verdicts, and a whole run on a clock
// that moves by a fixed step on every reading, without a port.
#include "platform/host/port_probe.h"

#include <gtest/gtest.h>

namespace korvex::host {
namespace {

// Samples go in as signed nanoseconds and the figures come out in microseconds, taken from the
// absolute values: 1000, -2000 and 3000 give a median of 2. An empty list gives zeros.
TEST(PortProbe, StatisticsOfLateness) {
    struct Row {
        std::vector<std::int64_t> ns;
        ErrorStats want;
        const char* what;
    };
    std::vector<std::int64_t> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i * 1000);
    // The samples are 1 to 99 us and one of 5 ms. By nearest rank the median is the 50th value, 50
    // us, and P99 the 99th, 99 us. P99.9 falls on rank 99.9, rounded up to the 100th, so it
    // already meets the outlier.
    hundred.back() = 5'000'000;
    const Row rows[] = {
        {{}, {0, 0, 0, 0, 0}, "no samples"},
        {{3000}, {1, 3, 3, 3, 3}, "one sample is every figure"},
        {{1000, -2000, 3000}, {3, 2, 3, 3, 3}, "early counts as much as late"},
        {hundred, {100, 50, 99, 5000, 5000}, "P99 by nearest rank leaves the outlier to the worst"},
    };
    for (const Row& r : rows) {
        const ErrorStats s = summarise(r.ns);
        EXPECT_EQ(s.samples, r.want.samples) << r.what;
        EXPECT_DOUBLE_EQ(s.median_us, r.want.median_us) << r.what;
        EXPECT_DOUBLE_EQ(s.p99_us, r.want.p99_us) << r.what;
        EXPECT_DOUBLE_EQ(s.worst_us, r.want.worst_us) << r.what;
        EXPECT_DOUBLE_EQ(s.p999_us, r.want.p999_us) << r.what;
    }
}

TEST(PortProbe, Verdicts) {
    // These figures pass at both speeds. Each row spoils one of them, so a changed verdict can
    // come only from that figure.
    ProbeFigures good;
    good.claimed = true;
    good.status_read = ErrorStats{100, 1.2, 2.0, 8.0};
    good.sample160 = {600, 0.5, 2, 40};
    good.sample8192 = {9000, 0.5, 3, 20, 12};
    good.tick32 = good.tick22 = {48, 1, 5, 9};
    struct Row {
        // A plain function pointer is enough because the lambdas in the rows capture nothing.
        void (*change)(ProbeFigures&);
        bool at160, at8192;
        const char* why;
    };
    // The two speeds depend on different figures: late pattern ticks or 160 baud samples leave
    // 8192 baud alone, and slow status reads or late 8192 baud samples leave 160 baud alone. A
    // single worst sample of 120 us does not stop 8192 baud, but a P99 of 12 us does.
    const Row rows[] = {
        {[](ProbeFigures&) {}, true, true, "on time"},
        {[](ProbeFigures& f) { f.claimed = false; }, false, false,
         "the port cannot be claimed; the timer alone would do"},
        {[](ProbeFigures& f) { f.sample8192.p99_us = 12; }, true, false, "P99 sample lateness"},
        {[](ProbeFigures& f) { f.sample8192.worst_us = 120; }, true, true, "on time"},
        {[](ProbeFigures& f) { f.sample8192.p999_us = 31; }, true, false,
         "in a thousand comes 31 us"},
        {[](ProbeFigures& f) { f.status_read->p99_us = 30; }, true, false, "a status read takes"},
        {[](ProbeFigures& f) { f.sample160.worst_us = 1001; }, false, true, "come 1001 us late"},
        {[](ProbeFigures& f) { f.tick22.p99_us = 6000; }, false, true, "pattern ticks run late"},
    };
    for (const Row& r : rows) {
        // A fresh copy for each row keeps the changes from adding up.
        ProbeFigures f = good;
        r.change(f);
        const Verdict v160 = verdict_160(f), v8192 = verdict_8192(f);
        EXPECT_EQ(v160.can_link, r.at160) << r.why;
        EXPECT_EQ(v8192.can_link, r.at8192) << r.why;
        // Both reasons are searched together, since a row does not say which speed must give it.
        EXPECT_NE((v160.why + v8192.why).find(r.why), std::string::npos)
            << r.why << ": " << v160.why << " / " << v8192.why;
    }
}

// Every reading of the clock moves it on by 200 ns.
class SteppingClock : public MonotonicClock {
  public:
    // Because a reading itself takes time, a loop that polls the clock for a deadline reaches it
    // without any real waiting.
    std::uint64_t now_ns() override { return t_ += 200; }
    void sleep_ns(std::uint64_t ns) override { t_ += ns; }

  private:
    std::uint64_t t_ = 0;
};

TEST(PortProbe, ARunWithoutAPortSaysWhyAndStillTimesTheTimer) {
    SteppingClock clock;
    HostOptions o;
    o.clock = &clock;
    o.realtime = false;
    o.parport_sys_root = o.dev_root = "/nonexistent";
    o.start_ticks = 0;
    HostMachine m(o);
    // The machine and the probe share one clock, so lateness is measured on the same time that
    // drives the ticks. The last argument is the length in seconds of each timed part, as the tick
    // counts below show.
    const ProbeFigures f = run_probe(m, clock, platform::port::kLpt2, 0.2);
    EXPECT_FALSE(f.claimed);
    EXPECT_FALSE(f.status_read.has_value());
    EXPECT_EQ(f.section.samples, 200u);
    // In 0.2 s there is room for about 88 samples, so the bound leaves a wide margin.
    EXPECT_GT(f.sample160.samples, 50u) << "a sample every 2.25 ms";
    EXPECT_EQ(f.sample8192.samples % 10, 0u) << "ten samples a character";
    // 0.2 s at 32 Hz is 6.4 ticks, so 5 to 7 are accepted; at 22 Hz it is 4.4, so 3 to 5.
    EXPECT_NEAR(static_cast<double>(f.tick32.samples), 0.2 * 32, 1.5);
    EXPECT_NEAR(static_cast<double>(f.tick22.samples), 0.2 * 22, 1.5);
    // The clock moves 200 ns a reading, so 2 us is the time of ten readings.
    EXPECT_LT(f.sample8192.worst_us, 2.0) << "late by a few clock steps at most";
    EXPECT_LT(f.tick32.worst_us, 2.0) << "a held-back standard tick is not a pattern tick";
    EXPECT_LT(f.tick22.worst_us, 2.0);
    const std::string text = format_probe(f);
    EXPECT_NE(text.find("Port LPT2 (378h): cannot be claimed: no parallel port device"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Verdict 160 baud: cannot link (the port cannot be claimed"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Verdict 8192 baud: cannot link"), std::string::npos) << text;
    // The probe masks and holds off interrupts for its timing and must undo both, or the machine
    // would stay in a timing section afterwards.
    EXPECT_TRUE(m.interrupts_enabled()) << "the timing section is left";
    EXPECT_EQ(m.in8(platform::port::kPicMask), 0xB8) << "the mask is put back";
}

}  // namespace
}  // namespace korvex::host
