// The real PC below the program: the parallel ports through Linux ppdev, the
// serial modem lines through the tty driver, and the interval timer, the
// interrupt controller and the BIOS tick emulated from the monotonic clock with
// the virtual PC's own models, so the same driver code sees the same counts.
// Timer ticks are delivered from within machine calls when they are due, never
// from another thread: the program is single-threaded. While the program holds
// other activity off (interrupts off, or every line but the timer masked) the
// process runs in a real-time section.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host_clock.h"
#include "platform/host/parport_device.h"
#include "platform/host/realtime.h"
#include "platform/machine.h"
#include "platform/sim/interval_timer.h"
#include "platform/sim/timer_tick.h"

namespace korvex::host {

struct HostOptions {
    // Data register of a parallel port (3BCh, 378h, 278h) -> /dev/parportN;
    // ports not given are looked up as parport_device_for does.
    std::map<std::uint16_t, std::string> parports;
    std::string parport_sys_root = "/proc/sys/dev/parport";
    std::string dev_root = "/dev";
    // COM1 or COM2 -> a tty whose modem lines stand for the port's.
    std::map<int, std::string> serials;
    bool realtime = true;             // real-time priority in timing sections
    MonotonicClock* clock = nullptr;  // null: CLOCK_MONOTONIC
    // BIOS ticks at start; negative: the time of day now.
    std::int64_t start_ticks = -1;
};

class HostMachine : public platform::Machine {
  public:
    explicit HostMachine(HostOptions options);
    ~HostMachine() override;
    HostMachine(const HostMachine&) = delete;
    HostMachine& operator=(const HostMachine&) = delete;

    std::uint8_t in8(std::uint16_t port) override;
    void out8(std::uint16_t port, std::uint8_t value) override;
    void disable_interrupts() override;
    void enable_interrupts() override;
    std::uint32_t bios_ticks() override;
    void set_bios_ticks(std::uint32_t ticks) override { tick_.set_bios_ticks(ticks); }
    void set_tick_hook(std::function<void()> hook) override { tick_.set_hook(std::move(hook)); }
    std::uint16_t equipment_word() override { return 0x0020; }  // 80-column colour
    std::uint32_t free_memory_paragraphs() override { return 65535; }
    std::uint64_t now_counts() override;
    void idle_until(std::uint64_t counts) override;

    // Claims the port whose data register is `base` now (otherwise the first
    // access does); false when it cannot be had, with the reason in problems().
    bool claim_parport(std::uint16_t base);
    const ParportDevice* parport(std::uint16_t base) const;
    // What could not be set up (a port device that cannot be claimed, ...),
    // one line each.
    const std::vector<std::string>& problems() const { return problems_; }
    const RealtimeSections& realtime() const { return realtime_; }
    // The channel-0 edge of the tick being delivered (or last delivered), in counts.
    std::uint64_t tick_edge_counts() const { return tick_.last_edge(); }
    bool interrupts_enabled() const { return tick_.interrupts_enabled(); }

  private:
    struct Lpt {
        std::string device;  // empty: none for this address
        ParportDevice port;
        bool tried = false;
    };
    struct Serial {
        int fd = -1;
        std::uint8_t last_status = 0;
    };

    std::uint64_t clock_counts() const;
    void service();
    Lpt* lpt_at(std::uint16_t port, int& reg);
    bool ensure_claimed(int index);
    std::uint8_t modem_status(Serial& s);
    void modem_control(Serial& s, std::uint8_t value);
    void update_section();

    HostOptions options_;
    MonotonicClock& clock_;
    std::vector<std::string> problems_;
    std::uint64_t clock_start_ns_ = 0;
    sim::IntervalTimer pit_;
    sim::TimerTick tick_{pit_};
    std::array<Lpt, 3> lpts_{};
    std::array<Serial, 2> serials_{};
    std::array<std::uint8_t, 65536> ports_{};
    RealtimeSections realtime_;
};

}  // namespace korvex::host
