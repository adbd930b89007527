#include "link/line8192.h"

#include <algorithm>

#include "link/idle_port.h"
#include "link/timing_section.h"
#include "platform/pc_bits.h"

namespace korvex {

namespace {

namespace port = platform::port;
namespace data = platform::lpt_data;
namespace status = platform::lpt_status;
namespace pit = platform::pit;
namespace sysctl = platform::system_control;

// Channel 2 counts of the 8192-baud bit timing.
constexpr u8 kHalfBitCount = 70;
constexpr u8 kBitCount = 146;
constexpr u8 kSampleThreshold = 20;  // sample once the count has fallen this far
constexpr u8 kReloadSeen = 32;       // the count is back up after its reload
constexpr int kSettleLoops = 40;
constexpr int kBitTimesPerWait = 11;
// Status-register reads allowed before a wait gives up.
constexpr u32 kGapReads = 6u * 65536u;
constexpr u32 kStartBitReads = 65536u;
constexpr int kGapSamplesBeforeSend = 12;
constexpr int kGapSamplesForReply = 10;
// The smallest length byte of a message: 55h announces no bytes before the checksum.
constexpr u8 kLengthBase = 0x55;

struct Variant {
    bool latched;
    u16 quiet_count;    // window of the quiet-line wait
    int quiet_windows;  // windows tried
    bool quiet_waits_for_mark;
};
constexpr Variant kLatchedVariant{true, 0x3000, 220, true};
constexpr Variant kDirectVariant{false, 0x2000, 30, false};
constexpr u16 kQuietEnd = 42;  // the window ends once the count has fallen this far

// One primitive's view of the port set, the timer and the input line.
class Line {
  public:
    Line(Context& cx, const Variant& v, bool busy_input)
        : cx_(cx),
          m_(cx.pf.machine),
          v_(v),
          data_(vehicle_port_base(cx.st.vehicle_port)),
          status_(static_cast<u16>(data_ + 1)),
          control_(static_cast<u16>(data_ + 2)),
          input_(busy_input ? status::kBusy : status::kAck) {
        enter_timing_section(cx_);
        saved61_ = m_.in8(port::kSystemControl);
    }
    ~Line() {
        m_.out8(port::kSystemControl, saved61_);
        leave_timing_section(cx_);
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    bool mark() { return (m_.in8(status_) & input_) != 0; }
    void use_input(bool busy) { input_ = busy ? status::kBusy : status::kAck; }

    u8 data() { return m_.in8(data_); }
    void set_data(u8 v) { m_.out8(data_, v); }
    void set_control(u8 v) { m_.out8(control_, v); }

    void gate(bool on) {
        const u8 base = static_cast<u8>(saved61_ & ~(sysctl::kSpeaker | sysctl::kTimer2Gate));
        m_.out8(port::kSystemControl, on ? static_cast<u8>(base | sysctl::kTimer2Gate) : base);
    }
    // Channel 2 in mode 2, low byte only, with `count` loaded while the gate is off.
    void load_low(u8 count) {
        gate(false);
        m_.out8(port::kTimerControl, pit::kChannel2 | pit::kLowByte | pit::kMode2);
        m_.out8(port::kTimer2, count);
    }
    void write_count(u8 count) { m_.out8(port::kTimer2, count); }
    void load_word(u16 count) {
        gate(false);
        m_.out8(port::kTimerControl, pit::kChannel2 | pit::kLowHigh | pit::kMode2);
        m_.out8(port::kTimer2, static_cast<u8>(count & 0xFF));
        m_.out8(port::kTimer2, static_cast<u8>(count >> 8));
    }
    u8 count_low() {
        if (v_.latched) m_.out8(port::kTimerControl, pit::kChannel2 | pit::kLatch);
        return m_.in8(port::kTimer2);
    }
    u16 count_word() {
        if (v_.latched) m_.out8(port::kTimerControl, pit::kChannel2 | pit::kLatch);
        const u8 lo = m_.in8(port::kTimer2);
        const u8 hi = m_.in8(port::kTimer2);
        return static_cast<u16>(lo | (hi << 8));
    }

    // Between enabling the gate and writing the full-bit count: the half-bit
    // period must still be running when the full count is written.
    void settle(bool always_loop) {
        if (!v_.latched || (!always_loop && !cx_.st.bit_delay_on)) return;
        volatile int spin = 0;
        while (spin < kSettleLoops) spin = spin + 1;
    }

    // Next sample point: the count back at its reload, then down to the threshold.
    void next_sample_point() {
        while (count_low() < kReloadSeen) {
        }
        while (count_low() > kSampleThreshold) {
        }
    }
    void first_sample_point() {
        while (count_low() > kSampleThreshold) {
        }
    }

    // Waits for `samples` mark samples in a row at the bit rate.
    bool gap(int samples) {
        u32 reads = 0;
        for (;;) {
            while (!mark())
                if (++reads > kGapReads) return false;
            load_low(kBitCount);
            gate(true);
            int seen = 0;
            first_sample_point();
            while (mark()) {
                if (++seen == samples) return true;
                next_sample_point();
            }
            if (++reads > kGapReads) return false;
        }
    }

    // One message into current_frame from byte 0.
    bool receive() {
        auto& frame = cx_.st.current_frame;
        std::size_t pos = 0;
        unsigned remaining = 0;
        for (;;) {
            load_low(kHalfBitCount);
            u32 reads = 0;
            while (mark())
                if (++reads > kStartBitReads) return false;
            gate(true);
            settle(false);
            write_count(kBitCount);
            first_sample_point();
            if (mark()) return false;  // not a start bit: a spike
            unsigned byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                next_sample_point();
                if (mark()) byte |= 1u << bit;
            }
            next_sample_point();
            if (!mark()) return false;  // stop bit sampled as space
            frame[pos++] = static_cast<u8>(byte);
            if (pos == 2) {
                // A length byte below 55h announces no message: give up on it
                // before it can run past the frame buffer.
                if (byte < kLengthBase) return false;
                remaining = byte - (kLengthBase - 1);
            } else if (pos > 2) {
                if (--remaining == 0) return true;
            }
            if (pos == frame.size()) return false;
        }
    }

