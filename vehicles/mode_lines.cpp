/*
 * Works out the ECM mode from the levels and pulse timing of the mode lines. update, called in
 * time order, keeps the latest levels plus the last rise and last complete pulse width on bit 2.
 * mode_at sorts that width into a pattern while the rise is recent, and otherwise falls back to
 * the steady levels.
 */
#include "vehicles/mode_lines.h"

#include "platform/machine.h"

namespace korvex::vehicles {

namespace {
constexpr std::uint64_t ms(double v) {
    return static_cast<std::uint64_t>(v * platform::kTimerHz / 1000.0);
}
// A pattern counts while its pulses keep coming (one every 500 ms).
constexpr std::uint64_t kPatternHold = ms(1100);
// Pulse widths: 22 Hz 45.5 ms; 32 Hz Aldl 62.5 ms, Rich 281 ms, Lean 344 ms.
constexpr std::uint64_t kPulse22Max = ms(54);
constexpr std::uint64_t kAldlMax = ms(150);
// Lies about midway between the Rich and Lean widths, leaving some 31 ms of tolerance each way.
constexpr std::uint64_t kRichMax = ms(312);
}  // namespace

const char* mode_name(EcmMode m) {
    switch (m) {
        case EcmMode::kNormal:
            return "Normal";
        case EcmMode::kAldl:
            return "Aldl";
        case EcmMode::kDiagnostic:
            return "Diagnostic";
        case EcmMode::kBackup:
            return "System_Backup";
        case EcmMode::kAldlPattern:
            return "Aldl (32 Hz)";
        case EcmMode::kLean:
            return "Lean";
        case EcmMode::kRich:
            return "Rich";
        case EcmMode::kPulse22:
            return "22 Hz";
    }
    return "?";
}

void ModeLineWatcher::update(std::uint64_t t, std::uint8_t lines) {
    const bool was_high = (lines_ & 0x04) != 0;
    const bool high = (lines & 0x04) != 0;
    if (high && !was_high) {
        seen_rise_ = true;
        last_rise_ = t;
    } else if (!high && was_high && seen_rise_) {
        // The width is known only at the fall, so a first pulse reads as a steady level until it
        // ends.
        last_width_ = t - last_rise_;
    }
    lines_ = lines;
}

EcmMode ModeLineWatcher::mode_at(std::uint64_t t) const {
    // The age runs from the last rise, so a pattern outlives one missing pulse: after a rise at
    // 1500 ms it holds until 2600 ms.
    if (seen_rise_ && last_width_ > 0 && t - last_rise_ < kPatternHold) {
        if (last_width_ <= kPulse22Max) return EcmMode::kPulse22;
        if (last_width_ <= kAldlMax) return EcmMode::kAldlPattern;
        if (last_width_ <= kRichMax) return EcmMode::kRich;
        // A line held high for good is the steady Diagnostic level, not Lean.
        if (last_width_ < ms(500)) return EcmMode::kLean;
    }
    // Order decides when several lines are active: levels 0x06 give kAldl, not kDiagnostic.
    if (lines_ & 0x02) return EcmMode::kAldl;
    if (lines_ & 0x04) return EcmMode::kDiagnostic;
    if (lines_ & 0x01) return EcmMode::kBackup;
    return EcmMode::kNormal;
}

}  // namespace korvex::vehicles
