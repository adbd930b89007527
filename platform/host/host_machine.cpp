/*
 * Answers the program's port, timer and interrupt calls on a Linux host. Port accesses are routed
 * by address to a parallel port device, a tty's modem lines, or the timer and interrupt controller
 * models. Time is counted from construction, and port, clock and idle calls run service() first so
 * that due ticks are handled before they act. Changes to the interrupt flag or the mask also go
 * through update_section().
 */
#include "platform/host/host_machine.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/pc_bits.h"

namespace korvex::host {
namespace {

using namespace platform;
using namespace platform::port;

// The index into these tables is also the index into lpts_, so all three must keep the same order.
constexpr std::uint16_t kLptBases[3] = {kLpt1, kLpt2, kLpt3};
constexpr const char* kLptNames[3] = {"LPT1 (3BCh)", "LPT2 (378h)", "LPT3 (278h)"};
// After a long stop (a suspended process) the clock is not caught up tick by tick.
constexpr std::uint64_t kMaxCatchUpCounts = 18ull * 60 * 65536;
// What no card answers on the PC bus: the data lines float high.
constexpr std::uint8_t kFloatingBus = 0xFF;

std::uint32_t ticks_since_midnight() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    const std::uint64_t seconds = static_cast<std::uint64_t>(tm.tm_hour) * 3600 +
                                  static_cast<std::uint64_t>(tm.tm_min) * 60 +
                                  static_cast<std::uint64_t>(tm.tm_sec);
    // The product is formed in 64 bits before dividing; noon, 43200 seconds, gives half of
    // kTicksPerDay.
    return static_cast<std::uint32_t>(seconds * sim::TimerTick::kTicksPerDay / 86400);
}

// Registers of the system board that keep what is written.
bool is_latch(std::uint16_t p) {
    return p == kSystemControl || p == kNmiMask || p == kPort72;
}

}  // namespace

HostMachine::HostMachine(HostOptions options)
    : options_(std::move(options)),
      clock_(options_.clock ? *options_.clock : system_clock()),
      realtime_(options_.realtime) {
    clock_start_ns_ = clock_.now_ns();
    tick_.set_bios_ticks(options_.start_ticks >= 0
                             ? static_cast<std::uint32_t>(options_.start_ticks)
                             : ticks_since_midnight());
    for (int i = 0; i < 3; ++i)
        lpts_[i].device = parport_device_for(kLptBases[i], options_.parports,
                                             options_.parport_sys_root, options_.dev_root);
    for (const auto& [com, dev] : options_.serials) {
        if (com < 1 || com > 2) continue;
        // O_NONBLOCK keeps the open from waiting for carrier. On failure the fd stays -1, and the
        // port then reads as having no lines up.
        const int fd = ::open(dev.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            problems_.push_back(dev + ": " + std::strerror(errno));
            continue;
        }
        serials_[com - 1].fd = fd;
    }
}

HostMachine::~HostMachine() {
    realtime_.leave();
    for (auto& l : lpts_) l.port.release();
    for (auto& s : serials_)
        if (s.fd >= 0) ::close(s.fd);
}

std::uint64_t HostMachine::clock_counts() const {
    return counts_of_ns(clock_.now_ns() - clock_start_ns_);
}

std::uint64_t HostMachine::now_counts() {
    service();
    return clock_counts();
}

void HostMachine::service() {
    const std::uint64_t now = clock_counts();
    // The limit is 18 * 60 = 1080 ticks of 65536 counts; a shorter lag is left to run_until().
    if (tick_.next_irq0() + kMaxCatchUpCounts < now) tick_.skip_missed(now);
    tick_.run_until(now);
}

void HostMachine::update_section() {
    // Other activity is held off while interrupts are off, and while every
    // line but the timer is masked (the receivers that keep the pattern tick).
    const std::uint8_t others = static_cast<std::uint8_t>(~pic::kIrq0);
    // The timer's own mask bit is left out of the test, so the section holds whether or not the
    // timer is masked too.
    const bool holding_off = !tick_.interrupts_enabled() || (tick_.pic().imr() & others) == others;
    if (holding_off)
        realtime_.enter();
    else
        realtime_.leave();
}

void HostMachine::disable_interrupts() {
    tick_.set_interrupts(false);
    update_section();
}

void HostMachine::enable_interrupts() {
    tick_.set_interrupts(true);
    update_section();
    // A tick that came due while interrupts were off can be delivered here instead of at the next
    // machine call.
    service();
}

std::uint32_t HostMachine::bios_ticks() {
    service();
    return tick_.bios_ticks();
}

void HostMachine::idle_until(std::uint64_t counts) {
    for (;;) {
        service();
        const std::uint64_t now = clock_counts();
        if (now >= counts) return;
        // Sleep to the target or the next tick, whichever comes first.
        const std::uint64_t until = std::min(counts, tick_.next_irq0());
        // With now at 1000, the target at 5000 and the next tick at 3000, this sleeps 2000 counts
        // and goes round again. When the next tick is not after now, one count is slept so that
        // the loop does not spin.
        clock_.sleep_ns(ns_of_counts(until > now ? until - now : 1));
    }
}

bool HostMachine::ensure_claimed(int i) {
    Lpt& l = lpts_[i];
    if (l.port.claimed()) return true;
    if (l.tried) return false;
    // Marked before claiming, so a failed port is reported once and not tried again on each later
    // access.
    l.tried = true;
    if (l.device.empty()) {
        problems_.push_back(std::string(kLptNames[i]) +
                            ": no parallel port device (give one with --parport LPT" +
                            std::to_string(i + 1) + "=/dev/parportN)");
        return false;
    }
    if (!l.port.claim(l.device)) {
        problems_.push_back(std::string(kLptNames[i]) + ": " + l.port.error());
        return false;
    }
    return true;
}

