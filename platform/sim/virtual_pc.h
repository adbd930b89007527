// The virtual PC: a deterministic model of the PC parts the program drives,
// on a virtual clock in timer counts (1,193,182 Hz). Every port access costs a
// fixed bus time, so busy-wait loops advance time as on a real PC and a run is
// reproducible to the count. The clock keeps fractions of a count so that the
// bus time can be exactly 1 us.
//
// Modelled: interval timer channels 0 and 2 with port 61h (gate, speaker), the
// interrupt controller (mask, request register, poll, end-of-interrupt), the
// CPU interrupt flag, the BIOS tick count driven by IRQ0 and the INT 1Ch hook,
// ports 70h and 72h, three parallel ports (3BCh, 378h, 278h) with the
// interface cable on one of them, and the modem-control / modem-status
// registers of COM1 and COM2 with a remote push button.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/machine.h"
#include "platform/sim/aldl_cable.h"
#include "platform/sim/interval_timer.h"
#include "platform/sim/line_device.h"
#include "platform/sim/timer_tick.h"

namespace korvex::sim {

// The host's clock as paced mode sees it; tests substitute their own.
class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual std::chrono::nanoseconds now() = 0;
    virtual void sleep_for(std::chrono::nanoseconds d) = 0;
};

struct PortWrite {
    std::uint64_t t;  // timer counts
    std::uint16_t port;
    std::uint8_t value;
};

class VirtualPc : public platform::Machine {
  public:
    // 1 us per port access, as an ISA bus cycle (one count is 0.838 us).
    static constexpr double kDefaultBusCounts = 1.193182;
    // The clock's resolution: 2^16 steps per timer count.
    static constexpr int kFineBits = 16;
    // INT 1Ah wraps the tick count at midnight.
    static constexpr std::uint32_t kTicksPerDay = TimerTick::kTicksPerDay;

    VirtualPc();

    // platform::Machine
    std::uint8_t in8(std::uint16_t port) override {
        now_ += bus_;
        if (now_ >= next_event_) run_events();
        if (port == status_port_ && now_ < status_valid_until_) return status_cache_;
        return read_port(port);
    }
    void out8(std::uint16_t port, std::uint8_t value) override;
    void disable_interrupts() override { tick_.set_interrupts(false); }
    void enable_interrupts() override;
    std::uint32_t bios_ticks() override;
    void set_bios_ticks(std::uint32_t ticks) override { tick_.set_bios_ticks(ticks); }
    void set_tick_hook(std::function<void()> hook) override { tick_.set_hook(std::move(hook)); }
    std::uint16_t equipment_word() override { return equipment_; }
    std::uint32_t free_memory_paragraphs() override { return free_paragraphs_; }
    std::uint64_t now_counts() override { return now_ >> kFineBits; }
    void idle_until(std::uint64_t counts) override;

    // Bench controls.
    void set_bus_counts(double counts) {
        bus_ = static_cast<std::uint64_t>(counts * (1 << kFineBits) + 0.5);
    }
    double bus_counts() const { return static_cast<double>(bus_) / (1 << kFineBits); }
    void set_equipment_word(std::uint16_t word) { equipment_ = word; }
    void set_free_memory_paragraphs(std::uint32_t p) { free_paragraphs_ = p; }
    // Times the speaker was switched on (gate and speaker bits of port 61h).
    int beeps() const { return beeps_; }
    // Called when the speaker turns on (with the tone of channel 2) and off.
    void set_speaker_hook(std::function<void(bool on, std::uint32_t hz)> hook) {
        speaker_hook_ = std::move(hook);
    }
    // Paced: virtual time never runs ahead of wall-clock time (the host's
    // steady clock unless another is given).
    void set_paced(bool paced, WallClock* clock = nullptr);
    bool paced() const { return paced_; }
    // Lets time pass without a port access.
    void advance(std::uint64_t counts) { idle_until(now_counts() + counts); }

