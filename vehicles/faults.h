// Faults a bench can inject into a simulated vehicle. Changes apply from the
// next bit cell, frame or message on; draws come from the vehicle's own
// seeded generator, so a faulty run is reproducible.
#pragma once

#include <cstdint>
#include <limits>

namespace korvex::vehicles {

struct FaultPlan {
    // Line timing.
    double drift_ppm = 0.0;            // the vehicle's bit clock runs fast (+) or slow (-)
    std::uint32_t jitter_counts = 0;   // each bit edge moves up to this far either way
    double glitches_per_second = 0.0;  // short spikes on the line
    std::uint32_t glitch_counts = 24;  // length of one spike (about 20 us)
    // Content.
    double bit_error_rate = 0.0;          // chance per byte sent that one bit is flipped
    double bad_checksum_rate = 0.0;       // chance per 8192-baud reply
    double drop_reply_rate = 0.0;         // chance that a poll gets no reply
    std::uint64_t late_reply_counts = 0;  // added to every reply's turnaround
    bool wrong_reply_id = false;          // replies come with another identifier
    std::uint64_t stop_answering_at =
        std::numeric_limits<std::uint64_t>::max();  // silent from then on
};

// A small deterministic generator (splitmix64).
class Rng {
  public:
    explicit Rng(std::uint64_t seed = 1) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return p > 0.0 && uniform() < p; }
    // Uniform integer in [-range, range].
    std::int64_t symmetric(std::uint32_t range) {
        if (range == 0) return 0;
        return static_cast<std::int64_t>(next() % (2ull * range + 1)) -
               static_cast<std::int64_t>(range);
    }
    int below(int n) {
        return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
    }

  private:
    std::uint64_t state_;
};

}  // namespace korvex::vehicles
