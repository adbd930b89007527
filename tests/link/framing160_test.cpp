// The 160-baud framing fed bit by bit, without any timing: one row per case.
#include "link/framing160.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvex {
namespace {

// Bits as text: '1' and '0', blanks for reading only.
std::vector<bool> bits(const std::string& text) {
    std::vector<bool> out;
    for (char c : text)
        if (c == '0' || c == '1') out.push_back(c == '1');
    return out;
}
// A byte as on the line: its 0 start bit, then the data most significant first.
std::string byte_bits(u8 b) {
    std::string s = "0";
    for (int i = 7; i >= 0; --i) s += ((b >> i) & 1) ? '1' : '0';
    return s;
}
const std::string kSync = "111111111";

struct Outcome {
    FrameEvent event;
    std::size_t bits_used;  // bits fed up to the event (all when kMore)
    std::vector<u8> stored;
    u8 sync_state;
};

Outcome feed(FrameRate rate, u16 frame_length, bool quick, const std::string& line,
             std::size_t stored_count) {
    std::array<u8, kFrameBufferSize + 8> frame{};
    Framer160 f = start_framer(rate, frame_length, quick, frame.data());
    const auto b = bits(line);
    Outcome o{FrameEvent::kMore, 0, {}, 0};
    for (bool bit : b) {
        ++o.bits_used;
        o.event = feed_bit(f, bit);
        if (o.event != FrameEvent::kMore) break;
    }
    o.stored.assign(frame.begin(), frame.begin() + static_cast<long>(stored_count));
    o.sync_state = f.sync_state;
    // Never past the 180-byte frame buffer.
    for (std::size_t i = kFrameBufferSize; i < frame.size(); ++i) EXPECT_EQ(frame[i], 0);
    return o;
}

std::string frame_of(std::size_t n, u8 value) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += byte_bits(value);
    return s;
}

