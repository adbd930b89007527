// The capture store's positions: the ring and the record filled frame by
// frame, the stepping through them and the relative frame numbers.
#include "link/capture_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_machine.h"

namespace korvex {
namespace {

constexpr u16 P = 4;  // ring slots 0 to 3, trigger slot 4
constexpr u16 R = 8;  // record slots 4 to 7

// W is the ring slot written next. In a wrapped ring it therefore also holds the oldest frame, and
// W-1 the newest. W 0 and W 4 both put the oldest frame in slot 0 and the newest in slot 3. At the
// oldest frame the position must stay where it is and beep.
TEST(CaptureStore, StepOlderRows) {
    struct Row {
        u16 b, w, expected;
        bool beep;
        const char* what;
    } rows[] = {
        {8, 2, 7, false, "past the record end: back one"},
        {6, 2, 5, false, "inside the record"},
        {4, 0, 3, false, "first recorded frame, ring never filled: its newest is slot P-1"},
        {4, 4, 3, false, "first recorded frame, ring just filled"},
        {4, 2, 1, false, "first recorded frame, wrapped ring: newest is W-1"},
        {2, 2, 2, true, "the oldest ring frame"},
        {3, 2, 2, false, "above W in the ring"},
        {1, 2, 0, false, "below W in the ring"},
        {0, 2, 3, false, "slot 0 wraps to P-1"},
        {0, 4, 0, true, "slot 0 of a ring that never wrapped"},
    };
    for (const Row& r : rows) {
        const StepResult s = step_older_position(r.b, r.w, P, R);
        EXPECT_EQ(s.browse, r.expected) << r.what;
        EXPECT_EQ(s.beep, r.beep) << r.what;
    }
}

// The mirror of the table above. With W 2 the capture order is 2, 3, 0, 1 in the ring and then 4,
// 5, 6, 7 in the record, so slot 3 goes on at 0 while slot 1 jumps to the trigger slot.
TEST(CaptureStore, StepNewerRows) {
    struct Row {
        u16 b, w, expected;
        bool beep;
        const char* what;
    } rows[] = {
        {6, 2, 7, false, "inside the record"},
        {7, 2, 7, true, "the last slot"},
        {3, 4, 4, false, "newest ring frame of a full ring to the trigger frame"},
        {3, 0, 4, false, "slot P-1 with W 0 to the trigger frame"},
        {3, 2, 0, false, "slot P-1 of a wrapped ring goes on at slot 0"},
        {1, 2, 4, false, "the newest ring frame (W-1) to the trigger frame"},
        {0, 2, 1, false, "inside the ring"},
        {2, 2, 3, false, "from the oldest frame"},
    };
    for (const Row& r : rows) {
        const StepResult s = step_newer_position(r.b, r.w, P, R);
        EXPECT_EQ(s.browse, r.expected) << r.what;
        EXPECT_EQ(s.beep, r.beep) << r.what;
    }
}

// From the last record slot to the oldest ring frame and back, each frame
// once in capture order, with a beep at both ends.
TEST(CaptureStore, SteppingWalksTheCaptureOrderBothWays) {
    struct Row {
        u16 w;
        std::vector<u16> older;  // from R-1 down to the oldest frame
    } rows[] = {
        {0, {7, 6, 5, 4, 3, 2, 1, 0}}, {4, {7, 6, 5, 4, 3, 2, 1, 0}}, {2, {7, 6, 5, 4, 1, 0, 3, 2}},
        {1, {7, 6, 5, 4, 0, 3, 2, 1}}, {3, {7, 6, 5, 4, 2, 1, 0, 3}},
    };
    for (const Row& r : rows) {
        std::vector<u16> seen{R - 1};
        u16 b = R - 1;
        // A beep is the only way out of this loop and the next, so a step function that never
        // reports an end hangs the test.
        for (;;) {
            const StepResult s = step_older_position(b, r.w, P, R);
            if (s.beep) break;
            b = s.browse;
            seen.push_back(b);
        }
        EXPECT_EQ(seen, r.older) << "W " << r.w;
        // The way back starts where the first walk stopped, at the oldest frame, and must give the
        // same slots in reverse.
        std::vector<u16> back{b};
        for (;;) {
            const StepResult s = step_newer_position(b, r.w, P, R);
            if (s.beep) break;
            b = s.browse;
            back.push_back(b);
        }
        EXPECT_EQ(back, std::vector<u16>(r.older.rbegin(), r.older.rend())) << "W " << r.w;
    }
}

// In the record the count is b - P, with a blank sign at the trigger frame. In the ring it is the
// distance back from the trigger, (W - b) modulo P, where 0 counts as P. With W 2, slot 3 gives 2
// - 3 + 4 = 3, and slot 2, the oldest, gives 4.
TEST(CaptureStore, RelativeFrameNumbers) {
    struct Row {
        u16 b, w;
        char sign;
        u16 count;
    } rows[] = {
        {4, 2, ' ', 0}, {6, 2, '+', 2}, {3, 0, '-', 1}, {0, 0, '-', 4}, {1, 2, '-', 1},
        {0, 2, '-', 2}, {2, 2, '-', 4}, {3, 2, '-', 3}, {3, 4, '-', 1},
    };
    for (const Row& r : rows) {
        const RelativeFrame f = relative_frame_number(r.b, r.w, P);
        EXPECT_EQ(f.sign, r.sign) << r.b << " " << r.w;
        EXPECT_EQ(f.count, r.count) << r.b << " " << r.w;
    }
}

TEST(CaptureStore, RingThenRecordThenFull) {
    test::Bench b;
    auto& st = b.st;
    // Slot n starts at byte 2n, so the eight slots take 16 of the 64 bytes. The rest stays zero
    // and would show a write past the record.
    st.frame_length = 2;
    st.prestore_length = P;
    st.record_length = R;
    st.capture_memory.assign(64, 0);
    // Recording starts at the browse position, so it has to stand on the trigger slot beforehand.
    st.browse_pos = P;
    auto store = [&](u8 n) {
        st.current_frame[0] = n;
        st.current_frame[1] = static_cast<u8>(n + 100);
        store_frame(b.cx);
    };
    store(99);  // no link: nothing stored
    EXPECT_EQ(st.capture_write_pos, 0);
    st.link_active = 1;
    // Frames 5 and 6 overwrite 1 and 2 in slots 0 and 1, which leaves the write position at 2.
    for (u8 n = 1; n <= 6; ++n) store(n);
    // The ring holds the last P frames, the oldest at W.
    EXPECT_EQ(st.capture_state, 1);
    EXPECT_EQ(st.capture_write_pos, 2);
    const std::vector<u8> ring(st.capture_memory.begin(), st.capture_memory.begin() + 8);
    EXPECT_EQ(ring, (std::vector<u8>{5, 105, 6, 106, 3, 103, 4, 104}));
    st.capturing = 1;
    // Four frames fill slots 4 to 7. The browse position reaches R, yet the state changes only
    // when one more frame arrives.
    for (u8 n = 7; n <= 10; ++n) store(n);
    EXPECT_EQ(st.browse_pos, R);
    EXPECT_EQ(st.capture_state, 1);
    store(11);  // the record is full: the last recorded frame comes back
    EXPECT_EQ(st.capture_state, 2);
    EXPECT_EQ(st.current_frame[0], 10);
    EXPECT_EQ(st.current_frame[1], 110);
    // Byte 14 starts slot 7, the last one. Byte 16 would start slot 8.
    EXPECT_EQ(st.capture_memory[14], 10);
    EXPECT_EQ(st.capture_memory[16], 0) << "nothing stored past the record";
}

}  // namespace
}  // namespace korvex
