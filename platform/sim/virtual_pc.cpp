/*
 * Runs the PC on its virtual clock: a port access first adds bus time, then runs whatever has
 * fallen due, and only then touches the device. Due work is scheduled actions, timer interrupts
 * and pacing, and the earliest of them is kept as one time so that the usual access needs a single
 * comparison. Code that moves one of these times must call schedule_next_event, or the event runs
 * late. The cable status is cached up to the time the cable names, so a change to the line has to
 * clear that time.
 */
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
// What no card answers on the PC bus: the data lines float high.
constexpr std::uint8_t kFloatingBus = 0xFF;
// Control register as the BIOS leaves it: init released, select in.
constexpr std::uint8_t kLptControlAtBoot = 0x0C;
using namespace platform;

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
    for (auto base : kLptBases) {
        ports_[base + 2] = kLptControlAtBoot;
        for (int reg = 0; reg < 3; ++reg) answers_[base + reg] = true;
    }
    // Registers of the system board that keep what is written; the timer,
    // the interrupt controller and the modem-status registers are modelled.
    for (auto p : {port::kSystemControl, port::kNmiMask, port::kPort72, port::kCom1ModemControl,
                   port::kCom2ModemControl})
        answers_[p] = true;
    ports_[port::kPicMask] = tick_.pic().imr();
    schedule_next_event();
}

namespace {
// Converts counts to fine time. Values whose shift would overflow become kNever, so an event that
// is switched off stays at the end of time instead of wrapping to an early one.
std::uint64_t fine(std::uint64_t counts) {
    return counts >= (kNever >> VirtualPc::kFineBits) ? kNever : counts << VirtualPc::kFineBits;
}
}  // namespace

void VirtualPc::schedule_next_event() {
    const std::uint64_t action = actions_.empty() ? kNever : actions_.begin()->first;
    next_event_ = fine(std::min({tick_.next_irq0(), pace_next_, action}));
}

// An action whose time has already passed is not run here but at the next step of the clock.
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
        // The action is taken off the list before it runs, so it may schedule others; one that is
        // already due runs in this same loop.
        auto action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action();
        status_valid_until_ = 0;  // the action may have changed what the line shows
    }
    service_interrupts();
    if (paced_ && counts() >= pace_next_) pace();
    // Comes last because the steps above move the next tick and pacing times. With the old value
    // left in place, every later access would run the events again.
    schedule_next_event();
}

void VirtualPc::enable_interrupts() {
    tick_.set_interrupts(true);
    // Setting the flag delivers nothing by itself, so requests that waited while interrupts were
    // off are taken here.
    service_interrupts();
}

std::uint32_t VirtualPc::bios_ticks() {
    // Asking for the tick count costs bus time too; otherwise a loop that waits for the count to
    // change would never see time pass.
    tick_bus();
    return tick_.bios_ticks();
}

void VirtualPc::idle_until(std::uint64_t target_counts) {
    const std::uint64_t target = fine(target_counts);
    // An action or hook may itself use ports and move the clock, so max keeps time from going back
    // when next_event_ is already behind.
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
    // Both start points are taken together, since pace() compares the time elapsed since each of
    // them.
    pace_virtual_start_ = counts();
    pace_wall_start_ = wall_->now();
    schedule_next_event();
}

