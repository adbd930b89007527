#include "link/capture_geometry.h"

#include <algorithm>

namespace korvex {

void compute_capture_geometry(Context& cx) {
    ProgramState& st = cx.st;
    const u16 kept_browse = st.browse_pos;
    // Without a frame length (no system loaded) nothing divides the memory:
    // the settings stay as the options file gave them.
    if (st.frame_length != 0) {
        const u32 bytes = static_cast<u32>(st.capture_paragraphs) * 16u;
        // More frames than a 16-bit count can hold saturate rather than wrap.
        st.frame_capacity = static_cast<u16>(std::min<u32>(bytes / st.frame_length, 0xFFFF));
        if (st.frame_capacity < st.record_length) st.record_length = st.frame_capacity;
        if (st.frame_capacity < st.prestore_length) st.prestore_length = st.frame_capacity;
    } else {
        st.frame_capacity = 0;
    }
    st.trigger_slot = st.prestore_length;
    st.record_end = st.record_length;
    st.browse_pos = st.command_running == 1 ? kept_browse : st.trigger_slot;
}

void set_remote_ports(Context& cx) {
    ProgramState& st = cx.st;
    if (st.trigger_source == 2) {
        st.remote_status_port = 0x3FE;
        st.remote_control_port = 0x3FC;
    } else if (st.trigger_source == 3) {
        st.remote_status_port = 0x2FE;
        st.remote_control_port = 0x2FC;
    }
}

}  // namespace korvex
