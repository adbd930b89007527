// The 8253/8254 interval timer as the program uses it: channel 0 (the system
// tick, IRQ0) and channel 2 (gated by port 61h bit 0). Counts are derived from
// the virtual clock when read, so nothing is stepped per count.
#pragma once

#include <cstdint>

namespace korvex::sim {

class IntervalTimer {
  public:
    IntervalTimer();

    // Port 40h-42h data and 43h control word, at virtual time `now`.
    std::uint8_t read_counter(int channel, std::uint64_t now);
    void write_counter(int channel, std::uint8_t value, std::uint64_t now);
    void write_control(std::uint8_t value, std::uint64_t now);

    // Channel 2 gate (port 61h bit 0). A rising edge triggers mode 1 and
    // restarts mode 2 from its count.
    void set_gate2(bool on, std::uint64_t now);

    // The count a channel shows at `now` (what a direct read returns, 16 bits).
    std::uint16_t count(int channel, std::uint64_t now);

    // Channel 0 output period in counts (IRQ0 rate), and the time its current
    // period started; both follow reprogramming.
    std::uint32_t irq0_period() const { return period_of(ch_[0]); }
    // Time of the first IRQ0 edge at or after `after`.
    std::uint64_t next_irq0(std::uint64_t after) const;

    int mode(int channel) const { return ch_[channel].mode; }
    std::uint32_t reload(int channel) const { return period_of(ch_[channel]); }

  private:
    enum Access : std::uint8_t { kLatch = 0, kLow = 1, kHigh = 2, kLowHigh = 3 };

    struct Channel {
        std::uint8_t mode = 3;
        std::uint8_t access = kLowHigh;
        std::uint16_t written = 0;     // count register as written (0 = 65536)
        bool write_high_next = false;  // low-then-high write toggle
        bool read_high_next = false;   // low-then-high read toggle
        bool latched = false;
        std::uint16_t latch_value = 0;
        bool gate = true;
        bool armed = false;  // a count has been written since the control word
        bool counting = false;
        std::uint64_t start = 0;            // when the current period (or one-shot) began
        std::uint32_t period = 65536;       // length of the current period
        std::uint32_t next_period = 65536;  // applies from the next reload (mode 2, 3)
        std::uint16_t held = 0;             // value shown while not counting
    };

    static std::uint32_t period_of(const Channel& c) { return c.written == 0 ? 65536u : c.written; }
    void count_written(Channel& c, std::uint64_t now);
    void normalise(Channel& c, std::uint64_t now) const;
    std::uint16_t value(Channel& c, std::uint64_t now) const;

    Channel ch_[3];
};

}  // namespace korvex::sim
