// How an ECM reads the mode lines of the ALDL connector: a steady level on
// the lines, or a timed pattern on the Diagnostic line (bit 2) from the
// tester's tick generators: 32 Hz ticks high 2, 11 or 9 of every 16
// (Aldl, Lean, Rich) or a 45.5 ms pulse every 500 ms (the 22 Hz mode).
#pragma once

#include <cstdint>

namespace korvex::vehicles {

enum class EcmMode : std::uint8_t {
    kNormal,       // lines open
    kAldl,         // bit 1 (10K)
    kDiagnostic,   // bit 2 (shorted)
    kBackup,       // bit 0 (3.9K)
    kAldlPattern,  // 32 Hz, 2 of 16 ticks high
    kLean,         // 32 Hz, 11 of 16
    kRich,         // 32 Hz, 9 of 16
    kPulse22,      // 22 Hz, one tick in eleven
};

const char* mode_name(EcmMode m);

class ModeLineWatcher {
  public:
    void update(std::uint64_t t, std::uint8_t lines);
    EcmMode mode_at(std::uint64_t t) const;

  private:
    std::uint8_t lines_ = 0;
    bool seen_rise_ = false;
    std::uint64_t last_rise_ = 0;
    std::uint64_t last_width_ = 0;  // of the last complete high pulse on bit 2
};

}  // namespace korvex::vehicles
