// Paced mode against a clock of the test's own: virtual time never runs ahead
// of wall-clock time, and time spent outside the clock is not raced through.
#include <gtest/gtest.h>

#include "platform/sim/virtual_pc.h"

namespace korvex::sim {
namespace {

using namespace std::chrono;

// Wall-clock time passes only when the bench sleeps or the test says so.
class FakeClock : public WallClock {
  public:
    nanoseconds t{1'000'000'000};
    nanoseconds slept{0};
    nanoseconds now() override { return t; }
    void sleep_for(nanoseconds d) override {
        t += d;
        slept += d;
    }
};

void run_for(VirtualPc& pc, double seconds) {
    const std::uint64_t end =
        pc.now_counts() + static_cast<std::uint64_t>(seconds * platform::kTimerHz);
    while (pc.now_counts() < end) pc.in8(0x379);
}

TEST(Paced, VirtualTimeWaitsForTheWallClock) {
    VirtualPc pc;
    FakeClock clock;
    pc.set_paced(true, &clock);
    run_for(pc, 0.5);
    EXPECT_NEAR(duration<double>(clock.slept).count(), 0.5, 0.002);
}

TEST(Paced, TimeSpentOutsideTheClockIsNotRacedThrough) {
    VirtualPc pc;
    FakeClock clock;
    pc.set_paced(true, &clock);
    run_for(pc, 0.1);
    clock.t += seconds(30);  // the program sat in a blocking key read
    clock.slept = nanoseconds(0);
    run_for(pc, 0.5);
    EXPECT_NEAR(duration<double>(clock.slept).count(), 0.5, 0.002)
        << "still at the car's real rate";
}

TEST(Paced, UnpacedRunsNeverSleep) {
    VirtualPc pc;
    FakeClock clock;
    pc.set_paced(true, &clock);
    pc.set_paced(false, &clock);
    run_for(pc, 0.2);
    EXPECT_EQ(clock.slept.count(), 0);
}

}  // namespace
}  // namespace korvex::sim
