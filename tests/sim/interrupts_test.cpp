// IRQ0, the interrupt controller and the BIOS tick count of the virtual PC.
#include <gtest/gtest.h>

#include "platform/sim/virtual_pc.h"

namespace korvex::sim {
namespace {

using namespace platform::port;

// The control word must come first, since it makes the timer expect the low byte and then the high
// byte. A count of 0 stands for 65536.
void program_channel0(VirtualPc& pc, std::uint16_t count) {
    pc.out8(kTimerControl, 0x36);  // channel 0, low then high, mode 3
    pc.out8(kTimer0, count & 0xFF);
    pc.out8(kTimer0, count >> 8);
}

// The BIOS count goes up once per interrupt whatever the period, so a shorter channel 0 count
// makes the BIOS clock run fast.
TEST(Irq0, RateFollowsTheChannel0Count) {
    struct Row {
        std::uint16_t count;
        std::uint32_t period;
    };
    const Row rows[] = {{37287, 37287}, {54235, 54235}, {0, 65536}};
    for (const Row& r : rows) {
        VirtualPc pc;
        // Free port accesses keep the clock at exactly what advance() adds, which the checks to a
        // single count need.
        pc.set_bus_counts(0);
        program_channel0(pc, r.count);
        int hooks = 0;
        pc.set_tick_hook([&] { ++hooks; });
        const std::uint32_t before = pc.bios_ticks();
        const std::uint64_t span = 100ull * r.period;
        pc.advance(span);
        EXPECT_EQ(hooks, 100) << "count " << r.count;
        EXPECT_EQ(pc.bios_ticks() - before, 100u) << "count " << r.count;
        pc.advance(r.period - 1);
        EXPECT_EQ(hooks, 100) << "count " << r.count << ": one count before the next tick";
        pc.advance(1);
        EXPECT_EQ(hooks, 101) << "count " << r.count;
    }
}

TEST(Irq0, TheHookRunsAtTheTickWithInterruptsOff) {
    VirtualPc pc;
    pc.set_bus_counts(0);
    std::vector<std::uint64_t> at;
    // Starts as true so that only the hook can make it false.
    bool if_seen = true;
    pc.set_tick_hook([&] {
        at.push_back(pc.now_counts());
        if_seen = pc.interrupts_enabled();
    });
    pc.advance(3 * 65536);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], 65536u);
    EXPECT_EQ(at[2], 3u * 65536u);
    EXPECT_FALSE(if_seen);
    EXPECT_TRUE(pc.interrupts_enabled());
}

// The hook clears itself while it is still running, so the machine must cope with losing the
// callable during the call. The four later ticks are still counted without it.
TEST(Irq0, AHookMayRemoveItself) {
    VirtualPc pc;
    pc.set_bus_counts(0);
    int runs = 0;
    pc.set_tick_hook([&] {
        ++runs;
        pc.set_tick_hook({});
    });
    pc.advance(5 * 65536);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(pc.bios_ticks(), 5u);
}

TEST(Irq0, StaysPendingWhileInterruptsAreOffAndFurtherTicksAreLost) {
    VirtualPc pc;
    pc.set_bus_counts(0);
    const std::uint32_t before = pc.bios_ticks();
    pc.disable_interrupts();
    // Three ticks fall due with interrupts off, but the first already holds the request bit and
    // the other two add nothing. Enabling interrupts delivers the waiting one at once.
    pc.advance(3 * 65536 + 10);
    EXPECT_EQ(pc.bios_ticks(), before);
    pc.out8(kPicCommand, 0x0A);  // read the request register
    EXPECT_EQ(pc.in8(kPicCommand) & 0x01, 0x01);
    pc.enable_interrupts();
    EXPECT_EQ(pc.bios_ticks(), before + 1) << "one request bit holds one tick";
    pc.out8(kPicCommand, 0x0A);
    EXPECT_EQ(pc.in8(kPicCommand) & 0x01, 0x00);
}

// Here interrupts stay on and only the mask holds the tick back. Writing the old mask back
// delivers it without any further time passing.
TEST(Irq0, MaskedLineStaysPendingUntilUnmasked) {
    VirtualPc pc;
    pc.set_bus_counts(0);
    const std::uint8_t mask = pc.in8(kPicMask);
    pc.out8(kPicMask, mask | 0x01);
    pc.advance(65536);
    EXPECT_EQ(pc.bios_ticks(), 0u);
    EXPECT_TRUE(pc.irq0_pending());
    pc.out8(kPicMask, mask);
    EXPECT_EQ(pc.bios_ticks(), 1u);
}

