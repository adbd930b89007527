/*
 * Moves the browse position by one captured frame and shows that frame as if it had just arrived.
 * The public functions only compute the new position from the capture state; show_browsed_frame
 * stores it, copies the slot into current_frame and redraws.
 */
#include "link/frame_stepping.h"

#include <algorithm>

#include "decode/data_screen.h"
#include "decode/frame_layout.h"
#include "link/capture_store.h"
#include "shell/screen.h"

namespace korvex {

namespace {

void show_browsed_frame(Context& cx, const StepResult& step) {
    auto& st = cx.st;
    if (step.beep) beep(cx);
    st.browse_pos = step.browse;
    const std::size_t length = std::min<std::size_t>(st.frame_length, kFrameBufferSize);
    // With no slot for the position, current_frame keeps its contents and is drawn again.
    if (const u8* slot = capture_slot(st, st.browse_pos))
        std::copy_n(slot, length, st.current_frame.begin());
    // Must follow the update of browse_pos, so that the header numbers the new frame.
    const RelativeFrame rel = relative_frame_number(cx);
    CursorKeeper keep(cx);
    show_trace_header(cx, rel.sign, rel.count);
    st.units_drawn = 0;
    force_redraw(cx);
    show_frame(cx);
    hide_cursor(cx);
    st.units_drawn = 1;
}

}  // namespace

void step_newer(Context& cx) {
    const auto& st = cx.st;
    // Without a frame length or a pre-store ring there is nothing to step through, so the key does
    // nothing, not even beep.
    if (st.frame_length == 0 || st.prestore_length == 0) return;
    show_browsed_frame(cx, step_newer_position(st.browse_pos, st.capture_write_pos,
                                               st.prestore_length, st.record_length));
}

void step_older(Context& cx) {
    const auto& st = cx.st;
    if (st.frame_length == 0 || st.prestore_length == 0) return;
    show_browsed_frame(cx, step_older_position(st.browse_pos, st.capture_write_pos,
                                               st.prestore_length, st.record_length));
}

}  // namespace korvex
