/*
 * Turns engine state and trouble codes into a pulse-width bit stream, generated lazily as the line
 * is sampled. Each query steps cell by cell up to the time asked for; when the queued bits run
 * out, a new frame is encoded from the engine and mode at that instant. Query times must not run
 * backwards past the current cell, because earlier cells are not kept.
 */
#include "vehicles/stream160.h"

#include <algorithm>
#include <cmath>

namespace korvex::vehicles {

namespace {
constexpr std::size_t kSyncBits = 9;
constexpr std::size_t kFramesKept = 8;
}  // namespace

// The profile is held by reference, so it must outlive this object.
Stream160Ecm::Stream160Ecm(const Stream160Profile& profile, std::uint64_t seed)
    : Vehicle(profile.name, seed), profile_(profile) {
    // Power-up: the first cell starts at time 0.
    cell_start_ = 0;
    cell_end_ = 0;
    exact_end_ = 0.0;
}

void Stream160Ecm::tester_output(std::uint64_t t, bool, std::uint8_t mode_lines) {
    watcher_.update(t, mode_lines);
}

void Stream160Ecm::build_frame() {
    bits_.clear();
    bit_index_ = 0;
    const EcmMode mode = watcher_.mode_at(cell_end_);
    const bool streams = std::find(profile_.streaming_modes.begin(), profile_.streaming_modes.end(),
                                   mode) != profile_.streaming_modes.end();
    // Checked only between frames: a mode change lets the frame in progress finish. Leaving bits_
    // empty yields one idle cell, after which the test is repeated.
    if (!streams || cell_end_ >= faults_.stop_answering_at)
        return;  // an idle cell, then look again
    SentFrame f;
    f.sync_start = cell_end_;
    f.mode = mode;
    f.bytes.assign(profile_.frame_length, 0);
    profile_.encode(engine_.at(cell_end_), engine_.codes(), mode, f.bytes.data());
    for (auto& b : f.bytes)
        if (rng_.chance(faults_.bit_error_rate))
            b ^= static_cast<std::uint8_t>(1u << rng_.below(8));
    bits_.assign(kSyncBits, true);
    // The 0 before each byte limits a run of 1s within the data to eight (0xFF), so nine in a row
    // occur only with the sync.
    for (std::uint8_t b : f.bytes) {
        bits_.push_back(false);
        for (int i = 7; i >= 0; --i) bits_.push_back(((b >> i) & 1) != 0);
    }
    f.data_start = 0;  // filled in when its cell starts
    sent_.push_back(std::move(f));
    if (sent_.size() > kFramesKept) sent_.pop_front();
}

void Stream160Ecm::next_cell() {
    if (bit_index_ >= bits_.size()) build_frame();
    cell_start_ = cell_end_;
    const double len = kCellCounts * (1.0 + faults_.drift_ppm * 1e-6);
    // Summing unrounded lengths keeps rounding and jitter from accumulating: without faults, cells
    // end at 7457, 14915 and 22372.
    exact_end_ += len;
    const std::int64_t jitter = rng_.symmetric(faults_.jitter_counts);
    // A cell lasts at least one count whatever the jitter, so the catch-up loop always advances.
    cell_end_ = static_cast<std::uint64_t>(
        std::max<double>(static_cast<double>(cell_start_) + 1.0,
                         std::llround(exact_end_) + static_cast<double>(jitter)));
    cell_active_ = bit_index_ < bits_.size();
    if (cell_active_) {
        if (bit_index_ == kSyncBits && !sent_.empty()) sent_.back().data_start = cell_start_;
        high_counts_ = bits_[bit_index_++] ? kOneHighCounts : kZeroHighCounts;
    }
    glitch_len_ = 0;
    // Rate times cell length in seconds: 16 per second gives about 0.1 per cell.
    if (rng_.chance(faults_.glitches_per_second * len / 1193182.0)) {
        glitch_len_ = faults_.glitch_counts;
        glitch_at_ = static_cast<std::uint32_t>(rng_.uniform() * len);
    }
}

bool Stream160Ecm::vehicle_pulls_low(std::uint64_t t, std::uint64_t& stable_until) {
    while (t >= cell_end_) next_cell();
    const std::uint64_t off = t - cell_start_;
    bool low = cell_active_ && off >= high_counts_;
    std::uint64_t change = cell_end_;
    if (cell_active_ && off < high_counts_) change = cell_start_ + high_counts_;
    if (glitch_len_) {
        const std::uint64_t g0 = cell_start_ + glitch_at_, g1 = g0 + glitch_len_;
        if (t >= g0 && t < g1) {
            low = !low;
            change = std::min(change, g1);
        } else if (t < g0) {
            change = std::min(change, g0);
        }
    }
    // Jitter can end a cell before its falling edge, so the promise stops at the cell's end.
    stable_until = std::min(change, cell_end_);
    return low;
}

}  // namespace korvex::vehicles