TEST(Irq0, PollCommandAcknowledgesThePendingTick) {
    VirtualPc pc;
    pc.set_bus_counts(0);
    pc.disable_interrupts();
    pc.advance(65536);
    pc.out8(kPicCommand, 0x0C);  // poll
    EXPECT_EQ(pc.in8(kPicCommand), 0x80) << "interrupt present, level 0";
    pc.out8(kPicCommand, 0x20);
    // The second end of interrupt finds nothing in service and must do no harm.
    pc.out8(kPicCommand, 0x20);
    pc.out8(kPicCommand, 0x0C);
    EXPECT_EQ(pc.in8(kPicCommand), 0x00) << "nothing left";
    pc.enable_interrupts();
    EXPECT_EQ(pc.bios_ticks(), 0u) << "an acknowledged tick is not counted";
}

TEST(Irq0, InServiceTickBlocksDeliveryUntilEndOfInterrupt) {
    VirtualPc pc;
    pc.set_bus_counts(0);
    pc.disable_interrupts();
    pc.advance(65536);
    pc.out8(kPicCommand, 0x0C);
    // The write only prepares the poll; it is this read that acknowledges the tick, so it is
    // needed although its value is dropped.
    pc.in8(kPicCommand);  // acknowledged, now in service
    pc.advance(65536);
    pc.enable_interrupts();
    EXPECT_EQ(pc.bios_ticks(), 0u);
    pc.out8(kPicCommand, 0x20);
    EXPECT_EQ(pc.bios_ticks(), 1u);
}

// The one-shot must work without touching channel 0, or the time of day would drift. The advances
// add up to exactly 20 periods: 51307, then 19 full periods, then the 14229 counts still missing
// from the first.
TEST(BiosTicks, TheOneShotLeavesChannel0AndTheTimeOfDayAlone) {
    VirtualPc pc;
    pc.set_bus_counts(0);
    pc.set_trace(true);
    pc.arm_oneshot(51307);  // the 43 ms of the fast receiver
    pc.advance(51306);
    EXPECT_FALSE(pc.oneshot_expired());
    pc.advance(1);
    EXPECT_TRUE(pc.oneshot_expired());
    for (int i = 0; i < 19; ++i) {
        pc.arm_oneshot(51307);  // re-armed after every frame
        // A full period is longer than 51307 counts, so the one-shot runs out in each pass before
        // it is armed again.
        pc.advance(65536);
    }
    pc.advance(20 * 65536 - 51307 - 19 * 65536);
    EXPECT_EQ(pc.bios_ticks(), 20u) << "18.2 Hz throughout";
    EXPECT_EQ(pc.timer().irq0_period(), 65536u);
    EXPECT_TRUE(pc.trace().empty()) << "no port was written for it";
}

TEST(BiosTicks, SetAndAdvanceAndWrapAtMidnight) {
    VirtualPc pc;
    pc.set_bus_counts(0);
    pc.set_bios_ticks(1000);
    pc.advance(5 * 65536);
    EXPECT_EQ(pc.bios_ticks(), 1005u);
    // The last tick of the day is followed by 0, not by kTicksPerDay.
    pc.set_bios_ticks(VirtualPc::kTicksPerDay - 1);
    pc.advance(65536);
    EXPECT_EQ(pc.bios_ticks(), 0u);
}

TEST(Ports, TimingSectionPortsKeepWhatIsWrittenAndTheTraceHasTimes) {
    VirtualPc pc;
    pc.set_trace(true);
    pc.out8(kNmiMask, 0x80);
    pc.out8(kPort72, 0x20);
    EXPECT_EQ(pc.port_value(kNmiMask), 0x80);
    EXPECT_EQ(pc.in8(kPort72), 0x20);
    ASSERT_EQ(pc.trace().size(), 2u);
    EXPECT_EQ(pc.trace()[1].port, kPort72);
    // 1 us apart: one or two whole counts.
    EXPECT_GE(pc.trace()[1].t - pc.trace()[0].t, 1u);
    EXPECT_LE(pc.trace()[1].t - pc.trace()[0].t, 2u);
}

