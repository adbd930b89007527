#include "link/receiver160.h"

#include <algorithm>

#include "link/line_drivers.h"
#include "link/timing_section.h"
#include "platform/pc_bits.h"

namespace korvex {

namespace {

namespace port = platform::port;
namespace pit = platform::pit;
namespace pic = platform::pic;
namespace sysctl = platform::system_control;

// Times and reads the bits of one frame; restores port 61h, the interrupt
// mask and the timing section on every exit.
class BitReader {
  public:
    BitReader(Context& cx, const Receiver160& rx)
        : cx_(cx),
          m_(cx.pf.machine),
          set_(*cx.st.line_set),
          rx_(rx),
          status_(cx.st.status_port),
          hold_ticks_(set_.hold_back_ticks && !rx.timer_running),
          marker_(set_.serial_marker && rx.rate == FrameRate::kNormal && rx.inverted) {
        enter_timing_section(cx_);
        if (rx_.timer_running) {
            // Only the pattern generator's tick may interrupt the bit timing.
            saved_mask_ = m_.in8(port::kPicMask);
            m_.out8(port::kPicMask, pic::kTimerOnly);
            m_.enable_interrupts();
        }
        saved_61_ = m_.in8(port::kSystemControl);
        rest_61_ = static_cast<u8>(saved_61_ & ~(sysctl::kTimer2Gate | sysctl::kSpeaker));
        m_.out8(port::kSystemControl, rest_61_);
        const u16 counts = rx_.rate == FrameRate::kFast ? set_.fast_counts : set_.normal_counts;
        m_.out8(port::kTimerControl, pit::kChannel2 | pit::kLowHigh | set_.sample_mode);
        m_.out8(port::kTimer2, static_cast<u8>(counts & 0xFF));
        m_.out8(port::kTimer2, static_cast<u8>(counts >> 8));
    }

    ~BitReader() {
        m_.out8(port::kSystemControl, saved_61_);
        if (rx_.timer_running) {
            m_.disable_interrupts();
            m_.out8(port::kPicMask, saved_mask_);
        }
        leave_timing_section(cx_);
        if (held_ticks_ != 0) m_.set_bios_ticks(m_.bios_ticks() + held_ticks_);
    }

    BitReader(const BitReader&) = delete;
    BitReader& operator=(const BitReader&) = delete;

    // Waits for the rising edge that begins the next bit cell. A level counts
    // once it has held for kSteadyReads reads, so a spike on the line is no edge.
    bool rising_edge() { return settle_at(false) && settle_at(true); }

    // Starts the sample timer at the edge just seen and reads the line when it is due.
    bool sample() {
        const bool latched = set_.latched_count;
        m_.out8(port::kSystemControl, static_cast<u8>(rest_61_ | sysctl::kTimer2Gate));
        // Mode 1 starts on the gate's rising edge; mode 2 counts while the gate stays on.
        if (latched) m_.out8(port::kSystemControl, rest_61_);
        if (hold_ticks_) hold_back_pending_tick();
        if (latched) {
            // The count has passed zero (2689 or 2257 counts) once its high byte reads 80h.
            for (;;) {
                m_.out8(port::kTimerControl, pit::kChannel2 | pit::kLatch);
                m_.in8(port::kTimer2);
                if (m_.in8(port::kTimer2) >= 0x80) break;
            }
        } else {
            // Mode 2 from 2256: the high byte reads 0 after at least 2001 counts.
            for (;;) {
                m_.in8(port::kTimer2);
                if (m_.in8(port::kTimer2) == 0) break;
            }
        }
        if (marker_) m_.out8(port::kCom1ModemControl, platform::modem::kDtr);
        const bool bit = sample_line();
        if (marker_) m_.out8(port::kCom1ModemControl, 0x00);
        if (!latched) m_.out8(port::kSystemControl, rest_61_);
        return bit;
    }

    // A timer tick waiting in the interrupt controller is acknowledged and
    // kept for the BIOS clock.
    void hold_back_pending_tick() {
        m_.out8(port::kPicCommand, pic::kReadIrr);
        if ((m_.in8(port::kPicCommand) & pic::kIrq0) == 0) return;
        m_.out8(port::kPicCommand, pic::kPoll);
        m_.in8(port::kPicCommand);
        m_.out8(port::kPicCommand, pic::kEoi);
        m_.out8(port::kPicCommand, pic::kEoi);
        ++held_ticks_;
    }