    // The interface cable on the parallel port whose data register is
    // `data_port`; `vehicle` null means a cable on a vehicle that never talks.
    void attach_cable(std::uint16_t data_port, LineDevice* vehicle, bool busy_variant = false);
    void remove_cable();
    bool has_cable() const { return cable_ != nullptr; }
    std::uint16_t cable_port() const { return cable_port_; }
    // The vehicle changed on its own (a scenario or fault set by a test).
    void line_changed() { status_valid_until_ = 0; }
    // The line level at the connector now (true = high).
    bool line_high();

    // The remote capture button on COM1 (1) or COM2 (2): CTS follows DTR while pressed.
    void set_remote_button(int com, bool pressed);

    // Runs `action` once virtual time reaches `counts` (a button press, a fault,
    // a pulled cable in the middle of a scripted run). Actions at the same time
    // run in the order they were given.
    void schedule_action(std::uint64_t counts, std::function<void()> action);

    // A record of port writes with their times, for tests.
    void set_trace(bool on) { trace_on_ = on; }
    const std::vector<PortWrite>& trace() const { return trace_; }
    void clear_trace() { trace_.clear(); }

    // What was last written to a port (data registers, 70h, 72h and the rest).
    std::uint8_t port_value(std::uint16_t port) const { return ports_[port]; }
    // What a plain port (one with no device model) reads from now on; until
    // then it reads FFh, as an address no card answers on the PC bus.
    void set_port_value(std::uint16_t port, std::uint8_t v) {
        ports_[port] = v;
        answers_[port] = true;
    }
    bool interrupts_enabled() const { return tick_.interrupts_enabled(); }
    bool irq0_pending() const { return (tick_.pic().irr() & platform::pic::kIrq0) != 0; }
    IntervalTimer& timer() { return pit_; }
    const InterruptController& pic() const { return tick_.pic(); }

  private:
    std::uint8_t read_port(std::uint16_t port);
    void run_events();
    void service_interrupts() { tick_.run_until(counts()); }
    void pace();
    void schedule_next_event();
    void write_system_control(std::uint8_t v);
    void update_cts(int index);

    std::uint64_t counts() const { return now_ >> kFineBits; }
    void tick_bus();

    // Fine time: timer counts << kFineBits, as are next_event_ and status_valid_until_.
    std::uint64_t now_ = 0;
    std::uint64_t bus_ = static_cast<std::uint64_t>(kDefaultBusCounts * (1 << kFineBits) + 0.5);
    std::uint64_t next_event_ = 0;

    IntervalTimer pit_;
    TimerTick tick_{pit_};  // IRQ0, the interrupt controller, BIOS ticks and INT 1Ch

    std::array<std::uint8_t, 65536> ports_{};
    // Ports with a register behind them: they read back what was written.
    std::array<bool, 65536> answers_{};

    std::unique_ptr<AldlCable> cable_;
    std::uint16_t cable_port_ = 0;
    std::uint16_t status_port_ = 0;  // 0 = no cable
    std::uint64_t status_valid_until_ = 0;
    std::uint8_t status_cache_ = 0;

    bool button_[2] = {false, false};
    bool cts_[2] = {false, false};
    bool delta_cts_[2] = {false, false};

    std::uint16_t equipment_ = 0x0020;  // initial video: 80-column colour
    std::uint32_t free_paragraphs_ = 65535;
    int beeps_ = 0;
    std::function<void(bool, std::uint32_t)> speaker_hook_;

    std::multimap<std::uint64_t, std::function<void()>> actions_;

    bool paced_ = false;
    std::uint64_t pace_next_ = ~0ull;  // counts
    std::uint64_t pace_virtual_start_ = 0;
    std::chrono::nanoseconds pace_wall_start_{0};
    WallClock* wall_ = nullptr;

    bool trace_on_ = false;
    std::vector<PortWrite> trace_;
};

}  // namespace korvex::sim
