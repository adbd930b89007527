// The interval timer of the virtual PC against the timer's documented
// behaviour. Bus time is set to 0 so that only advance() moves the clock and
// every read happens at a known count.
#include <gtest/gtest.h>

#include "platform/sim/virtual_pc.h"

namespace korvex::sim {
namespace {

using platform::port::kSystemControl;
using platform::port::kTimer2;
using platform::port::kTimerControl;

struct TimerBench {
    VirtualPc pc;
    TimerBench() { pc.set_bus_counts(0); }
    void gate(bool on) { pc.out8(kSystemControl, on ? 0x01 : 0x00); }
    std::uint16_t latched() {
        pc.out8(kTimerControl, 0x80);  // counter latch, channel 2
        return read16();
    }
    std::uint16_t read16() {
        const std::uint8_t lo = pc.in8(kTimer2);
        const std::uint8_t hi = pc.in8(kTimer2);
        return static_cast<std::uint16_t>(lo | (hi << 8));
    }
};

TEST(IntervalTimer, Mode1OneShotCountsPastZeroIntoFFFFh) {
    TimerBench b;
    b.pc.out8(kTimerControl, 0xB2);  // channel 2, low then high, mode 1
    b.pc.out8(kTimer2, 2688 & 0xFF);
    b.pc.out8(kTimer2, 2688 >> 8);
    b.gate(false);
    b.gate(true);  // the trigger
    struct Row {
        std::uint64_t after;
        std::uint16_t count;
    };
    const Row rows[] = {{0, 2688}, {100, 2588}, {2688, 0}, {2689, 0xFFFF}, {2689 + 0x10, 0xFFEF}};
    std::uint64_t t = 0;
    for (const Row& r : rows) {
        b.pc.advance(r.after - t);
        t = r.after;
        const std::uint16_t v = b.latched();
        EXPECT_EQ(v, r.count) << "at " << r.after;
    }
    // The sample of the 160-baud receiver is due once the high byte reads 80h or more.
    EXPECT_GE(b.latched() >> 8, 0x80);
}

TEST(IntervalTimer, Mode1RetriggersOnEveryGateEdge) {
    TimerBench b;
    b.pc.out8(kTimerControl, 0xB2);
    b.pc.out8(kTimer2, 0x00);
    b.pc.out8(kTimer2, 0x10);  // 1000h
    b.gate(true);
    b.pc.advance(0x300);
    EXPECT_EQ(b.latched(), 0x0D00);
    b.gate(false);
    b.pc.advance(0x100);
    EXPECT_EQ(b.latched(), 0x0C00) << "a low gate does not stop mode 1";
    b.gate(true);
    EXPECT_EQ(b.latched(), 0x1000);
}

TEST(IntervalTimer, Mode2LowByteOnlyReloadsWithTheNewCount) {
    TimerBench b;
    b.pc.out8(kTimerControl, 0x94);  // channel 2, low byte only, mode 2
    b.gate(false);
    b.pc.out8(kTimer2, 70);  // the half bit while the gate is off
    b.gate(true);
    b.pc.out8(kTimer2, 146);  // the full bit from the next reload on
    struct Row {
        std::uint64_t at;
        std::uint8_t count;
    };
    // Samples fall 50 + 146 k counts after the gate went on.
    const Row rows[] = {{0, 70},
                        {50, 20},
                        {69, 1},
                        {70, 146},
                        {70 + 126, 20},
                        {50 + 146 * 5, 20},
                        {70 + 146 * 5, 146}};
    std::uint64_t t = 0;
    for (const Row& r : rows) {
        b.pc.advance(r.at - t);
        t = r.at;
        b.pc.out8(kTimerControl, 0x80);
        EXPECT_EQ(b.pc.in8(kTimer2), r.count) << "latched at " << r.at;
        EXPECT_EQ(b.pc.in8(kTimer2), r.count) << "direct at " << r.at;
    }
}

TEST(IntervalTimer, LatchHoldsTheCountUntilReadWhileDirectReadsFollowIt) {
    TimerBench b;
    b.pc.out8(kTimerControl, 0xB4);  // channel 2, low then high, mode 2
    b.pc.out8(kTimer2, 2256 & 0xFF);
    b.pc.out8(kTimer2, 2256 >> 8);
    b.gate(true);
    b.pc.advance(100);
    b.pc.out8(kTimerControl, 0x80);
    b.pc.advance(900);
    EXPECT_EQ(b.read16(), 2156) << "the latched value";
    EXPECT_EQ(b.read16(), 1256) << "a direct read";
    // Direct set: the sample is due when the high byte reads 0, 2001 counts after the gate.
    b.pc.advance(1001);
    EXPECT_EQ(b.read16() >> 8, 0);
}

TEST(IntervalTimer, Mode2GateOffHoldsAndGateOnRestartsFromTheCount) {
    TimerBench b;
    b.pc.out8(kTimerControl, 0x94);
    b.pc.out8(kTimer2, 200);
    b.gate(true);
    b.pc.advance(50);
    b.gate(false);
    b.pc.advance(500);
    EXPECT_EQ(b.pc.in8(kTimer2), 150);
    b.gate(true);
    EXPECT_EQ(b.pc.in8(kTimer2), 200);
}

}  // namespace
}  // namespace korvex::sim
