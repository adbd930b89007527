// The real PC below the program: the parallel ports through Linux ppdev, the
// serial modem lines through the tty driver, and the interval timer, the
// interrupt controller's timer line and the BIOS tick emulated from the
// monotonic clock. Timer ticks are delivered from within machine calls when
// they are due, never from another thread: the program is single-threaded.
// A timing section (interrupts off) runs with real-time priority and locked
// memory where the system allows it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/sim/interval_timer.h"

namespace korvex::host {

struct HostOptions {
    // Data register of a parallel port (3BCh, 378h, 278h) -> /dev/parportN.
    // Empty: 378h on /dev/parport0 when that device exists.
    std::map<std::uint16_t, std::string> parports;
    // COM1 or COM2 -> a tty whose modem lines stand for the port's.
    std::map<int, std::string> serials;
    bool realtime = true;  // real-time priority in timing sections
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
    void set_bios_ticks(std::uint32_t ticks) override;
    void set_tick_hook(std::function<void()> hook) override { hook_ = std::move(hook); }
    std::uint16_t equipment_word() override { return 0x0020; }  // 80-column colour
    std::uint32_t free_memory_paragraphs() override { return 65535; }
    std::uint64_t now_counts() override;
    void idle_until(std::uint64_t counts) override;

    // What could not be set up (a port device that cannot be opened, ...).
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    struct Parport {
        int fd = -1;
        std::uint8_t data = 0, control = 0;
        bool reverse = false;
    };
    struct Serial {
        int fd = -1;
        std::uint8_t last_status = 0;
    };

    std::uint64_t clock_counts() const;
    void service();
    void deliver_tick();
    Parport* parport_at(std::uint16_t port, int& reg);
    std::uint8_t parport_in(Parport& p, int reg);
    void parport_out(Parport& p, int reg, std::uint8_t value);
    std::uint8_t modem_status(Serial& s);
    void modem_control(Serial& s, std::uint8_t value);
    void write_pic_command(std::uint8_t value);
    void enter_timing_section();
    void leave_timing_section();

    HostOptions options_;
    std::vector<std::string> problems_;
    std::uint64_t clock_start_ns_ = 0;
    sim::IntervalTimer pit_;
    std::uint64_t next_irq0_ = 0;
    std::uint8_t irr_ = 0, isr_ = 0, imr_ = 0xB8;
    bool read_isr_ = false, poll_next_ = false;
    bool interrupts_ = true;
    bool in_hook_ = false;
    std::uint32_t ticks_ = 0;
    std::function<void()> hook_;
    std::array<Parport, 3> parports_{};
    std::array<Serial, 2> serials_{};
    std::array<std::uint8_t, 65536> ports_{};
    bool realtime_ = false;
    bool memory_locked_ = false;
};

}  // namespace korvex::host
