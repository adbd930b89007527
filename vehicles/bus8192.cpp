/*
 * Simulates a single shared 8192 baud line as a sequence of timed events, with the tester on one
 * side and the vehicle's modules on the other. Tester edges are sampled into characters and
 * messages, which are passed to the modules; what is queued with send or send_waveform becomes a
 * list of low and high segments. Both tester_output and vehicle_pulls_low first call process,
 * which brings the shared state up to the given time. Time therefore has to move forward across
 * these calls, because handled events are not undone.
 */
#include "vehicles/bus8192.h"

#include <algorithm>
#include <cmath>

namespace korvex::vehicles {

namespace {
// The largest 64-bit value, so an event source with nothing due never wins a std::min.
constexpr std::uint64_t kNever = ~0ull;
// A pause longer than this between the tester's characters starts a new message.
constexpr std::uint64_t kMessageGapCounts = 20 * 146;
constexpr std::size_t kLogKept = 2048;
// The tester's own bit period (count 146 of its timer).
constexpr std::uint64_t kTesterCharCounts = 10 * 146;
}  // namespace

Bus8192::Bus8192(std::string name, std::uint64_t seed) : Vehicle(std::move(name), seed) {}

void Bus8192::record(Logged entry) {
    if (!logging_) return;
    log_.push_back(std::move(entry));
    if (log_.size() > kLogKept) log_.pop_front();
}

// A message due at or after the stop time is dropped silently. The search stops at the first
// strictly later entry, so messages with equal times keep the order in which they were sent.
void Bus8192::send(Bytes message, std::uint64_t not_before) {
    if (not_before >= faults_.stop_answering_at) return;
    // Keep the queue in time order.
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Pending& p) { return p.not_before > not_before; });
    pending_.insert(it, Pending{not_before, std::move(message), {}});
}

void Bus8192::send_waveform(Waveform w, std::uint64_t not_before) {
    // An empty waveform must not be queued, because an entry with neither bytes nor waveform is
    // how start_transmission recognizes a glitch.
    if (not_before >= faults_.stop_answering_at || w.empty()) return;
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Pending& p) { return p.not_before > not_before; });
    pending_.insert(it, Pending{not_before, {}, std::move(w)});
}

std::uint64_t Bus8192::next_rx_sample() const {
    if (!rx_in_char_) return kNever;
    // Samples fall in the middle of each bit, counted from the start edge: bit 0 at 0.5 bit times,
    // bit 3 at 3.5. Working from the edge each time keeps rounding from adding up.
    return rx_char_start_ + static_cast<std::uint64_t>((rx_bit_ + 0.5) * kBitCounts);
}

bool Bus8192::line_free_for_module(std::uint64_t t) const {
    // An end time of 0 means that the tester has not completed a character yet, so there is no gap
    // to wait for.
    return !rx_in_char_ && !tester_low_ &&
           (rx_last_char_end_ == 0 || t >= rx_last_char_end_ + kTurnGapCounts);
}

void Bus8192::schedule_glitch(std::uint64_t after) {
    // Remembering the rate lets process notice a changed setting and draw a new time.
    glitch_rate_seen_ = faults_.glitches_per_second;
    if (faults_.glitches_per_second <= 0.0) {
        next_glitch_ = kNever;
        return;
    }
    // Exponential gaps: glitches come at random at the given mean rate.
    const double mean = 1193182.0 / faults_.glitches_per_second;
    // At 2 glitches per second the mean is 596591 counts, and a draw of 0.5 gives a gap of about
    // 413,500. The added 1 puts the glitch strictly after the given time, so process cannot stall
    // on one instant.
    next_glitch_ = after + 1 + static_cast<std::uint64_t>(-std::log(1.0 - rng_.uniform()) * mean);
}

