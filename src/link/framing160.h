// The 160-baud framing, fed one bit at a time and apart from the bit timing:
// the sync search (nine 1 bits, then the 0 start bit of the first byte), the
// byte assembly (a start bit and eight data bits, most significant first), the
// quick resynchronisation inside the next sync and the end phase of a
// Fast-rate frame. The timed receivers sample the line and feed it.
#pragma once

#include "state/program_state.h"

namespace korvex {

enum class FrameRate : u8 {
    kNormal,  // a frame runs until the next sync
    kFast,    // a frame is frame_length bytes; the next sync is awaited, not searched
};

enum class FrameEvent : u8 {
    kMore,    // feed the next bit
    kDone,    // the frame is complete
    kFailed,  // no sync within the search, or a Normal frame of 180 bytes
};

inline constexpr u16 kSyncSearchBits = 500;
inline constexpr u16 kSyncPattern = 0x3FE;  // nine 1 bits, then a 0
inline constexpr u16 kNextSync = 0x1FF;     // a 1 where a start bit belongs, then eight 1 bits

struct Framer160 {
    FrameRate rate = FrameRate::kNormal;
    u16 byte_limit = 0;  // Fast: bytes stored before the end phase
    u8 sync_state = kSyncSearching;
    u16 shift = 0;  // S
    u8 bit_count = 0;
    u16 byte_count = 0;
    u16 search_count = 0;
    u8 quick_ones = 0;
    bool end_phase = false;
    u8 end_bits = 0;  // bits of the end-phase character read so far
    // Quick resynchronisation: the previous frame's one-shot has run out, so a
    // 0 now is where the running sync ends. A 0 before that is a broken sync.
    bool sync_end_reached = true;
    u8* frame = nullptr;  // kFrameBufferSize bytes
};

// A new frame into `frame`; quick_resync arms the resynchronisation on the
// running sync (Fast rate only).
Framer160 start_framer(FrameRate rate, u16 frame_length, bool quick_resync, u8* frame);

FrameEvent feed_bit(Framer160& f, bool bit);

}  // namespace korvex