    // The bytes of tx_message back to back, one stop bit each.
    void transmit(u8 idle, u8 count) {
        const auto& tx = cx_.st.io_block;
        load_low(kBitCount);
        gate(true);
        for (u8 i = 0; i < count; ++i) {
            const u8 b = tx[i];
            next_sample_point();
            set_data(static_cast<u8>(idle | data::kTransmit));
            for (int bit = 0; bit < 8; ++bit) {
                next_sample_point();
                set_data(((b >> bit) & 1) ? idle : static_cast<u8>(idle | data::kTransmit));
            }
            next_sample_point();
            set_data(idle);
        }
    }

  private:
    Context& cx_;
    platform::Machine& m_;
    const Variant& v_;
    u16 data_, status_, control_;
    u8 input_;
    u8 saved61_ = 0;
};

constexpr u8 kReceiveEnables = data::kEnable8192 | data::kReceiveBusy;

u8 receive_with(Context& cx, const Variant& v) {
    Line line(cx, v, cx.st.switch_t != 0);
    line.set_data(static_cast<u8>((line.data() | kReceiveEnables) & ~data::kTransmit));
    if (!line.gap(kGapSamplesBeforeSend)) return kLineFailed;
    return line.receive() ? kLineOk : kLineFailed;
}

u8 send_with(Context& cx, const Variant& v, u8 count) {
    Line line(cx, v, false);  // the send watches the ACK input whatever /T says
    // The interface in use: the cable routes the line to its inputs only then.
    line.set_data(static_cast<u8>((line.data() | data::kEnable8192) & ~data::kTransmit));
    if (!line.gap(kGapSamplesBeforeSend)) return kLineFailed;
    line.set_control(platform::lpt_control::kTransmitting);
    const u8 idle = static_cast<u8>((line.data() | data::kEnable8192) & ~data::kTransmit);
    line.transmit(idle, std::min<u8>(count, kMaxTxBytes));
    return kLineOk;
}

u8 exchange_with(Context& cx, const Variant& v, u8 count) {
    Line line(cx, v, cx.st.switch_t != 0);
    line.set_data(static_cast<u8>((line.data() | kReceiveEnables) & ~data::kTransmit));
    if (!line.gap(kGapSamplesBeforeSend)) return kLineFailed;
    line.set_control(platform::lpt_control::kTransmitting);
    const bool enables_low = v.latched && cx.st.tx_enables_low == 1;
    const u8 reg = line.data();
    const u8 idle = enables_low ? static_cast<u8>(reg & ~(data::kTransmit | data::kEnable8192))
                                : static_cast<u8>((reg | kReceiveEnables) & ~data::kTransmit);
    line.transmit(idle, std::min<u8>(count, kMaxTxBytes));
    if (enables_low) line.set_data(static_cast<u8>(line.data() | kReceiveEnables));
    if (!line.gap(kGapSamplesForReply)) return kLineFailed;
    return line.receive() ? kLineOk : kLineFailed;
}

void wait_bits_with(Context& cx, const Variant& v) {
    Line line(cx, v, false);
    line.load_low(kBitCount);
    line.gate(true);
    line.settle(true);
    for (int i = 0; i < kBitTimesPerWait; ++i) {
        line.first_sample_point();
        while (line.count_low() < kReloadSeen) {
        }
    }
}

void quiet_line_with(Context& cx, const Variant& v) {
    Line line(cx, v, false);  // the quiet-line wait watches ACK whatever /T says
    line.set_data(static_cast<u8>((line.data() | data::kEnable8192) & ~data::kTransmit));
    cx.st.status = kStatusCancelled;
    for (int w = 0; w < v.quiet_windows; ++w) {
        if (v.quiet_waits_for_mark) {
            u32 reads = 0;
            while (!line.mark())
                if (++reads > kGapReads) return;
        }
        line.load_word(v.quiet_count);
        line.gate(true);
        bool quiet = true;
        while (line.count_word() > kQuietEnd)
            if (!line.mark()) {
                quiet = false;
                break;
            }
        if (quiet) {
            cx.st.status = kStatusOk;
            return;
        }
    }
}

// One row's operations: the shared primitives bound to the row's variant.
template <const Variant& V>
u8 receive_of(Context& cx) {
    return receive_with(cx, V);
}
template <const Variant& V>
u8 exchange_of(Context& cx, u8 n) {
    return exchange_with(cx, V, n);
}
template <const Variant& V>
u8 send_of(Context& cx, u8 n) {
    return send_with(cx, V, n);
}
template <const Variant& V>
void wait_bits_of(Context& cx) {
    wait_bits_with(cx, V);
}
template <const Variant& V>
void quiet_line_of(Context& cx) {
    quiet_line_with(cx, V);
}

}  // namespace

const Line8192Ops kLatched8192{receive_of<kLatchedVariant>, exchange_of<kLatchedVariant>,
                               send_of<kLatchedVariant>, wait_bits_of<kLatchedVariant>,
                               quiet_line_of<kLatchedVariant>};
const Line8192Ops kDirect8192{receive_of<kDirectVariant>, exchange_of<kDirectVariant>,
                              send_of<kDirectVariant>, wait_bits_of<kDirectVariant>,
                              quiet_line_of<kDirectVariant>};

const Line8192Ops& line8192_ops(const Context& cx) {
    if (cx.st.line8192 != nullptr) return *cx.st.line8192;
    return cx.st.switch_f ? kDirect8192 : kLatched8192;
}

u8 verify_message(Context& cx) {
    auto& st = cx.st;
    auto& f = st.current_frame;
    bool ok = f[0] == st.io_block[0] && f[1] > kLengthBase;
    if (ok) {
        const std::size_t n = static_cast<std::size_t>(f[1] - (kLengthBase - 2));
        unsigned sum = 0;
        for (std::size_t i = 0; i <= n; ++i) sum += f[i];
        ok = (sum & 0xFF) == 0;
    }
    if (ok) return kLineOk;
    if (st.units_drawn == 1) {
        f = st.previous_frame;
    } else {
        f.fill(0x00);
        st.previous_frame.fill(0xFF);
    }
    return kLineFailed;
}

}  // namespace korvex