// Fractions of a count must carry over between accesses: if each default access were cut to one
// whole count, the second row would give 1,193,182 instead of 1,423,676.
TEST(Ports, EveryAccessCostsTheBusTime) {
    struct Row {
        double bus_counts;
        int accesses;
        std::uint64_t elapsed;
    };
    // A million accesses of 1 us take 1.19 s.
    const Row rows[] = {
        {3, 11, 33}, {VirtualPc::kDefaultBusCounts, 1'193'182, 1'423'676}, {0, 1000, 0}};
    for (const Row& r : rows) {
        VirtualPc pc;
        pc.set_bus_counts(r.bus_counts);
        // One access fewer than the row asks for, as the write below is the last; reads and writes
        // are thus both charged.
        for (int i = 0; i + 1 < r.accesses; ++i) pc.in8(kLpt2 + 1);
        pc.out8(kLpt2, 0);
        EXPECT_EQ(pc.now_counts(), r.elapsed) << r.bus_counts;
    }
}

// The speaker sounds only with bits 0 and 1 both set. The five writes give on, no change, off, on,
// off, hence four events and two beeps. Count 1193 divides the 1,193,182 Hz clock to 1000 Hz.
TEST(Speaker, CountsEachSwitchOnOfGateAndSpeaker) {
    VirtualPc pc;
    std::vector<std::pair<bool, std::uint32_t>> events;
    pc.set_speaker_hook([&](bool on, std::uint32_t hz) { events.push_back({on, hz}); });
    pc.out8(kTimerControl, 0xB6);  // channel 2, mode 3
    pc.out8(kTimer2, 1193 & 0xFF);
    pc.out8(kTimer2, 1193 >> 8);
    pc.out8(kSystemControl, 0x03);
    pc.out8(kSystemControl, 0x03);  // still on: no second beep
    pc.out8(kSystemControl, 0x01);  // gate alone is the timing use, not a beep
    pc.out8(kSystemControl, 0x03);
    pc.out8(kSystemControl, 0x00);
    EXPECT_EQ(pc.beeps(), 2);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], std::make_pair(true, 1000u));
    EXPECT_FALSE(events[1].first);
}

TEST(RemoteButton, APressScheduledAtAVirtualTime) {
    VirtualPc pc;
    pc.set_bus_counts(0);
    // DTR has to be on first, because a press shows on CTS only while DTR is on.
    pc.out8(kCom1ModemControl, 0x01);
    pc.schedule_action(1000, [&] { pc.set_remote_button(1, true); });
    pc.schedule_action(3000, [&] { pc.set_remote_button(1, false); });
    pc.advance(999);
    EXPECT_EQ(pc.in8(kCom1ModemStatus) & 0x10, 0x00);
    pc.advance(1);
    EXPECT_EQ(pc.in8(kCom1ModemStatus) & 0x11, 0x11);
    pc.advance(2000);
    // The read before cleared the change bit, so the 0x01 here comes from the release.
    EXPECT_EQ(pc.in8(kCom1ModemStatus) & 0x11, 0x01) << "released";
}

TEST(RemoteButton, CtsFollowsDtrWhilePressedAndSetsTheDeltaBit) {
    for (const auto& [mcr, msr] : {std::pair{kCom1ModemControl, kCom1ModemStatus},
                                   std::pair{kCom2ModemControl, kCom2ModemStatus}}) {
        VirtualPc pc;
        const int com = mcr == kCom1ModemControl ? 1 : 2;
        pc.out8(mcr, 0x01);  // DTR on
        EXPECT_EQ(pc.in8(msr) & 0x11, 0x00);
        pc.set_remote_button(com, true);
        EXPECT_EQ(pc.in8(msr) & 0x11, 0x11) << "CTS and its change";
        EXPECT_EQ(pc.in8(msr) & 0x11, 0x10) << "the change bit clears on reading";
        pc.out8(mcr, 0x00);  // DTR off drops CTS even while pressed
        EXPECT_EQ(pc.in8(msr) & 0x11, 0x01);
        // DTR brings CTS back while the button is still pressed, and the release drops it again.
        // With no read in between, the change bit stays set although CTS ends as it was last read.
        pc.out8(mcr, 0x03);
        pc.set_remote_button(com, false);
        EXPECT_EQ(pc.in8(msr) & 0x11, 0x01);
    }
}

}  // namespace
}  // namespace korvex::sim
