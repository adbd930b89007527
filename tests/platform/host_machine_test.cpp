// The host PC without hardware: the clock-driven timer tick, the interrupt
// controller's timer line as the line drivers use it, and absent ports.
#include "platform/host/host_machine.h"

#include <gtest/gtest.h>

namespace korvex::host {
namespace {

using namespace platform::port;

HostOptions quiet_options() {
    HostOptions o;
    o.parports[kLpt1] = "/nonexistent/parport9";  // keeps the default port unclaimed
    o.realtime = false;
    return o;
}

TEST(HostMachine, TicksRunTheHookFromWithinMachineCalls) {
    HostMachine m(quiet_options());
    int hooks = 0;
    m.set_tick_hook([&] { ++hooks; });
    std::uint32_t before = m.bios_ticks();
    m.idle_until(m.now_counts() + 3 * 65536);
    EXPECT_GE(hooks, 2);
    EXPECT_EQ(m.bios_ticks() - before, static_cast<std::uint32_t>(hooks));
    m.set_bios_ticks(100);
    EXPECT_EQ(m.bios_ticks(), 100u);
}

TEST(HostMachine, WithInterruptsOffATickWaitsInTheRequestRegister) {
    HostMachine m(quiet_options());
    int hooks = 0;
    m.set_tick_hook([&] { ++hooks; });
    m.disable_interrupts();
    m.idle_until(m.now_counts() + 3 * 65536);
    EXPECT_EQ(hooks, 0);
    m.out8(kPicCommand, 0x0A);  // read the request register
    EXPECT_EQ(m.in8(kPicCommand) & 1, 1);
    m.out8(kPicCommand, 0x0C);  // poll: takes the request
    EXPECT_EQ(m.in8(kPicCommand), 0x80);
    m.out8(kPicCommand, 0x20);
    m.out8(kPicCommand, 0x0A);
    EXPECT_EQ(m.in8(kPicCommand) & 1, 0);
    m.enable_interrupts();
    EXPECT_EQ(hooks, 0);  // the polled tick is gone
}

TEST(HostMachine, TimerChannelTwoCountsDownWhileGated) {
    HostMachine m(quiet_options());
    m.out8(kTimerControl, 0xB2);  // channel 2, low then high, mode 1
    m.out8(kTimer2, 0x00);
    m.out8(kTimer2, 0x30);  // 3000h
    m.out8(kSystemControl, 0x00);
    m.out8(kSystemControl, 0x01);  // gate edge triggers the one-shot
    m.idle_until(m.now_counts() + 100);
    m.out8(kTimerControl, 0x80);  // latch channel 2
    std::uint16_t count = m.in8(kTimer2);
    count = static_cast<std::uint16_t>(count | (m.in8(kTimer2) << 8));
    EXPECT_LT(count, 0x3000);
    EXPECT_EQ(m.in8(kSystemControl) & 0x03, 0x01);
}

TEST(HostMachine, AbsentPortsAndLines) {
    HostMachine m(quiet_options());
    ASSERT_EQ(m.problems().size(), 1u);
    EXPECT_NE(m.problems()[0].find("/nonexistent/parport9"), std::string::npos);
    m.out8(kLpt1, 0x55);
    EXPECT_EQ(m.in8(kLpt1 + 1), 0xFF);         // no port at 3BCh
    EXPECT_EQ(m.in8(kCom1ModemStatus), 0x00);  // no serial line: never a button press
    m.out8(kNmiMask, 0x80);
    EXPECT_EQ(m.in8(kNmiMask), 0x80);
}

}  // namespace
}  // namespace korvex::host