void VirtualPc::pace() {
    using namespace std::chrono;
    // Seconds and remainder are converted apart: the remainder times 10^9 stays near 1.2e15, while
    // the full count times 10^9 would overflow 64 bits after about four hours.
    const std::uint64_t c = counts() - pace_virtual_start_;
    const auto virtual_elapsed =
        seconds(c / platform::kTimerHz) +
        nanoseconds((c % platform::kTimerHz) * 1'000'000'000ull / platform::kTimerHz);
    const nanoseconds now = wall_->now();
    const nanoseconds wall_elapsed = now - pace_wall_start_;
    // Being ahead by up to 1 ms is let pass. If virtual time stands at 2 s and the wall at 5 s,
    // the branch below moves the wall start on by 3 s, so both read 2 s again.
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
    // The data register may have been written before the cable was there, so the new cable is told
    // its present value.
    cable_->data_written(ports_[data_port], counts());
}

void VirtualPc::remove_cable() {
    cable_.reset();
    cable_port_ = 0;
    status_port_ = 0;
    // With status_port_ at 0 a read of port 0 matches it in in8(); the zero time keeps that read
    // from getting the old cached status.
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
            return tick_.pic().read_command();
        case kPicMask:
            return tick_.pic().read_mask();
        default:
            break;
    }
    // Tested before the plain parallel ports below, which would otherwise answer for the cable's
    // port as if nothing were attached.
    if (port == status_port_ && cable_) {
        std::uint64_t until = 0;
        status_cache_ = cable_->status(now, until);
        // Until this time in8() answers from the cache without asking the cable again.
        status_valid_until_ = fine(until);
        return status_cache_;
    }
    for (int i = 0; i < 2; ++i) {
        if (port == kModemStatus[i]) {
            const std::uint8_t v = static_cast<std::uint8_t>(
                (cts_[i] ? modem::kCts : 0) | (delta_cts_[i] ? modem::kDeltaCts : 0));
            // Reading clears the change bit, so each change is reported once.
            delta_cts_[i] = false;
            return v;
        }
    }
    for (auto base : kLptBases)
        if (port == base + 1) return lpt_status::kNothingAttached;
    return answers_[port] ? ports_[port] : kFloatingBus;
}

void VirtualPc::out8(std::uint16_t port, std::uint8_t value) {
    using namespace platform::port;
    // Events due by now run before the write takes effect, so they still see the old register
    // values.
    tick_bus();
    const std::uint64_t now = counts();
    if (trace_on_) trace_.push_back({now, port, value});
    const std::uint8_t old = ports_[port];
    ports_[port] = value;
    switch (port) {
        case kTimer0:
            pit_.write_counter(0, value, now);
            // The new count moves the next IRQ0 edge, which may now come before the event time
            // worked out earlier.
            tick_.timer0_changed(now);
            schedule_next_event();
            return;
        case kTimer2:
            pit_.write_counter(2, value, now);
            return;
        case kTimerControl:
            pit_.write_control(value, now);
            if ((value & pit::kChannelMask) == pit::kChannel0) {
                tick_.timer0_changed(now);
                schedule_next_event();
            }
            return;
        case kSystemControl:
            // The old value goes back first because write_system_control compares it with the new
            // one to find the speaker switching.
            ports_[port] = old;
            write_system_control(value);
            return;
        case kPicCommand:
            tick_.pic().write_command(value);
            // A command may let a waiting request through, so delivery is tried at once; the same
            // holds for a new mask.
            service_interrupts();
            return;
        case kPicMask:
            tick_.pic().write_mask(value);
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
    constexpr std::uint8_t kBeep = system_control::kTimer2Gate | system_control::kSpeaker;
    pit_.set_gate2((v & system_control::kTimer2Gate) != 0, counts());
    // The speaker sounds only with both bits set. Writing the same value again is no new beep, and
    // clearing either bit ends it.
    const bool was_on = (old & kBeep) == kBeep;
    const bool on = (v & kBeep) == kBeep;
    if (on && !was_on) {
        ++beeps_;
        if (speaker_hook_)
            speaker_hook_(true, platform::kTimerHz / std::max<std::uint32_t>(1, pit_.reload(2)));
    } else if (was_on && !on && speaker_hook_) {
        speaker_hook_(false, 0);
    }
}

void VirtualPc::set_remote_button(int com, bool pressed) {
    // Any number other than 2 means COM1.
    const int i = com == 2 ? 1 : 0;
    button_[i] = pressed;
    update_cts(i);
}

void VirtualPc::update_cts(int i) {
    const bool dtr = (ports_[kModemControl[i]] & modem::kDtr) != 0;
    const bool cts = button_[i] && dtr;
    // The change bit is set here and cleared only by a status read, so a press and release between
    // two reads shows CTS off with the change still marked.
    if (cts != cts_[i]) delta_cts_[i] = true;
    cts_[i] = cts;
}

}  // namespace korvex::sim
