#include "platform/sim/virtual_pc.h"

#include <algorithm>
#include <limits>
#include <thread>

namespace korvex::sim {

namespace {
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
// How often paced mode compares virtual and wall-clock time (about 1 ms).
constexpr std::uint64_t kPaceStepCounts = 1193;
constexpr std::uint16_t kLptBases[3] = {platform::port::kLpt1, platform::port::kLpt2,
                                        platform::port::kLpt3};
constexpr std::uint16_t kModemControl[2] = {platform::port::kCom1ModemControl,
                                            platform::port::kCom2ModemControl};
constexpr std::uint16_t kModemStatus[2] = {platform::port::kCom1ModemStatus,
                                           platform::port::kCom2ModemStatus};
// Modem-status bits: delta CTS and CTS.
constexpr std::uint8_t kDeltaCts = 0x01;
constexpr std::uint8_t kCts = 0x10;

class HostClock : public WallClock {
  public:
    std::chrono::nanoseconds now() override {
        return std::chrono::steady_clock::now().time_since_epoch();
    }
    void sleep_for(std::chrono::nanoseconds d) override { std::this_thread::sleep_for(d); }
};
HostClock host_clock;
}  // namespace

VirtualPc::VirtualPc() {
    // Parallel ports as the BIOS leaves them; control 0Ch (init released, select in).
    for (auto base : kLptBases) ports_[base + 2] = 0x0C;
    ports_[platform::port::kPicMask] = imr_;
    irq0_next_ = pit_.next_irq0(1);
    schedule_next_event();
}

namespace {
std::uint64_t fine(std::uint64_t counts) {
    return counts >= (kNever >> VirtualPc::kFineBits) ? kNever : counts << VirtualPc::kFineBits;
}
}  // namespace

void VirtualPc::schedule_next_event() {
    const std::uint64_t action = actions_.empty() ? kNever : actions_.begin()->first;
    next_event_ = fine(std::min({irq0_next_, pace_next_, action}));
}

void VirtualPc::schedule_action(std::uint64_t at, std::function<void()> action) {
    actions_.emplace(at, std::move(action));
    schedule_next_event();
}

void VirtualPc::tick_bus() {
    now_ += bus_;
    if (now_ >= next_event_) run_events();
}

void VirtualPc::run_events() {
    while (!actions_.empty() && actions_.begin()->first <= counts()) {
        auto action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action();
        status_valid_until_ = 0;  // the action may have changed what the line shows
    }
    service_interrupts();
    if (paced_ && counts() >= pace_next_) pace();
    schedule_next_event();
}

void VirtualPc::service_interrupts() {
    if (servicing_) return;
    servicing_ = true;
    for (;;) {
        if (interrupts_ && (irr_ & 1) && !(imr_ & 1) && !(isr_ & 1)) {
            deliver_tick();
            continue;
        }
        if (irq0_next_ > counts()) break;
        // Edge-triggered, one request bit: ticks while the bit is already set are lost.
        irr_ |= 1;
        irq0_next_ = pit_.next_irq0(irq0_next_ + 1);
    }
    servicing_ = false;
}

void VirtualPc::deliver_tick() {
    irr_ &= ~1;
    isr_ |= 1;
    // The CPU clears IF on entry; the BIOS tick handler counts, calls INT 1Ch,
    // then sends the end-of-interrupt and IRET restores IF.
    const bool saved_if = interrupts_;
    interrupts_ = false;
    if (++ticks_ >= kTicksPerDay) ticks_ = 0;
    if (tick_hook_) {
        const auto hook = tick_hook_;  // the hook may replace or remove itself
        hook();
    }
    isr_ &= ~1;
    interrupts_ = saved_if;
}

void VirtualPc::enable_interrupts() {
    interrupts_ = true;
    service_interrupts();
}

std::uint32_t VirtualPc::bios_ticks() {
    tick_bus();
    return ticks_;
}

void VirtualPc::idle_until(std::uint64_t target_counts) {
    const std::uint64_t target = fine(target_counts);
    while (now_ < target) {
        // Step to each event so that ticks run at their own times.
        now_ = std::max(now_, std::min(target, next_event_));
        run_events();
    }
}

void VirtualPc::set_paced(bool paced, WallClock* clock) {
    wall_ = clock ? clock : &host_clock;
    paced_ = paced;
    pace_next_ = paced ? counts() + kPaceStepCounts : kNever;
    pace_virtual_start_ = counts();
    pace_wall_start_ = wall_->now();
    schedule_next_event();
}

void VirtualPc::pace() {
    using namespace std::chrono;
    const std::uint64_t c = counts() - pace_virtual_start_;
    const auto virtual_elapsed =
        seconds(c / platform::kTimerHz) +
        nanoseconds((c % platform::kTimerHz) * 1'000'000'000ull / platform::kTimerHz);
    const nanoseconds now = wall_->now();
    const nanoseconds wall_elapsed = now - pace_wall_start_;
    if (virtual_elapsed > wall_elapsed + milliseconds(1)) {
        wall_->sleep_for(virtual_elapsed - wall_elapsed);
    } else if (wall_elapsed > virtual_elapsed + milliseconds(100)) {
        // Time that passed while the program waited outside the clock (a blocking key
        // read) is not raced through afterwards: the car keeps its real rate.
        pace_wall_start_ = now - virtual_elapsed;
    }
    pace_next_ = counts() + kPaceStepCounts;
}

void VirtualPc::attach_cable(std::uint16_t data_port, LineDevice* vehicle, bool busy_variant) {
    cable_ = std::make_unique<AldlCable>(vehicle, busy_variant);
    cable_port_ = data_port;
    status_port_ = static_cast<std::uint16_t>(data_port + 1);
    status_valid_until_ = 0;
    cable_->data_written(ports_[data_port], counts());
}

void VirtualPc::remove_cable() {
    cable_.reset();
    cable_port_ = 0;
    status_port_ = 0;
    status_valid_until_ = 0;
}

bool VirtualPc::line_high() {
    std::uint64_t until = 0;
    return cable_ ? cable_->line_high(counts(), until) : true;
}

std::uint8_t VirtualPc::read_port(std::uint16_t port) {
    using namespace platform::port;
    const std::uint64_t now = counts();
    switch (port) {
        case kTimer0:
            return pit_.read_counter(0, now);
        case kTimer0 + 1:
            return pit_.read_counter(1, now);
        case kTimer2:
            return pit_.read_counter(2, now);
        case kPicCommand:
            if (poll_next_) {
                // Poll: the read acknowledges the highest request, as an INTA would.
                poll_next_ = false;
                if (irr_ & 1) {
                    irr_ &= ~1;
                    isr_ |= 1;
                    return 0x80;
                }
                return 0x00;
            }
            return read_isr_ ? isr_ : irr_;
        case kPicMask:
            return imr_;
        default:
            break;
    }
    if (port == status_port_ && cable_) {
        std::uint64_t until = 0;
        status_cache_ = cable_->status(now, until);
        status_valid_until_ = fine(until);
        return status_cache_;
    }
    for (int i = 0; i < 2; ++i) {
        if (port == kModemStatus[i]) {
            const std::uint8_t v =
                static_cast<std::uint8_t>((cts_[i] ? kCts : 0) | (delta_cts_[i] ? kDeltaCts : 0));
            delta_cts_[i] = false;
            return v;
        }
    }
    for (auto base : kLptBases)
        if (port == base + 1) return lpt_status::kNothingAttached;
    return ports_[port];
}

void VirtualPc::out8(std::uint16_t port, std::uint8_t value) {
    using namespace platform::port;
    tick_bus();
    const std::uint64_t now = counts();
    if (trace_on_) trace_.push_back({now, port, value});
    const std::uint8_t old = ports_[port];
    ports_[port] = value;
    switch (port) {
        case kTimer0:
            pit_.write_counter(0, value, now);
            irq0_next_ = pit_.next_irq0(now + 1);
            schedule_next_event();
            return;
        case kTimer2:
            pit_.write_counter(2, value, now);
            return;
        case kTimerControl:
            pit_.write_control(value, now);
            if ((value >> 6) == 0) {
                irq0_next_ = pit_.next_irq0(now + 1);
                schedule_next_event();
            }
            return;
        case kSystemControl:
            ports_[port] = old;
            write_system_control(value);
            return;
        case kPicCommand:
            write_pic_command(value);
            return;
        case kPicMask:
            imr_ = value;
            service_interrupts();
            return;
        default:
            break;
    }
    if (cable_ && port == cable_port_) {
        cable_->data_written(value, now);
        status_valid_until_ = 0;
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (port == kModemControl[i]) update_cts(i);
}

void VirtualPc::write_system_control(std::uint8_t v) {
    const std::uint8_t old = ports_[platform::port::kSystemControl];
    ports_[platform::port::kSystemControl] = v;
    pit_.set_gate2((v & 0x01) != 0, counts());
    const bool was_on = (old & 0x03) == 0x03;
    const bool on = (v & 0x03) == 0x03;
    if (on && !was_on) {
        ++beeps_;
        if (speaker_hook_)
            speaker_hook_(true, platform::kTimerHz / std::max<std::uint32_t>(1, pit_.reload(2)));
    } else if (was_on && !on && speaker_hook_) {
        speaker_hook_(false, 0);
    }
}

void VirtualPc::write_pic_command(std::uint8_t v) {
    if (v & 0x10) return;  // ICW1: the BIOS set-up is kept
    if (v & 0x08) {        // OCW3
        if (v & 0x04) poll_next_ = true;
        if (v & 0x02) read_isr_ = (v & 0x01) != 0;
        return;
    }
    if ((v & 0xE0) == 0x20 || (v & 0xE0) == 0x60) {  // non-specific or specific EOI
        isr_ &= ~1;
        service_interrupts();
    }
}

void VirtualPc::set_remote_button(int com, bool pressed) {
    const int i = com == 2 ? 1 : 0;
    button_[i] = pressed;
    update_cts(i);
}

void VirtualPc::update_cts(int i) {
    const bool dtr = (ports_[kModemControl[i]] & 0x01) != 0;
    const bool cts = button_[i] && dtr;
    if (cts != cts_[i]) delta_cts_[i] = true;
    cts_[i] = cts;
}

}  // namespace korvex::sim
