// A 160-baud ECM: it sends its data stream continuously, unasked. Every frame
// is a sync of nine 1 bits, then each byte as a 0 start bit and eight data
// bits, most significant first. Every bit cell (6.25 ms) begins with a rising
// edge; a 1 stays high past the sample points of both receivers (1.9 and
// 2.25 ms), a 0 falls well before them.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "vehicles/mode_lines.h"
#include "vehicles/vehicle.h"

namespace korvex::vehicles {

struct Stream160Profile {
    const char* name;
    std::size_t frame_length;
    // The modes in which the ECM streams; in the others it keeps the line idle.
    std::vector<EcmMode> streaming_modes;
    // Fills frame_length bytes from the engine, the codes and the mode.
    void (*encode)(const EngineSnapshot& e, const TroubleCodes& codes, EcmMode mode,
                   std::uint8_t* frame);
};

class Stream160Ecm : public Vehicle {
  public:
    static constexpr double kCellCounts = 1193182.0 / 160.0;  // 7457.4 counts
    static constexpr std::uint32_t kOneHighCounts = 5369;     // 4.5 ms
    static constexpr std::uint32_t kZeroHighCounts = 597;     // 0.5 ms

    explicit Stream160Ecm(const Stream160Profile& profile, std::uint64_t seed = 1);

    void tester_output(std::uint64_t t, bool pulls_low, std::uint8_t mode_lines) override;
    bool vehicle_pulls_low(std::uint64_t t, std::uint64_t& stable_until) override;

    const Stream160Profile& profile() const { return profile_; }

    struct SentFrame {
        std::uint64_t sync_start;  // the rising edge of the first sync bit
        std::uint64_t data_start;  // the rising edge of the first start bit
        EcmMode mode;
        std::vector<std::uint8_t> bytes;  // as sent (after any injected bit error)
    };
    // The most recent frames put on the line, oldest first.
    const std::deque<SentFrame>& sent() const { return sent_; }
    EcmMode mode_at(std::uint64_t t) const { return watcher_.mode_at(t); }

  private:
    void next_cell();
    void build_frame();

    const Stream160Profile& profile_;
    ModeLineWatcher watcher_;
    std::vector<bool> bits_;
    std::size_t bit_index_ = 0;
    double exact_end_ = 0.0;
    std::uint64_t cell_start_ = 0;
    std::uint64_t cell_end_ = 0;
    bool cell_active_ = false;  // false: an idle cell, line left high
    std::uint32_t high_counts_ = 0;
    std::uint32_t glitch_at_ = 0;
    std::uint32_t glitch_len_ = 0;
    std::deque<SentFrame> sent_;
};

}  // namespace korvex::vehicles