TEST(Framing160, Rows) {
    struct Row {
        const char* what;
        FrameRate rate;
        u16 frame_length;
        bool quick;
        std::string line;
        FrameEvent event;
        std::size_t bits_used;  // 0: all of the line
        std::vector<u8> stored;
    };
    const auto N = FrameRate::kNormal;
    const auto F = FrameRate::kFast;
    const Row rows[] = {
        // Normal: a sync, two bytes, the next sync's first nine bits end the frame.
        {"normal frame ends at the next sync",
         N,
         20,
         false,
         "10" + kSync + byte_bits(0x12) + byte_bits(0x34) + kSync,
         FrameEvent::kDone,
         0,
         {0x12, 0x34}},
        // A data byte FFh has a 0 start bit: stored, not taken for the sync.
        {"normal FFh data byte is data",
         N,
         20,
         false,
         kSync + byte_bits(0xFF) + byte_bits(0x01) + kSync,
         FrameEvent::kDone,
         0,
         {0xFF, 0x01}},
        // Eight 1 bits then a 0 are no sync: the search goes on to the real one.
        {"normal eight 1 bits are no sync",
         N,
         20,
         false,
         "11111111" + byte_bits(0x55) + kSync + byte_bits(0x66) + kSync,
         FrameEvent::kDone,
         0,
         {0x66}},
        // 500 bits without a sync fail, the 500th bit itself.
        {"normal search gives up at 500 bits",
         N,
         20,
         false,
         std::string(600, '0'),
         FrameEvent::kFailed,
         500,
         {}},
        // 179 bytes and the sync: taken.
        {"normal 179 bytes", N, 20, false, kSync + frame_of(179, 0xA5) + kSync, FrameEvent::kDone,
         0, std::vector<u8>(179, 0xA5)},
        // The 180th byte fails at once, before any sync could follow.
        {"normal 180th byte fails", N, 20, false, kSync + frame_of(180, 0xA5) + kSync,
         FrameEvent::kFailed, 9 + 180 * 9, std::vector<u8>(180, 0xA5)},
        // Fast: frame_length bytes, then the first bit of the next sync ends it.
        {"fast frame of its length",
         F,
         2,
         false,
         kSync + byte_bits(0x12) + byte_bits(0x34) + "1",
         FrameEvent::kDone,
         0,
         {0x12, 0x34}},
        // Extra bytes on the line are skipped whole, not stored.
        {"fast extra bytes skipped",
         F,
         1,
         false,
         kSync + byte_bits(0x12) + byte_bits(0x00) + byte_bits(0xFF) + "1",
         FrameEvent::kDone,
         0,
         {0x12, 0x00}},
        // Quick resynchronisation: the rest of a sync, then the start bit.
        {"fast quick resync inside the sync",
         F,
         1,
         true,
         "11111111" + byte_bits(0x42) + "1",
         FrameEvent::kDone,
         0,
         {0x42}},
        // One 1 is enough for the quick resynchronisation.
        {"fast quick resync after one 1",
         F,
         1,
         true,
         "1" + byte_bits(0x42) + "1",
         FrameEvent::kDone,
         0,
         {0x42}},
        // A 0 first: not inside a sync, fall back to the full search.
        {"fast quick resync falls back on a 0",
         F,
         1,
         true,
         byte_bits(0x00) + kSync + byte_bits(0x42) + "1",
         FrameEvent::kDone,
         0,
         {0x42}},
        // No 180-byte test inside a Fast frame, but never past the buffer.
        {"fast length above the buffer stops at 180", F, 300, false,
         kSync + frame_of(181, 0x11) + "1", FrameEvent::kDone, 0, std::vector<u8>(180, 0x11)},
        {"fast search gives up at 500 bits",
         F,
         20,
         false,
         std::string(600, '0'),
         FrameEvent::kFailed,
         500,
         {}},
        {"fast quick resync bounded like the search",
         F,
         20,
         true,
         std::string(600, '1'),
         FrameEvent::kFailed,
         500,
         {}},
    };
    for (const Row& r : rows) {
        const Outcome o = feed(r.rate, r.frame_length, r.quick, r.line, r.stored.size() + 1);
        EXPECT_EQ(o.event, r.event) << r.what;
        EXPECT_EQ(o.bits_used, r.bits_used ? r.bits_used : bits(r.line).size()) << r.what;
        std::vector<u8> expected = r.stored;
        expected.push_back(0);  // nothing after what the row stores
        EXPECT_EQ(o.stored, expected) << r.what;
    }
}

TEST(Framing160, SyncStatesOfAQuickResynchronisation) {
    std::array<u8, kFrameBufferSize> frame{};
    Framer160 f = start_framer(FrameRate::kFast, 1, true, frame.data());
    EXPECT_EQ(f.sync_state, kSyncQuickArmed);
    feed_bit(f, true);
    EXPECT_EQ(f.sync_state, kSyncQuickArmed);
    feed_bit(f, false);
    EXPECT_EQ(f.sync_state, kSyncInFrameQuick);
    Framer160 g = start_framer(FrameRate::kFast, 1, true, frame.data());
    feed_bit(g, false);
    EXPECT_EQ(g.sync_state, kSyncSearching);
    // A 0 while the one-shot still runs: a 1 of the sync was lost, search afresh.
    Framer160 h = start_framer(FrameRate::kFast, 1, true, frame.data());
    h.sync_end_reached = false;
    feed_bit(h, true);
    feed_bit(h, true);
    EXPECT_EQ(feed_bit(h, false), FrameEvent::kMore);
    EXPECT_EQ(h.sync_state, kSyncSearching);
    EXPECT_EQ(h.byte_count, 0);
    // Normal rate never resynchronises quickly.
    EXPECT_EQ(start_framer(FrameRate::kNormal, 1, true, frame.data()).sync_state, kSyncSearching);
}

}  // namespace
}  // namespace korvex
