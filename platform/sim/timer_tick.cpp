#include "platform/sim/timer_tick.h"

namespace korvex::sim {

namespace {
constexpr int kIrq0 = 0;
}

TimerTick::TimerTick(IntervalTimer& pit) : pit_(pit) {
    next_irq0_ = pit_.next_irq0(1);
}

void TimerTick::run_until(std::uint64_t now) {
    if (running_) return;
    running_ = true;
    for (;;) {
        if (interrupts_) {
            const int line = pic_.deliverable();
            if (line >= 0) {
                deliver(line);
                continue;
            }
        }
        if (next_irq0_ > now) break;
        if (!(pic_.irr() & 1u << kIrq0)) pending_edge_ = next_irq0_;
        pic_.raise(kIrq0);
        next_irq0_ = pit_.next_irq0(next_irq0_ + 1);
    }
    running_ = false;
}

void TimerTick::timer0_changed(std::uint64_t now) {
    next_irq0_ = pit_.next_irq0(now + 1);
}

void TimerTick::skip_missed(std::uint64_t now) {
    if (next_irq0_ < now) {
        if (!(pic_.irr() & 1u << kIrq0)) pending_edge_ = next_irq0_;
        pic_.raise(kIrq0);
        next_irq0_ = pit_.next_irq0(now);
    }
}

void TimerTick::deliver(int line) {
    // The CPU acknowledges the request and clears IF on entry; the BIOS tick
    // handler counts, calls INT 1Ch, then sends the end-of-interrupt, and IRET
    // restores IF. Lines other than IRQ0 are never raised.
    pic_.acknowledge(line);
    const bool saved_if = interrupts_;
    interrupts_ = false;
    if (line == kIrq0) {
        last_edge_ = pending_edge_;
        if (++ticks_ >= kTicksPerDay) ticks_ = 0;
        if (hook_) {
            const auto hook = hook_;  // the hook may replace or remove itself
            hook();
        }
    }
    pic_.end_of_interrupt();
    interrupts_ = saved_if;
}

}  // namespace korvex::sim
