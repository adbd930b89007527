// The host PC without hardware, on a clock the test moves: the emulated timer
// and interrupt controller answer as the virtual PC's for the same port
// traffic, the BIOS tick follows the clock, timing sections follow what the
// program holds off, and ports that cannot be claimed read as nothing there.
#include "platform/host/host_machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/sim/virtual_pc.h"

namespace korvex::host {
namespace {

using namespace platform::port;
namespace fs = std::filesystem;

// Time is kept in timer counts and moves only through advance and sleep_ns. Reading it costs
// nothing, so a test can stop exactly on a count.
class FakeClock : public MonotonicClock {
  public:
    std::uint64_t now_ns() override { return ns_of_counts(counts_) + 1'000'000; }
    // The extra count makes even a sleep shorter than one count move the clock; otherwise a loop
    // that sleeps until a moment could stand still.
    void sleep_ns(std::uint64_t ns) override { counts_ += counts_of_ns(ns) + 1; }
    void advance(std::uint64_t counts) { counts_ += counts; }

  private:
    std::uint64_t counts_ = 0;
};

// The machine gets a pointer to the clock, so the clock must be declared before the machine and
// outlive it. Both directories point to the same place without ports, which keeps the real ports
// of the test computer out of the result.
HostOptions fake_options(FakeClock& clock, const std::string& empty_dir = "/nonexistent") {
    HostOptions o;
    o.parport_sys_root = empty_dir;
    o.dev_root = empty_dir;
    o.realtime = false;
    o.clock = &clock;
    o.start_ticks = 0;
    return o;
}

// One step of port traffic: a write, a read (whose answer is compared), or time passing.
struct Step {
    // Only kOut uses the value, and only kOut and kIn use the port. The length of a kWait stands
    // in Script::waits.
    enum Kind { kOut, kIn, kWait, kCli, kSti } kind;
    std::uint16_t port = 0;
    std::uint8_t value = 0;
};
Step out(std::uint16_t p, std::uint8_t v) {
    return {Step::kOut, p, v};
}
Step in(std::uint16_t p) {
    return {Step::kIn, p, 0};
}

struct Script {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::uint64_t> waits;  // counts for each kWait, in order
};

// Plays one script on either machine. Time is moved by the callback, because the virtual PC is
// advanced directly while the host machine follows its clock. The answers come back in order,
// ready to be compared as a whole.
template <class Advance>
std::vector<int> play(platform::Machine& m, const Script& s, Advance advance) {
    std::vector<int> reads;
    std::size_t w = 0;
    for (const Step& st : s.steps) {
        switch (st.kind) {
            case Step::kOut:
                m.out8(st.port, st.value);
                break;
            case Step::kIn:
                reads.push_back(m.in8(st.port));
                break;
            case Step::kWait:
                // at() throws when a script has more waits than lengths, so a miswritten row
                // cannot read past the end.
                advance(s.waits.at(w++));
                break;
            case Step::kCli:
                m.disable_interrupts();
                break;
            case Step::kSti:
                m.enable_interrupts();
                break;
        }
    }
    // The BIOS tick count closes the list, so a script also compares the ticks that passed and not
    // only the port answers.
    reads.push_back(static_cast<int>(m.bios_ticks()));
    return reads;
}

// The virtual PC is the reference: no expected bytes are written down here, only that both
// machines give the same ones.
TEST(HostMachine, TimerAndInterruptControllerAnswerAsTheVirtualPcs) {
    // Control byte 0x80 latches the count of channel 2. The two reads after it are the same port
    // access: the first returns the low byte, the second the high byte.
    const Step latch2 = out(kTimerControl, 0x80), lo = in(kTimer2), hi = in(kTimer2);
    // Bit 0 of the system control port is the gate of channel 2. Turning it off and on gives the
    // rising edge that starts a mode 1 count.
    const Step gate_off = out(kSystemControl, 0x00), gate_on = out(kSystemControl, 0x01);
    const Step cli{Step::kCli}, sti{Step::kSti}, pause{Step::kWait};
    // The waits are chosen to land on edges. In the first script 100 + 2588 counts reach exactly
    // the 2688 loaded, and 2 more step past it. In the mode 3 script the bytes 0x91 and 0xA7 make
    // 37287, and five periods and 100 counts pass. In the controller scripts 65536 counts are one
    // tick at the full count; 0x0A and 0x0B select the request and in-service registers, 0x0C
    // polls, and 0x20 ends the interrupt.
    const Script scripts[] = {
        {"mode 1, count 2688, latched reads around the sample point",
         {out(kTimerControl, 0xB2), out(kTimer2, 2688 & 0xFF), out(kTimer2, 2688 >> 8), gate_off,
          gate_on, pause, latch2, lo, hi, pause, latch2, lo, hi, pause, latch2, lo, hi},
         {100, 2588, 2}},
        {"mode 2, low byte only, count 146, direct reads across reloads",
         {out(kTimerControl, 0x94), gate_off, out(kTimer2, 70), gate_on, out(kTimer2, 146), pause,
          lo, pause, lo, pause, lo, gate_off, pause, lo},
         {50, 146, 1000, 77}},
        {"a latch holds its count while time passes; a second latch is ignored",
         {out(kTimerControl, 0xB4), out(kTimer2, 0x00), out(kTimer2, 0x30), gate_on, pause, latch2,
          pause, latch2, lo, hi, lo, hi},
         {500, 700}},
        {"mode 3 on channel 0 at 32 Hz: the ticks follow the new count",
         {out(kTimerControl, 0x36), out(kTimer0, 0xA7), out(kTimer0, 0x91), pause,
          out(kTimerControl, 0x00), in(kTimer0), in(kTimer0 + 0)},
         {37287 * 5 + 100}},
        {"a polled tick, then an OCW2 no-operation: still in service until the EOI",
         {cli, pause, out(kPicCommand, 0x0A), in(kPicCommand), out(kPicCommand, 0x0C),
          in(kPicCommand), out(kPicCommand, 0x40), out(kPicCommand, 0x0B), in(kPicCommand), sti,
          pause, out(kPicCommand, 0x20), out(kPicCommand, 0x0B), in(kPicCommand),
          out(kPicCommand, 0x0A)},
         {65536, 65536}},
        {"a masked tick waits in the request register",
         {out(kPicMask, 0xB9), pause, out(kPicCommand, 0x0A), in(kPicCommand), out(kPicMask, 0xB8),
          in(kPicCommand), in(kPicMask)},
         {65536 * 2}},
    };
    for (const Script& s : scripts) {
        // Both machines are built anew for each script, so no timer mode, mask or pending tick
        // carries over to the next.
        sim::VirtualPc pc;
        // The fake clock stands still during port accesses, so the virtual PC must not charge time
        // for them either, or the counts would drift apart.
        pc.set_bus_counts(0);
        const auto expected = play(pc, s, [&](std::uint64_t n) { pc.advance(n); });
        FakeClock clock;
        HostMachine host(fake_options(clock));
        const auto got = play(host, s, [&](std::uint64_t n) { clock.advance(n); });
        EXPECT_EQ(got, expected) << s.what;
    }
}

TEST(HostMachine, BiosTicksFollowTheClockAndTheOneShotLeavesTheirRate) {
    FakeClock clock;
    HostMachine m(fake_options(clock));
    int hooks = 0;
    std::vector<std::uint64_t> late;
    // The hook notes how late it runs, measured from the edge of the tick it is called for.
    m.set_tick_hook([&] {
        ++hooks;
        late.push_back(m.now_counts() - m.tick_edge_counts());
    });
    // The one-shot must hold at 51306 counts and expire at 51307, and it must leave the spacing of
    // the ticks alone.
    m.arm_oneshot(51307);
    clock.advance(51306);
    EXPECT_FALSE(m.oneshot_expired());
    clock.advance(1);
    EXPECT_TRUE(m.oneshot_expired());
    // Together with the 51307 counts already passed this makes 655365, which is ten ticks of 65536
    // and 5 counts more.
    clock.advance(10 * 65536 - 51307 + 5);
    // This call is the one that catches up: all ten ticks are delivered in it, each with its hook,
    // and the tenth edge lies 5 counts back.
    EXPECT_EQ(m.bios_ticks(), 10u);
    EXPECT_EQ(hooks, 10);
    EXPECT_EQ(late.back(), 5u) << "the hook runs at the first machine call after the edge";
    // From 655365 the wait ends at 851973, just past the thirteenth edge at 851968.
    m.idle_until(m.now_counts() + 3 * 65536);
    EXPECT_EQ(m.bios_ticks(), 13u) << "idling sleeps to each tick";
    // One tick before the end of the day, so the next one must wrap the count to 0 instead of
    // reaching kTicksPerDay.
    m.set_bios_ticks(sim::TimerTick::kTicksPerDay - 1);
    clock.advance(65536);
    EXPECT_EQ(m.bios_ticks(), 0u) << "midnight";
}

TEST(HostMachine, TimingSectionsFollowWhatTheProgramHoldsOff) {
    FakeClock clock;
    HostOptions o = fake_options(clock);
    // fake_options switches real time off, and this test needs the machine to track its sections.
    o.realtime = true;
    HostMachine m(o);
    struct Row {
        bool interrupts;
        std::uint8_t mask;
        bool inside;
        const char* what;
    };
    const Row rows[] = {
        {true, 0xB8, false, "normal running"},
        {false, 0xB8, true, "interrupts off"},
        {true, 0xFE, true, "only the timer open (the pattern receivers)"},
        {true, 0xBC, false, "keyboard masked alone"},
        {true, 0xB8, false, "back to normal"},
    };
    for (const Row& r : rows) {
        m.out8(kPicMask, r.mask);
        if (r.interrupts)
            m.enable_interrupts();
        else
            m.disable_interrupts();
        EXPECT_EQ(m.realtime().inside(), r.inside) << r.what;
    }
    // Whether the system grants real-time scheduling depends on the account running the test, so
    // only the agreement of the two answers is checked.
    EXPECT_EQ(m.realtime().note().empty(), m.realtime().fifo_permitted())
        << "a note exactly when real time is refused";
}

TEST(HostMachine, PortsThatCannotBeClaimedReadAsNothingThere) {
    const fs::path dir = fs::temp_directory_path() / "korvex-host-test";
    fs::create_directories(dir);
    // The file exists and can be opened, so this row gets further than the missing device and
    // fails only because it does not answer as a parallel port.
    std::ofstream(dir / "parport0").put('x');  // a plain file, not a ppdev device
    struct Row {
        std::map<std::uint16_t, std::string> given;
        std::uint16_t base;
        const char* problem;
    };
    const Row rows[] = {
        {{}, kLpt2, "LPT2 (378h): no parallel port device (give one with --parport LPT2="},
        {{{kLpt1, "/nonexistent/parport9"}}, kLpt1, "no such device (is the ppdev module"},
        {{{kLpt3, (dir / "parport0").string()}}, kLpt3, "not a parallel port device"},
    };
    for (const Row& r : rows) {
        FakeClock clock;
        HostOptions o = fake_options(clock, (dir / "none").string());
        o.parports = r.given;
        HostMachine m(o);
        // The first access makes the machine try to claim the port; the failure is recorded and
        // the write goes nowhere.
        m.out8(r.base, 0x55);
        EXPECT_EQ(m.in8(r.base + 1), 0xFF) << r.problem;
        // The data register does not return the 0x55 just written, as a real port would.
        EXPECT_EQ(m.in8(r.base), 0xFF) << r.problem;
        EXPECT_FALSE(m.claim_parport(r.base)) << "tried once only";
        // A write, two reads and an explicit claim have gone by, yet the problem is listed once.
        ASSERT_EQ(m.problems().size(), 1u) << r.problem;
        EXPECT_NE(m.problems()[0].find(r.problem), std::string::npos) << m.problems()[0];
    }
    FakeClock clock;
    HostMachine m(fake_options(clock));
    // Unlike the unclaimed parallel ports this one reads 0, because 0xFF would show every modem
    // line as active.
    EXPECT_EQ(m.in8(kCom1ModemStatus), 0x00) << "no serial line: never a button press";
    m.out8(kNmiMask, 0x80);
    EXPECT_EQ(m.in8(kNmiMask), 0x80);
    EXPECT_EQ(m.in8(0x300), 0xFF) << "no card at 300h";
    fs::remove_all(dir);
}

TEST(ParportDevice, TheDeviceForEachAddress) {
    const fs::path root = fs::temp_directory_path() / "korvex-parport-test";
    fs::create_directories(root / "sys/parport0");
    fs::create_directories(root / "sys/parport1");
    // The addresses are decimal, base first: 888 is 378h. The second number, 400h higher, must not
    // be taken for the base.
    std::ofstream(root / "sys/parport0/base-addr") << "888\t1912\n";  // 378h
    std::ofstream(root / "sys/parport1/base-addr") << "632\t1656\n";  // 278h
    const std::string sys = (root / "sys").string(), dev = "/dev";
    const std::map<std::uint16_t, std::string> given = {{kLpt3, "/dev/parport7"}};
    // The number in the directory name carries over to the device name. Only the name is worked
    // out: the test creates no device under /dev.
    EXPECT_EQ(parport_device_for(kLpt2, {}, sys, dev), "/dev/parport0");
    EXPECT_EQ(parport_device_for(kLpt3, {}, sys, dev), "/dev/parport1");
    // A device given for an address wins over the one found under the sys directory, which would
    // be parport1 here.
    EXPECT_EQ(parport_device_for(kLpt3, given, sys, dev), "/dev/parport7") << "the command line";
    EXPECT_EQ(parport_device_for(kLpt1, {}, sys, dev), "") << "no port at 3BCh";
    fs::remove_all(root);
}

}  // namespace
}  // namespace korvex::host
