// The PC's system tick as one piece, shared by the virtual PC and the host PC:
// channel 0 of the interval timer raises IRQ0 at the interrupt controller, and
// while the CPU takes interrupts the BIOS handler (INT 08h) counts the tick
// of the time of day, runs the INT 1Ch hook and sends the end-of-interrupt.
// Time is whatever clock the machine feeds it, in timer counts.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/sim/interrupt_controller.h"
#include "platform/sim/interval_timer.h"

namespace korvex::sim {

class TimerTick {
  public:
    // INT 1Ah wraps the tick count at midnight.
    static constexpr std::uint32_t kTicksPerDay = 0x1800B0;

    explicit TimerTick(IntervalTimer& pit);

    // Raises IRQ0 at every channel-0 edge up to `now` and lets the CPU take
    // what it may. Re-entered from the hook (which may touch the machine), it
    // does nothing.
    void run_until(std::uint64_t now);
    // Channel 0 was reprogrammed at `now`: its next edge follows the new count.
    void timer0_changed(std::uint64_t now);
    // After a long stop (a suspended process) the edges missed are not caught up
    // one by one: one request stands for them all.
    void skip_missed(std::uint64_t now);
    // The next channel-0 edge, in counts.
    std::uint64_t next_irq0() const { return next_irq0_; }
    // The channel-0 edge that raised the tick being delivered (or last
    // delivered), in counts: how late a tick runs is measured from it.
    std::uint64_t last_edge() const { return last_edge_; }

    // CLI / STI. STI does not deliver by itself: call run_until after it.
    void set_interrupts(bool enabled) { interrupts_ = enabled; }
    bool interrupts_enabled() const { return interrupts_; }

    std::uint32_t bios_ticks() const { return ticks_; }
    void set_bios_ticks(std::uint32_t ticks) { ticks_ = ticks % kTicksPerDay; }
    void set_hook(std::function<void()> hook) { hook_ = std::move(hook); }

    InterruptController& pic() { return pic_; }
    const InterruptController& pic() const { return pic_; }

  private:
    void deliver(int line);

    IntervalTimer& pit_;
    InterruptController pic_;
    std::uint64_t next_irq0_ = 0;
    std::uint64_t pending_edge_ = 0;
    std::uint64_t last_edge_ = 0;
    bool interrupts_ = true;
    bool running_ = false;
    std::uint32_t ticks_ = 0;
    std::function<void()> hook_;
};

}  // namespace korvex::sim
