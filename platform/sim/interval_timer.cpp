/*
 * Models the PC's interval timer without ticking it: a channel remembers when its count began, and
 * its value is worked out from the time passed in, which runs in steps of the counter's clock. A
 * control word disarms a channel, counter writes assemble the count, and count_written starts it
 * or schedules it for the next reload. Reads take the latched value if there is one, otherwise the
 * computed one.
 */
#include "platform/sim/interval_timer.h"

#include <limits>

namespace korvex::sim {

IntervalTimer::IntervalTimer() {
    // As the BIOS leaves it: channel 0 in mode 3 with the full count (18.2 Hz).
    Channel& c0 = ch_[0];
    c0.mode = 3;
    c0.armed = true;
    c0.counting = true;
    c0.start = 0;
    // Channel 2 waits for its gate (port 61h bit 0 is off at power-up).
    ch_[2].gate = false;
    ch_[2].mode = 3;
}

// Moves start up to the beginning of the period that contains now. The first reload brings in
// next_period and the division skips the rest: start 0, period 100, next_period 40 and now 230
// give start 100, then 220.
void IntervalTimer::normalise(Channel& c, std::uint64_t now) const {
    if (!c.counting || (c.mode != 2 && c.mode != 3)) return;
    std::uint64_t elapsed = now - c.start;
    if (now < c.start || elapsed < c.period) return;
    c.start += c.period;
    c.period = c.next_period;
    elapsed = now - c.start;
    c.start += (elapsed / c.period) * c.period;
}

std::uint16_t IntervalTimer::value(Channel& c, std::uint64_t now) const {
    if (!c.counting || now < c.start) return c.held;
    normalise(c, now);
    const std::uint64_t elapsed = now - c.start;
    switch (c.mode) {
        case 2:
            // Runs from the period down to 1. A period of 65536 reads as 0 at its start, since
            // only 16 bits are kept.
            return static_cast<std::uint16_t>(c.period - elapsed);
        case 3: {
            // Square wave: the count steps by two through each half period.
            const std::uint32_t half = c.period / 2 ? c.period / 2 : 1;
            // With a period of 100, both 10 and 60 steps in read 80, because each half runs
            // through the whole range.
            return static_cast<std::uint16_t>(c.period - 2 * (elapsed % half));
        }
        default:
            // Modes 0 and 1 count on past zero and wrap through FFFFh.
            return static_cast<std::uint16_t>(period_of(c) - elapsed);
    }
}

std::uint16_t IntervalTimer::count(int channel, std::uint64_t now) {
    return value(ch_[channel], now);
}

void IntervalTimer::count_written(Channel& c, std::uint64_t now) {
    const std::uint32_t n = period_of(c);
    const bool first = !c.armed;
    c.armed = true;
    switch (c.mode) {
        case 1:
            // Waits for a gate edge; a running one-shot keeps its count until retriggered.
            if (!c.counting) c.held = c.written;
            break;
        case 2:
        case 3:
            if (c.counting && !first) {
                // Brings in a pending period whose reload has already passed; overwriting
                // next_period first would lose it.
                normalise(c, now);
                c.next_period = n;  // takes effect at the next reload
            } else if (c.gate) {
                c.counting = true;
                c.start = now;
                c.period = c.next_period = n;
            } else {
                // With the gate closed the count only waits; set_gate2 starts it when the gate
                // opens.
                c.held = c.written;
                c.period = c.next_period = n;
            }
            break;
        default:
            c.counting = c.gate;
            c.start = now;
            c.held = c.written;
            break;
    }
}

void IntervalTimer::write_counter(int channel, std::uint8_t v, std::uint64_t now) {
    Channel& c = ch_[channel];
    switch (c.access) {
        case kLow:
            c.written = v;
            count_written(c, now);
            break;
        case kHigh:
            c.written = static_cast<std::uint16_t>(v << 8);
            count_written(c, now);
            break;
        default:
            if (!c.write_high_next) {
                c.written = static_cast<std::uint16_t>((c.written & 0xFF00) | v);
                c.write_high_next = true;
            } else {
                c.written = static_cast<std::uint16_t>((c.written & 0x00FF) | (v << 8));
                c.write_high_next = false;
                // Only the second byte completes the count, so a half-written one neither starts
                // nor reschedules the channel.
                count_written(c, now);
            }
            break;
    }
}

std::uint8_t IntervalTimer::read_counter(int channel, std::uint64_t now) {
    Channel& c = ch_[channel];
    const std::uint16_t v = c.latched ? c.latch_value : value(c, now);
    std::uint8_t out = 0;
    switch (c.access) {
        case kLow:
            out = static_cast<std::uint8_t>(v & 0xFF);
            c.latched = false;
            break;
        case kHigh:
            out = static_cast<std::uint8_t>(v >> 8);
            c.latched = false;
            break;
        default:
            if (!c.read_high_next) {
                out = static_cast<std::uint8_t>(v & 0xFF);
                c.read_high_next = true;
            } else {
                out = static_cast<std::uint8_t>(v >> 8);
                c.read_high_next = false;
                // The latch lasts until the high byte is read, so both bytes come from the same
                // moment.
                c.latched = false;
            }
            break;
    }
    return out;
}

void IntervalTimer::write_control(std::uint8_t v, std::uint64_t now) {
    const int channel = v >> 6;
    if (channel == 3) return;  // read-back command: not used by the program
    Channel& c = ch_[channel];
    const std::uint8_t access = (v >> 4) & 0x03;
    if (access == kLatch) {
        // A second latch command before the first value is read out is ignored.
        if (!c.latched) {
            c.latch_value = value(c, now);
            c.latched = true;
            c.read_high_next = false;
        }
        return;
    }
    // Must come before the fields below change, because value still needs the old mode and a
    // running count.
    c.held = value(c, now);
    c.access = access;
    std::uint8_t mode = (v >> 1) & 0x07;
    if (mode >= 6) mode -= 4;  // 6 and 7 are aliases of modes 2 and 3
    c.mode = mode;
    // Makes the next count written a first one, which starts at once instead of waiting for a
    // reload.
    c.armed = false;
    c.counting = false;
    c.latched = false;
    c.write_high_next = false;
    c.read_high_next = false;
}

void IntervalTimer::set_gate2(bool on, std::uint64_t now) {
    Channel& c = ch_[2];
    if (on == c.gate) return;
    c.gate = on;
    // Before a count is written only the gate level is kept; count_written consults it later.
    if (!c.armed) return;
    switch (c.mode) {
        case 1:
            if (on) {  // trigger: the one-shot starts over from its count
                c.counting = true;
                c.start = now;
            }
            break;
        case 2:
        case 3:
            if (on) {
                c.counting = true;
                c.start = now;
                c.period = c.next_period = period_of(c);
            } else {
                // Freezes the count while it can still be computed; once counting is false, value
                // returns held.
                c.held = value(c, now);
                c.counting = false;
            }
            break;
        default:
            break;  // mode 0 is not gated by the program
    }
}

std::uint64_t IntervalTimer::next_irq0(std::uint64_t after) const {
    const Channel& c = ch_[0];
    if (!c.counting || (c.mode != 2 && c.mode != 3))
        return std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t first = c.start + c.period;
    if (after <= first) return first;
    // Rounds up to a reload at or after the given time: with first 100 and next_period 40, 150
    // gives 180, while 140 gives 140 itself.
    const std::uint64_t k = (after - first + c.next_period - 1) / c.next_period;
    return first + k * c.next_period;
}

}  // namespace korvex::sim
