// A PC with nothing attached: ports keep what is written, a clock advances by one
// bus cycle per access, and the BIOS tick follows the clock. The virtual PC of
// platform/sim replaces it wherever timing or the cable matter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/machine.h"

namespace korvex::platform {

class InertMachine : public Machine {
  public:
    // About 1 us per port access, as an ISA bus cycle.
    static constexpr std::uint64_t kBusCounts = 1;
    // The BIOS tick: channel 0 at its full count of 65536.
    static constexpr std::uint64_t kTickCounts = 65536;

    std::uint8_t in8(std::uint16_t port) override {
        advance(kBusCounts);
        return ports_[port];
    }
    void out8(std::uint16_t port, std::uint8_t value) override {
        advance(kBusCounts);
        if (port == port::kSystemControl && (value & 0x03) == 0x03 && (ports_[port] & 0x03) != 0x03)
            ++beeps_;
        ports_[port] = value;
    }
    void disable_interrupts() override { interrupts_ = false; }
    void enable_interrupts() override {
        interrupts_ = true;
        run_ticks();
    }
    std::uint32_t bios_ticks() override {
        advance(kBusCounts);
        return ticks_;
    }
    void set_bios_ticks(std::uint32_t ticks) override { ticks_ = ticks; }
    void set_tick_hook(std::function<void()> hook) override { hook_ = std::move(hook); }
    std::uint16_t equipment_word() override { return equipment_; }
    std::uint32_t free_memory_paragraphs() override { return free_paragraphs_; }
    std::uint64_t now_counts() override { return now_; }
    void idle_until(std::uint64_t counts) override {
        if (counts > now_) advance(counts - now_);
    }

    // Bench controls.
    void set_equipment_word(std::uint16_t word) { equipment_ = word; }
    void set_free_memory_paragraphs(std::uint32_t p) { free_paragraphs_ = p; }
    int beeps() const { return beeps_; }
    std::uint8_t port_value(std::uint16_t port) const { return ports_[port]; }
    void set_port_value(std::uint16_t port, std::uint8_t v) { ports_[port] = v; }

  private:
    void advance(std::uint64_t counts) {
        now_ += counts;
        run_ticks();
    }
    void run_ticks() {
        while (interrupts_ && now_ >= next_tick_) {
            next_tick_ += kTickCounts;
            ++ticks_;
            if (hook_) hook_();
        }
    }

    std::array<std::uint8_t, 65536> ports_{};
    std::uint64_t now_ = 0;
    std::uint64_t next_tick_ = kTickCounts;
    std::uint32_t ticks_ = 0;
    bool interrupts_ = true;
    std::function<void()> hook_;
    std::uint16_t equipment_ = 0x0020;  // initial video: 80-column colour
    std::uint32_t free_paragraphs_ = 65535;
    int beeps_ = 0;
};

}  // namespace korvex::platform