bool HostMachine::claim_parport(std::uint16_t base) {
    for (int i = 0; i < 3; ++i)
        if (kLptBases[i] == base) return ensure_claimed(i);
    return false;
}

const ParportDevice* HostMachine::parport(std::uint16_t base) const {
    for (int i = 0; i < 3; ++i)
        if (kLptBases[i] == base) return &lpts_[i].port;
    return nullptr;
}

HostMachine::Lpt* HostMachine::lpt_at(std::uint16_t port, int& reg) {
    for (int i = 0; i < 3; ++i) {
        // A port covers three registers from its base: 379h is register 1 of LPT2. reg is set even
        // when the claim fails and null is returned.
        if (port >= kLptBases[i] && port <= kLptBases[i] + 2) {
            reg = port - kLptBases[i];
            return ensure_claimed(i) ? &lpts_[i] : nullptr;
        }
    }
    return nullptr;
}

std::uint8_t HostMachine::modem_status(Serial& s) {
    if (s.fd < 0) return 0x00;  // no lines: never a button press
    int bits = 0;
    if (::ioctl(s.fd, TIOCMGET, &bits) != 0) return 0x00;
    const std::uint8_t now = static_cast<std::uint8_t>(
        ((bits & TIOCM_CTS) ? modem::kCts : 0) | ((bits & TIOCM_DSR) ? modem::kDsr : 0) |
        ((bits & TIOCM_RNG) ? modem::kRing : 0) | ((bits & TIOCM_CAR) ? modem::kDcd : 0));
    // Changes are measured from the previous read, so each is reported once: if CTS has risen,
    // this read gives kCts and kDeltaCts, and the next gives kCts alone. For ring only the drop
    // counts. last_status starts at zero, so a CTS line already up shows as changed on the first
    // read.
    const std::uint8_t changed = now ^ s.last_status;
    const std::uint8_t delta = static_cast<std::uint8_t>(
        ((changed & modem::kCts) ? modem::kDeltaCts : 0) |
        ((changed & modem::kDsr) ? modem::kDeltaDsr : 0) |
        ((s.last_status & modem::kRing) && !(now & modem::kRing) ? modem::kRingEnded : 0) |
        ((changed & modem::kDcd) ? modem::kDeltaDcd : 0));
    s.last_status = now;
    return static_cast<std::uint8_t>(now | delta);
}

void HostMachine::modem_control(Serial& s, std::uint8_t value) {
    if (s.fd < 0) return;
    int bits = 0;
    if (::ioctl(s.fd, TIOCMGET, &bits) != 0) return;
    // Only DTR and RTS are replaced; the other bits read from the driver are written back as they
    // were.
    bits = (bits & ~(TIOCM_DTR | TIOCM_RTS)) | ((value & modem::kDtr) ? TIOCM_DTR : 0) |
           ((value & modem::kRts) ? TIOCM_RTS : 0);
    ::ioctl(s.fd, TIOCMSET, &bits);
}

std::uint8_t HostMachine::in8(std::uint16_t port) {
    service();
    int reg = 0;
    // The range is tested here as well as in lpt_at(), so a port that cannot be claimed reads as a
    // floating bus and does not go on to the switch.
    for (auto base : kLptBases)
        if (port >= base && port <= base + 2) {
            Lpt* l = lpt_at(port, reg);
            return l ? l->port.read(reg) : kFloatingBus;  // no port at this address
        }
    const std::uint64_t now = clock_counts();
    switch (port) {
        case kTimer0:
        case kTimer0 + 1:
        case kTimer2:
            return pit_.read_counter(port - kTimer0, now);
        case kPicCommand:
            return tick_.pic().read_command();
        case kPicMask:
            return tick_.pic().read_mask();
        case kCom1ModemStatus:
            return modem_status(serials_[0]);
        case kCom2ModemStatus:
            return modem_status(serials_[1]);
        case kCom1ModemControl:
        case kCom2ModemControl:
            return ports_[port];
        default:
            return is_latch(port) ? ports_[port] : kFloatingBus;
    }
}

void HostMachine::out8(std::uint16_t port, std::uint8_t value) {
    service();
    int reg = 0;
    for (auto base : kLptBases)
        if (port >= base && port <= base + 2) {
            if (Lpt* l = lpt_at(port, reg)) l->port.write(reg, value);
            return;
        }
    const std::uint64_t now = clock_counts();
    // Stored for every port outside the parallel ranges, but in8() gives back only the latches and
    // the modem control registers.
    ports_[port] = value;
    switch (port) {
        case kTimer0:
        case kTimer0 + 1:
        case kTimer2:
            pit_.write_counter(port - kTimer0, value, now);
            // Only channel 0 drives the tick, so writes to the other counters leave its schedule
            // alone.
            if (port == kTimer0) tick_.timer0_changed(now);
            return;
        case kTimerControl:
            pit_.write_control(value, now);
            if ((value & pit::kChannelMask) == pit::kChannel0) tick_.timer0_changed(now);
            return;
        case kSystemControl:
            pit_.set_gate2((value & system_control::kTimer2Gate) != 0, now);
            return;
        case kPicCommand:
            tick_.pic().write_command(value);
            // A command may let a waiting tick through, so ticks are looked at again at once.
            service();
            return;
        case kPicMask:
            tick_.pic().write_mask(value);
            update_section();
            service();
            return;
        case kCom1ModemControl:
            modem_control(serials_[0], value);
            return;
        case kCom2ModemControl:
            modem_control(serials_[1], value);
            return;
        default:
            return;
    }
}

}  // namespace korvex::host
