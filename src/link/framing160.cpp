#include "link/framing160.h"

#include <algorithm>

namespace korvex {

Framer160 start_framer(FrameRate rate, u16 frame_length, bool quick_resync, u8* frame) {
    Framer160 f;
    f.rate = rate;
    // The frame buffer is the bound, whatever length a definition gives.
    f.byte_limit = static_cast<u16>(std::min<std::size_t>(frame_length, kFrameBufferSize));
    f.sync_state = rate == FrameRate::kFast && quick_resync ? kSyncQuickArmed : kSyncSearching;
    f.frame = frame;
    f.end_phase = rate == FrameRate::kFast && f.byte_limit == 0;
    return f;
}

namespace {

FrameEvent search(Framer160& f, bool bit) {
    f.shift = static_cast<u16>(((f.shift << 1) | (bit ? 1 : 0)) & 0x3FF);
    if (f.shift == kSyncPattern) {
        // That 0 is the start bit of the first byte.
        f.shift = 0;
        f.bit_count = 1;
        f.sync_state = kSyncInFrame;
        return FrameEvent::kMore;
    }
    return ++f.search_count >= kSyncSearchBits ? FrameEvent::kFailed : FrameEvent::kMore;
}

FrameEvent end_phase(Framer160& f, bool bit) {
    // 9-bit characters: one that begins with a 0 is an extra byte, skipped
    // whole; the first that begins with a 1 is the next sync.
    if (f.end_bits == 0) {
        if (bit) return FrameEvent::kDone;
        f.end_bits = 1;
        return FrameEvent::kMore;
    }
    if (++f.end_bits == 9) f.end_bits = 0;
    return FrameEvent::kMore;
}

}  // namespace

FrameEvent feed_bit(Framer160& f, bool bit) {
    if (f.end_phase) return end_phase(f, bit);
    switch (f.sync_state) {
        case kSyncQuickArmed:
            if (bit) {
                ++f.quick_ones;
                // Bounded like the search, so a line stuck in 1 bits fails.
                return ++f.search_count >= kSyncSearchBits ? FrameEvent::kFailed
                                                           : FrameEvent::kMore;
            }
            if (f.quick_ones > 0 && f.sync_end_reached) {
                f.shift = 0;
                f.bit_count = 1;
                f.sync_state = kSyncInFrameQuick;
                return FrameEvent::kMore;
            }
            // A 0 straight away (not inside a sync after all), or too early
            // for the end of the sync (a 1 of it was lost): search afresh.
            f.sync_state = kSyncSearching;
            return search(f, bit);
        case kSyncSearching:
            return search(f, bit);
        default:
            break;
    }
    f.shift = static_cast<u16>((f.shift << 1) | (bit ? 1 : 0));
    if (++f.bit_count < 9) return FrameEvent::kMore;
    if (f.rate == FrameRate::kNormal && f.shift == kNextSync) return FrameEvent::kDone;
    f.frame[f.byte_count++] = static_cast<u8>(f.shift & 0xFF);
    f.shift = 0;
    f.bit_count = 0;
    if (f.rate == FrameRate::kNormal)
        return f.byte_count >= kFrameBufferSize ? FrameEvent::kFailed : FrameEvent::kMore;
    if (f.byte_count >= f.byte_limit) f.end_phase = true;
    return FrameEvent::kMore;
}

}  // namespace korvex
