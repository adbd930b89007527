#include "link/line_drivers.h"

#include "link/idle_port.h"
#include "link/line8192.h"
#include "link/message_sets.h"
#include "link/receiver160.h"
#include "platform/pc_bits.h"

namespace korvex {

// clang-format off
const LineDriverSet kLatchedSet{
    "latched",
    true,                    // counter-latch command, then read channel 2
    platform::pit::kMode1,   // one-shot started by a pulse on the gate
    2688,                    // Normal: sample 2689 counts (2.254 ms) after the edge
    2256,                    // Fast: 2257 counts (1.892 ms)
    true,                    // ticks held back during a frame reach the BIOS clock
    true,                    // serial-port marker on the Normal bit-7 receiver
    &kLatched8192,
};

const LineDriverSet kDirectSet{
    "direct",
    false,                   // channel 2 read directly
    platform::pit::kMode2,   // rate generator, gate held on until the sample
    2256,                    // both rates: sample when the high byte reads 0 (2001 counts on)
    2256,
    false,                   // no held-back tick accounting
    false,                   // no serial-port marker
    &kDirect8192,
};
// clang-format on

const LineDriverSet* const kLineDriverSets[2] = {&kLatchedSet, &kDirectSet};

namespace {

constexpr u8 kAny = 0xFF;
constexpr u8 kFast = 0;    // update_rate
constexpr u8 kNormal = 1;  // update_rate (any value but 0)

struct ReceiverRule {
    u8 mode_variant;
    u8 link_type;
    u8 rate;
    FrameReceiver receiver;
};

// First row that applies. Variants 5 and 8 run a pattern generator on the
// timer tick, so their receivers keep the tick enabled, whatever the link type.
// clang-format off
constexpr ReceiverRule kReceiverRules[] = {
    {5,    kAny, kAny,    receive_normal_select_ticking},  // status bit 4, tick on
    {8,    kAny, kAny,    receive_normal_busy_ticking},    // status bit 7, tick on
    {kAny, 1,    kNormal, receive_normal_select},
    {kAny, 1,    kFast,   receive_fast_select},
    {kAny, 2,    kNormal, receive_normal_busy},
    {kAny, 2,    kFast,   receive_fast_busy},
    {kAny, 3,    kAny,    poll_frame},                     // 8192 baud: the message set's poll
    {kAny, 4,    kAny,    poll_frame},
    {kAny, 5,    kAny,    poll_frame},
};
// clang-format on

u8 no_receiver(Context&) {
    return kLineFailed;
}

}  // namespace

FrameReceiver choose_frame_receiver(u8 link_type, u8 mode_variant, u8 update_rate) {
    const u8 rate = update_rate == 0 ? kFast : kNormal;
    for (const ReceiverRule& r : kReceiverRules) {
        if (r.mode_variant != kAny && r.mode_variant != mode_variant) continue;
        if (r.link_type != kAny && r.link_type != link_type) continue;
        if (r.rate != kAny && r.rate != rate) continue;
        return r.receiver;
    }
    return nullptr;
}

void bind_line_drivers(Context& cx) {
    auto& st = cx.st;
    const u16 base = vehicle_port_base(st.vehicle_port);
    st.data_port = base;
    st.status_port = static_cast<u16>(base + 1);
    st.control_port = static_cast<u16>(base + 2);
    st.pattern_data_port = base;
    st.line_set = kLineDriverSets[st.switch_f ? 1 : 0];
    st.line8192 = st.line_set->line8192;
    const FrameReceiver r = choose_frame_receiver(st.link_type, st.mode_variant, st.update_rate);
    st.frame_receiver = r ? r : no_receiver;
}

}  // namespace korvex