// Handles one sample of a ten-bit character: rx_bit_ 0 is the start bit, 1 to 8 are data with the
// lowest bit first, and 9 is the stop bit.
void Bus8192::rx_sample(std::uint64_t s) {
    const bool mark = !tester_low_;
    if (rx_bit_ == 0) {
        if (mark) {  // a spike, not a start bit
            rx_in_char_ = false;
            return;
        }
    } else if (rx_bit_ <= 8) {
        if (mark) rx_shift_ |= static_cast<std::uint16_t>(1u << (rx_bit_ - 1));
    } else {
        rx_in_char_ = false;
        // The stop bit is sampled at its middle, so the character ends half a bit later.
        rx_last_char_end_ = s + static_cast<std::uint64_t>(kBitCounts / 2);
        // A low stop bit spoils the whole message collected so far, not just this character.
        if (!mark) {
            ++framing_errors_;
            rx_message_.clear();
            return;
        }
        rx_message_.push_back(static_cast<std::uint8_t>(rx_shift_));
        if (rx_message_.size() >= 2) {
            const std::uint8_t len = rx_message_[1];
            if (len < 0x55) {  // announces no valid message
                rx_message_.clear();
                return;
            }
            // The length byte counts the whole message plus 52h: 56h means 4 bytes, and 55h, the
            // lowest accepted, means 3.
            const std::size_t total = static_cast<std::size_t>(len - 0x52);
            if (rx_message_.size() == total) {
                Bytes m;
                // The buffer is emptied before the modules are called, so the next character
                // starts a fresh message.
                m.swap(rx_message_);
                last_tester_message_ = rx_last_char_end_;
                record({rx_message_start_, rx_last_char_end_, true, m});
                for (auto& mod : modules_) mod->heard(*this, m, rx_last_char_end_);
            }
        }
        return;
    }
    ++rx_bit_;
}

void Bus8192::start_transmission(std::uint64_t t) {
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    segments_.clear();
    segment_index_ = 0;
    if (!p.waveform.empty()) {
        std::uint64_t end = t;
        for (const auto& [counts, low] : p.waveform) {
            // Every step lasts at least one count, so segment ends keep rising. Neighbours of the
            // same level are merged into one segment.
            end += std::max<std::uint32_t>(1, counts);
            if (!segments_.empty() && segments_.back().low == low)
                segments_.back().end = end;
            else
                segments_.push_back({end, low});
        }
        tx_active_ = true;
        return;
    }
    if (p.bytes.empty()) {
        segments_.push_back({t + std::max<std::uint32_t>(1, faults_.glitch_counts), true});
        tx_active_ = true;
        return;
    }
    // The error rate applies per byte and flips one random bit. The checksum is not recomputed,
    // and the log below records the altered bytes.
    for (auto& b : p.bytes)
        if (rng_.chance(faults_.bit_error_rate))
            b ^= static_cast<std::uint8_t>(1u << rng_.below(8));
    const double bit = kBitCounts * (1.0 + faults_.drift_ppm * 1e-6);
    double x = static_cast<double>(t);
    std::uint64_t last_end = t;
    auto cell = [&](bool low, bool last) {
        // The ideal position x collects drift but neither rounding nor jitter, so those shift
        // single edges without adding up over the message.
        x += bit;
        std::int64_t edge = std::llround(x);
        if (!last) edge += rng_.symmetric(faults_.jitter_counts);
        // However large the jitter, each edge stays at least one count after the previous one.
        const std::uint64_t end = std::max<std::uint64_t>(
            last_end + 1, static_cast<std::uint64_t>(std::max<std::int64_t>(0, edge)));
        last_end = end;
        if (!segments_.empty() && segments_.back().low == low)
            segments_.back().end = end;
        else
            segments_.push_back({end, low});
    };
    for (std::size_t i = 0; i < p.bytes.size(); ++i) {
        const std::uint8_t b = p.bytes[i];
        cell(true, false);
        // A zero bit pulls the line low, lowest bit first. For 56h the start bit and the zero in
        // bit 0 merge into one low segment two bits long.
        for (int k = 0; k < 8; ++k) cell(((b >> k) & 1) == 0, false);
        cell(false, i + 1 == p.bytes.size());
    }
    tx_active_ = true;
    record({t, last_end, false, std::move(p.bytes)});
}

