/*
 * Stores incoming frames and finds the way back through them in time order. Slots 0 to p-1 (p =
 * prestore_length) form a ring that store_frame fills until trigger_capture sets capturing. Later
 * frames go to the slot at browse_pos, which the geometry starts at p, up to r-1 (r =
 * record_length). The numbering and step functions take w, the capture_write_pos, as the slot
 * after the newest ring frame.
 */
#include "link/capture_store.h"

#include <algorithm>

#include "shell/screen.h"

namespace korvex {

u8* capture_slot(ProgramState& st, u16 slot) {
    const std::size_t length = std::min<std::size_t>(st.frame_length, kFrameBufferSize);
    const std::size_t offset = static_cast<std::size_t>(slot) * length;
    // The whole frame must fit: slot 3 of 20-byte frames needs 80 bytes of memory.
    if (length == 0 || offset + length > st.capture_memory.size()) return nullptr;
    return st.capture_memory.data() + offset;
}

void store_frame(Context& cx) {
    auto& st = cx.st;
    if (st.link_active == 0) return;
    const std::size_t length = std::min<std::size_t>(st.frame_length, kFrameBufferSize);
    const u16 p = st.prestore_length;
    const u16 r = st.record_length;
    if (st.capturing == 0) {
        // The position wraps when the next frame comes, not after the write, so between frames it
        // can equal p: with p = 5 the fifth frame leaves it at 5 and the sixth goes to slot 0.
        if (st.capture_write_pos >= p) {
            st.capture_state = 1;
            st.capture_write_pos = 0;
        }
        if (u8* slot = capture_slot(st, st.capture_write_pos))
            std::copy_n(st.current_frame.begin(), length, slot);
        ++st.capture_write_pos;
        return;
    }
    if (st.browse_pos >= r) {
        // The record is full: the screen shows its last frame and the link ends.
        st.capture_state = 2;
        if (const u8* last = capture_slot(st, static_cast<u16>(r - 1)))
            std::copy_n(last, length, st.current_frame.begin());
        return;
    }
    if (u8* slot = capture_slot(st, st.browse_pos))
        std::copy_n(st.current_frame.begin(), length, slot);
    ++st.browse_pos;
}

void trigger_capture(Context& cx) {
    auto& st = cx.st;
    st.capturing = 1;
    CursorKeeper keep(cx);
    const u8 saved = st.blink;
    st.blink = 1;
    write_inverse_at(cx, 24, 16, "Capturing data   ");
    st.blink = saved;
}

void code_trigger(Context& cx) {
    auto& st = cx.st;
    // Only a running link captures; a redraw between links shows the codes only.
    if (st.link_active == 1 && st.trigger_source == 1 && st.capturing == 0) trigger_capture(cx);
}

// With p = 5 and w = 2, slot 1 is -1, slot 0 is -2, slot 4 is -3 and slot 2, the oldest, is -5.
RelativeFrame relative_frame_number(u16 b, u16 w, u16 p) {
    if (b >= p) {
        const u16 n = static_cast<u16>(b - p);
        return {n == 0 ? ' ' : '+', n};
    }
    const u16 w1 = w == 0 ? p : w;
    return {'-', static_cast<u16>(b < w1 ? w1 - b : (p - b) + w1)};
}

RelativeFrame relative_frame_number(Context& cx) {
    const auto& st = cx.st;
    return relative_frame_number(st.browse_pos, st.capture_write_pos, st.prestore_length);
}

// With p = 5 and w = 2 the steps from slot 5 lead to 1, 0, 4, 3 and 2, where the flag reports the
// end.
StepResult step_older_position(u16 b, u16 w, u16 p, u16 r) {
    if (b >= r || b > p) return {static_cast<u16>(b - 1), false};
    if (b == p) {
        // From the first recorded frame to the newest ring frame.
        return {static_cast<u16>(w == 0 || w == p ? p - 1 : w - 1), false};
    }
    if (b == w) return {b, true};  // the oldest frame
    if (b > w) return {static_cast<u16>(b - 1), false};
    if (b == 0) {
        if (w == p) return {b, true};
        return {static_cast<u16>(p - 1), false};  // the ring wraps
    }
    return {static_cast<u16>(b - 1), false};
}

StepResult step_newer_position(u16 b, u16 w, u16 p, u16 r) {
    // Held in 32 bits so that 65535 + 1 does not wrap to 0 and pass for a ring slot.
    const u32 next = static_cast<u32>(b) + 1;
    if (next > p) {
        if (next >= r) return {static_cast<u16>(r - 1), true};
        return {static_cast<u16>(next), false};
    }
    if (next == p) return {static_cast<u16>(w == p || w == 0 ? p : 0), false};
    if (next == w) return {p, false};  // from the newest ring frame to the record
    return {static_cast<u16>(next), false};
}

}  // namespace korvex