    u32 held_ticks() const { return held_ticks_; }

  private:
    bool settle_at(bool high) {
        u32 reads = 0;
        u32 steady = 0;
        while (steady < kSteadyReads) {
            steady = line_high() == high ? steady + 1 : 0;
            if (++reads >= kEdgeTimeoutReads) return false;
        }
        return true;
    }

    // Two of three reads kSampleSpacingReads apart: one spike cannot turn the bit.
    bool sample_line() {
        int high = line_high() ? 1 : 0;
        for (int n = 0; n < 2; ++n) {
            for (u32 i = 0; i < kSampleSpacingReads; ++i) m_.in8(status_);
            high += line_high() ? 1 : 0;
        }
        return high >= 2;
    }

    bool line_high() {
        const bool set = (m_.in8(status_) & rx_.input_mask) != 0;
        return rx_.inverted ? !set : set;
    }

    Context& cx_;
    platform::Machine& m_;
    const LineDriverSet& set_;
    const Receiver160 rx_;
    const u16 status_;
    const bool hold_ticks_;
    const bool marker_;
    u8 saved_mask_ = 0;
    u8 saved_61_ = 0;
    u8 rest_61_ = 0;
    u32 held_ticks_ = 0;
};

}  // namespace

u8 receive_frame_160(Context& cx, const Receiver160& rx) {
    auto& st = cx.st;
    auto& m = cx.pf.machine;
    if (st.line_set == nullptr) st.line_set = &kLatchedSet;
    const bool fast = rx.rate == FrameRate::kFast;
    bool quick = false;
    if (fast) {
        st.direct_video = 1;
        if (m.oneshot_expired()) st.oneshot_fired = 1;
        quick = st.units_drawn == 1 && st.oneshot_fired == 0;
    } else {
        st.oneshot_fired = 0;
    }
    Framer160 f = start_framer(rx.rate, st.frame_length, quick, st.current_frame.data());
    st.rx_byte_count = 0;
    FrameEvent event = FrameEvent::kMore;
    {
        BitReader reader(cx, rx);
        while (event == FrameEvent::kMore) {
            if (!reader.rising_edge()) {
                event = FrameEvent::kFailed;
                break;
            }
            const bool bit = reader.sample();
            // The next sync's start bit comes 8 cells (50 ms) after the frame's
            // end, after the 43 ms one-shot.
            if (f.sync_state == kSyncQuickArmed) f.sync_end_reached = m.oneshot_expired();
            event = feed_bit(f, bit);
        }
        if (fast && event == FrameEvent::kDone) {
            m.arm_oneshot(kFastOneshotCounts);
            if (st.line_set->hold_back_ticks) reader.hold_back_pending_tick();
        }
        if (!fast) st.oneshot_fired = static_cast<u8>(std::min<u32>(reader.held_ticks(), 0xFF));
    }
    st.rx_sync_state = f.sync_state;
    st.rx_byte_count = f.byte_count;
    if (event != FrameEvent::kDone) return kLineFailed;
    if (fast) st.oneshot_fired = 0;
    return kLineOk;
}

namespace {
constexpr u8 kSelect = platform::lpt_status::kSelect;
constexpr u8 kBusy = platform::lpt_status::kBusy;
}  // namespace

u8 receive_normal_select(Context& cx) {
    return receive_frame_160(cx, {kSelect, false, FrameRate::kNormal, false});
}
u8 receive_normal_busy(Context& cx) {
    return receive_frame_160(cx, {kBusy, true, FrameRate::kNormal, false});
}
u8 receive_fast_select(Context& cx) {
    return receive_frame_160(cx, {kSelect, false, FrameRate::kFast, false});
}
u8 receive_fast_busy(Context& cx) {
    return receive_frame_160(cx, {kBusy, true, FrameRate::kFast, false});
}
u8 receive_normal_select_ticking(Context& cx) {
    return receive_frame_160(cx, {kSelect, false, FrameRate::kNormal, true});
}
u8 receive_normal_busy_ticking(Context& cx) {
    return receive_frame_160(cx, {kBusy, true, FrameRate::kNormal, true});
}

}  // namespace korvex