void Bus8192::process(std::uint64_t t) {
    if (faults_.glitches_per_second != glitch_rate_seen_) schedule_glitch(t);
    // Each pass handles only the earliest event and then looks again, because handling it may
    // create or move others. On a tie, receiving goes first, then transmission, modules and
    // glitches.
    for (;;) {
        const std::uint64_t rx = next_rx_sample();
        std::uint64_t mod = kNever;
        BusModule* next_module = nullptr;
        for (auto& m : modules_) {
            const std::uint64_t e = m->next_event();
            if (e < mod) {
                mod = e;
                next_module = m.get();
            }
        }
        // A message waits for the end of the one before it.
        const std::uint64_t tx =
            tx_active_
                ? segments_[segment_index_].end
                : (pending_.empty() ? kNever : std::max(pending_.front().not_before, tx_free_at_));
        const std::uint64_t e = std::min({rx, mod, tx, next_glitch_});
        if (e > t) break;
        if (e == rx) {
            rx_sample(rx);
        } else if (e == tx) {
            if (tx_active_) {
                if (++segment_index_ == segments_.size()) {
                    tx_active_ = false;
                    tx_free_at_ = tx + kTurnGapCounts;
                }
            } else if (line_free_for_module(tx)) {
                start_transmission(tx);
            } else {
                // While a character is still arriving its end is not known, so it is estimated as
                // ten bits of 146 counts, 1460 after its start edge. The minimum of tx + 1
                // guarantees progress.
                const std::uint64_t free_at =
                    rx_in_char_ ? rx_char_start_ + kTesterCharCounts + kTurnGapCounts
                                : std::max(tx + 1, rx_last_char_end_ + kTurnGapCounts);
                pending_.front().not_before = std::max(tx + 1, free_at);
            }
        } else if (e == mod) {
            next_module->event(*this, mod);
        } else {
            // A glitch falling on a busy line is skipped, but the next one is still scheduled. On
            // an idle line it goes ahead of all queued messages.
            if (!tx_active_ && !tester_low_ && !rx_in_char_) {
                pending_.push_front(Pending{e, {}, {}});
                start_transmission(e);
            }
            schedule_glitch(e);
        }
    }
}

void Bus8192::tester_output(std::uint64_t t, bool pulls_low, std::uint8_t mode_lines) {
    // Samples due up to t must see the old level, so events are processed before the level
    // changes.
    process(t);
    watcher_.update(t, mode_lines);
    if (pulls_low == tester_low_) return;
    tester_low_ = pulls_low;
    // Only a falling edge outside a character is a start bit; edges within one just change the
    // level that rx_sample reads.
    if (pulls_low && !rx_in_char_) {
        // A pause of more than 2920 counts, about 2.4 ms, abandons an unfinished message, so the
        // next character is taken as a first byte.
        if (rx_message_.empty() || t > rx_last_char_end_ + kMessageGapCounts) {
            rx_message_.clear();
            rx_message_start_ = t;
        }
        rx_in_char_ = true;
        rx_char_start_ = t;
        rx_bit_ = 0;
        rx_shift_ = 0;
    }
}

bool Bus8192::vehicle_pulls_low(std::uint64_t t, std::uint64_t& stable_until) {
    process(t);
    // The level can change only at an event, so the earliest pending one bounds how long the
    // answer holds, provided the tester's output does not change meanwhile.
    std::uint64_t h = std::min(next_rx_sample(), next_glitch_);
    for (auto& m : modules_) h = std::min(h, m->next_event());
    if (tx_active_)
        h = std::min(h, segments_[segment_index_].end);
    else if (!pending_.empty())
        h = std::min(h, std::max(pending_.front().not_before, tx_free_at_));
    // Always later than t, so a caller stepping to this time moves forward.
    stable_until = std::max(h, t + 1);
    return tx_active_ && segments_[segment_index_].low;
}

}  // namespace korvex::vehicles
