#include "link/cable_test.h"

#include "link/line_drivers.h"
#include "platform/pc_bits.h"

namespace korvex {

namespace {

namespace port = platform::port;
namespace pit = platform::pit;
namespace status = platform::lpt_status;

// Elapsed time on interval-timer channel 2, free-running in mode 2 over its
// full count (54.9 ms a period); port 61h is put back at the end.
class Stopwatch {
  public:
    Stopwatch(platform::Machine& m, bool latched) : m_(m), latched_(latched) {
        saved_61_ = m_.in8(port::kSystemControl);
        const u8 rest = static_cast<u8>(saved_61_ & ~(platform::system_control::kTimer2Gate |
                                                      platform::system_control::kSpeaker));
        m_.out8(port::kSystemControl, rest);
        m_.out8(port::kTimerControl, pit::kChannel2 | pit::kLowHigh | pit::kMode2);
        m_.out8(port::kTimer2, 0x00);
        m_.out8(port::kTimer2, 0x00);
        m_.out8(port::kSystemControl,
                static_cast<u8>(rest | platform::system_control::kTimer2Gate));
        last_ = count();
    }
    ~Stopwatch() { m_.out8(port::kSystemControl, saved_61_); }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

    // Counts since the start; called often enough that no period passes unseen.
    u32 elapsed() {
        const u16 now = count();
        // A direct read may catch the low and high byte on either side of a
        // borrow; a reading that seems to go back is skipped.
        const u16 step = static_cast<u16>(last_ - now);
        if (step < 0x8000) {
            elapsed_ += step;
            last_ = now;
        }
        return elapsed_;
    }

    // A timer that does not count ends the wait after a bounded number of reads.
    void wait(u32 counts) {
        const u32 until = elapsed() + counts;
        for (int reads = 0; reads < kMaxWaitReads && elapsed() < until; ++reads) {
        }
    }

    static constexpr int kMaxWaitReads = 256;

  private:
    u16 count() {
        if (latched_) m_.out8(port::kTimerControl, pit::kChannel2 | pit::kLatch);
        const u8 low = m_.in8(port::kTimer2);
        const u8 high = m_.in8(port::kTimer2);
        return static_cast<u16>(low | (high << 8));
    }

    platform::Machine& m_;
    bool latched_;
    u8 saved_61_ = 0;
    u16 last_ = 0;
    u32 elapsed_ = 0;
};

// One pass of the three line checks; true when one of them finds the cable.
bool cable_answers(Context& cx, Stopwatch& clock) {
    auto& m = cx.pf.machine;
    const u16 data = cx.st.data_port;
    const u16 stat = cx.st.status_port;
    const u16 control = cx.st.control_port;
    auto write = [&](u8 v) {
        m.out8(data, v);
        clock.wait(kCableSettleCounts);
    };
    // 1. The line routed to BUSY (inverted) reads high, unrouted it is held low.
    write(platform::lpt_data::kReceiveBusy);
    if ((m.in8(stat) & status::kBusy) == 0) {
        write(0x00);
        if ((m.in8(stat) & status::kBusy) != 0) return true;
    }
    // 2. The line routed to SELECT.
    write(platform::lpt_data::kReceiveSelect);
    if ((m.in8(stat) & status::kSelect) != 0) {
        write(0x00);
        if ((m.in8(stat) & status::kSelect) == 0) return true;
    }
    // 3. The line routed to ACK; when ACK stays high, pull the line low through the cable.
    write(0x20);
    if ((m.in8(stat) & status::kAck) != 0) {
        write(0x00);
        if ((m.in8(stat) & status::kAck) == 0) return true;
        m.out8(control, 0x00);
        write(platform::lpt_data::kTransmit | platform::lpt_data::kEnable8192);
        const u8 pulled = m.in8(stat);
        m.out8(control, 0x09);
        write(0x00);
        if ((pulled & status::kAck) == 0) return true;
    }
    return false;
}

// Each pass takes far more than 2.5 ms / 1000 of port accesses; the bound
// only matters where the timer does not count.
constexpr int kMaxPasses = 1000;

}  // namespace

void test_cable(Context& cx) {
    auto& st = cx.st;
    st.status = kStatusOk;
    if (st.switch_c == 1) return;
    const bool latched = st.line_set == nullptr || st.line_set->latched_count;
    bool found = false;
    {
        Stopwatch clock(cx.pf.machine, latched);
        for (int attempt = 1; attempt <= kCableAttempts && !found; ++attempt) {
            const u32 end = static_cast<u32>(attempt) * kCableAttemptCounts;
            int passes = 0;
            do {
                found = cable_answers(cx, clock);
            } while (!found && clock.elapsed() < end && ++passes < kMaxPasses);
        }
    }
    cx.pf.machine.out8(st.data_port, 0x00);
    if (!found) st.status = err::kCableNotPresent;
}

}  // namespace korvex
