#include "platform/host/host_machine.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace korvex::host {
namespace {

using namespace platform::port;

constexpr std::uint16_t kLptBases[3] = {kLpt1, kLpt2, kLpt3};
constexpr std::uint32_t kTicksPerDay = 0x1800B0;
// After a long stop (a suspended process) the clock is not caught up tick by tick.
constexpr std::uint64_t kMaxCatchUpTicks = 18ull * 60;

std::uint64_t monotonic_ns() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000ull +
           static_cast<std::uint64_t>(ts.tv_nsec);
}

std::uint32_t ticks_since_midnight() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    std::uint64_t seconds = static_cast<std::uint64_t>(tm.tm_hour) * 3600 +
                            static_cast<std::uint64_t>(tm.tm_min) * 60 +
                            static_cast<std::uint64_t>(tm.tm_sec);
    return static_cast<std::uint32_t>(seconds * kTicksPerDay / 86400);
}

}  // namespace

HostMachine::HostMachine(HostOptions options) : options_(std::move(options)) {
    clock_start_ns_ = monotonic_ns();
    ticks_ = ticks_since_midnight();
    next_irq0_ = pit_.next_irq0(1);
    if (options_.parports.empty()) {
        struct stat sb {};
        if (::stat("/dev/parport0", &sb) == 0) options_.parports[kLpt2] = "/dev/parport0";
    }
    for (const auto& [base, dev] : options_.parports) {
        int i = 0;
        while (i < 3 && kLptBases[i] != base) ++i;
        if (i == 3) continue;
        int fd = ::open(dev.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            problems_.push_back(dev + ": " + std::strerror(errno));
            continue;
        }
        ::ioctl(fd, PPEXCL);  // best effort: no other driver shares the port
        if (::ioctl(fd, PPCLAIM) != 0) {
            problems_.push_back(dev + ": cannot claim the port: " + std::strerror(errno));
            ::close(fd);
            continue;
        }
        parports_[i].fd = fd;
    }
    for (const auto& [com, dev] : options_.serials) {
        if (com < 1 || com > 2) continue;
        int fd = ::open(dev.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            problems_.push_back(dev + ": " + std::strerror(errno));
            continue;
        }
        serials_[com - 1].fd = fd;
    }
}

HostMachine::~HostMachine() {
    leave_timing_section();
    for (auto& p : parports_)
        if (p.fd >= 0) {
            ::ioctl(p.fd, PPRELEASE);
            ::close(p.fd);
        }
    for (auto& s : serials_)
        if (s.fd >= 0) ::close(s.fd);
}

std::uint64_t HostMachine::clock_counts() const {
    std::uint64_t ns = monotonic_ns() - clock_start_ns_;
    // counts = ns * 1193182 / 1e9 without overflow for centuries.
    return (ns / 1'000'000'000ull) * platform::kTimerHz +
           (ns % 1'000'000'000ull) * platform::kTimerHz / 1'000'000'000ull;
}

std::uint64_t HostMachine::now_counts() {
    service();
    return clock_counts();
}

void HostMachine::service() {
    if (in_hook_) return;
    std::uint64_t now = clock_counts();
    if (next_irq0_ + kMaxCatchUpTicks * 65536 < now) next_irq0_ = pit_.next_irq0(now);
    for (;;) {
        if (interrupts_ && (irr_ & 1) && !(imr_ & 1) && !(isr_ & 1)) {
            deliver_tick();
            continue;
        }
        if (next_irq0_ > now) break;
        irr_ |= 1;  // one request bit: ticks while it is set are lost, as on the PC
        next_irq0_ = pit_.next_irq0(next_irq0_ + 1);
    }
}

void HostMachine::deliver_tick() {
    irr_ &= ~1;
    isr_ |= 1;
    bool saved = interrupts_;
    interrupts_ = false;
    if (++ticks_ >= kTicksPerDay) ticks_ = 0;
    in_hook_ = true;
    if (hook_) hook_();
    in_hook_ = false;
    isr_ &= ~1;
    interrupts_ = saved;
}

void HostMachine::disable_interrupts() {
    interrupts_ = false;
    enter_timing_section();
}

void HostMachine::enable_interrupts() {
    leave_timing_section();
    interrupts_ = true;
    service();
}

void HostMachine::enter_timing_section() {
    if (!options_.realtime) return;
    if (!memory_locked_) memory_locked_ = ::mlockall(MCL_CURRENT | MCL_FUTURE) == 0;
    if (realtime_) return;
    sched_param sp{};
    sp.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
    realtime_ = ::sched_setscheduler(0, SCHED_FIFO, &sp) == 0;
}

void HostMachine::leave_timing_section() {
    if (!realtime_) return;
    sched_param sp{};
    ::sched_setscheduler(0, SCHED_OTHER, &sp);
    realtime_ = false;
}

std::uint32_t HostMachine::bios_ticks() {
    service();
    return ticks_;
}

void HostMachine::set_bios_ticks(std::uint32_t ticks) {
    ticks_ = ticks % kTicksPerDay;
}

void HostMachine::idle_until(std::uint64_t counts) {
    for (;;) {
        service();
        std::uint64_t now = clock_counts();
        if (now >= counts) return;
        // Sleep to the target or the next tick, whichever comes first.
        std::uint64_t until = std::min(counts, next_irq0_);
        std::uint64_t wait_counts = until > now ? until - now : 1;
        std::uint64_t ns = wait_counts * 1'000'000'000ull / platform::kTimerHz;
        timespec ts{static_cast<time_t>(ns / 1'000'000'000ull),
                    static_cast<long>(ns % 1'000'000'000ull)};
        ::nanosleep(&ts, nullptr);
    }
}

HostMachine::Parport* HostMachine::parport_at(std::uint16_t port, int& reg) {
    for (int i = 0; i < 3; ++i) {
        if (port >= kLptBases[i] && port <= kLptBases[i] + 2) {
            reg = port - kLptBases[i];
            return &parports_[i];
        }
    }
    return nullptr;
}

std::uint8_t HostMachine::parport_in(Parport& p, int reg) {
    if (p.fd < 0) return 0xFF;  // no port at this address
    unsigned char v = 0xFF;
    switch (reg) {
        case 0:
            ::ioctl(p.fd, PPRDATA, &v);
            return v;
        case 1:
            ::ioctl(p.fd, PPRSTATUS, &v);
            return v;
        default:
            ::ioctl(p.fd, PPRCONTROL, &v);
            // ppdev keeps the four output lines; direction and IRQ enable are ours.
            return static_cast<std::uint8_t>((v & 0x0F) | (p.control & 0x30) | 0xC0);
    }
}

void HostMachine::parport_out(Parport& p, int reg, std::uint8_t value) {
    if (p.fd < 0) return;
    unsigned char v = value;
    if (reg == 0) {
        p.data = value;
        ::ioctl(p.fd, PPWDATA, &v);
    } else if (reg == 2) {
        p.control = value;
        bool reverse = (value & 0x20) != 0;
        if (reverse != p.reverse) {
            int dir = reverse ? 1 : 0;
            ::ioctl(p.fd, PPDATADIR, &dir);
            p.reverse = reverse;
        }
        unsigned char lines = value & 0x0F;
        ::ioctl(p.fd, PPWCONTROL, &lines);
    }
}

std::uint8_t HostMachine::modem_status(Serial& s) {
    if (s.fd < 0) return 0x00;  // no lines: never a button press
    int bits = 0;
    if (::ioctl(s.fd, TIOCMGET, &bits) != 0) return 0x00;
    std::uint8_t now = static_cast<std::uint8_t>(
        ((bits & TIOCM_CTS) ? 0x10 : 0) | ((bits & TIOCM_DSR) ? 0x20 : 0) |
        ((bits & TIOCM_RNG) ? 0x40 : 0) | ((bits & TIOCM_CAR) ? 0x80 : 0));
    // Delta bits: CTS, DSR and DCD changed since the last read; RI went off.
    std::uint8_t changed = now ^ s.last_status;
    std::uint8_t delta = static_cast<std::uint8_t>(
        ((changed & 0x10) ? 0x01 : 0) | ((changed & 0x20) ? 0x02 : 0) |
        ((s.last_status & 0x40) && !(now & 0x40) ? 0x04 : 0) | ((changed & 0x80) ? 0x08 : 0));
    s.last_status = now;
    return static_cast<std::uint8_t>(now | delta);
}

void HostMachine::modem_control(Serial& s, std::uint8_t value) {
    if (s.fd < 0) return;
    int bits = 0;
    if (::ioctl(s.fd, TIOCMGET, &bits) != 0) return;
    bits = (bits & ~(TIOCM_DTR | TIOCM_RTS)) | ((value & 0x01) ? TIOCM_DTR : 0) |
           ((value & 0x02) ? TIOCM_RTS : 0);
    ::ioctl(s.fd, TIOCMSET, &bits);
}

void HostMachine::write_pic_command(std::uint8_t v) {
    if ((v & 0x18) == 0x08) {  // OCW3
        if (v & 0x04) poll_next_ = true;
        if (v & 0x02) read_isr_ = (v & 0x01) != 0;
        return;
    }
    if ((v & 0x18) == 0x00 && (v & 0xE0) != 0) isr_ = 0;  // an end-of-interrupt
}

std::uint8_t HostMachine::in8(std::uint16_t port) {
    service();
    int reg = 0;
    if (Parport* p = parport_at(port, reg)) return parport_in(*p, reg);
    std::uint64_t now = clock_counts();
    switch (port) {
        case kTimer0:
        case kTimer0 + 1:
        case kTimer2:
            return pit_.read_counter(port - kTimer0, now);
        case kPicCommand:
            if (poll_next_) {
                poll_next_ = false;
                if (irr_ & 1) {
                    irr_ &= ~1;
                    isr_ |= 1;
                    return 0x80;  // interrupt present, level 0
                }
                return 0x00;
            }
            return read_isr_ ? isr_ : irr_;
        case kPicMask:
            return imr_;
        case kCom1ModemStatus:
            return modem_status(serials_[0]);
        case kCom2ModemStatus:
            return modem_status(serials_[1]);
        default:
            return ports_[port];
    }
}

void HostMachine::out8(std::uint16_t port, std::uint8_t value) {
    service();
    int reg = 0;
    if (Parport* p = parport_at(port, reg)) {
        parport_out(*p, reg, value);
        return;
    }
    std::uint64_t now = clock_counts();
    switch (port) {
        case kTimer0:
        case kTimer0 + 1:
        case kTimer2:
            pit_.write_counter(port - kTimer0, value, now);
            if (port == kTimer0) next_irq0_ = pit_.next_irq0(now + 1);
            return;
        case kTimerControl:
            pit_.write_control(value, now);
            if ((value >> 6) == 0) next_irq0_ = pit_.next_irq0(now + 1);
            return;
        case kSystemControl:
            pit_.set_gate2((value & 0x01) != 0, now);
            ports_[port] = value;
            return;
        case kPicCommand:
            write_pic_command(value);
            return;
        case kPicMask:
            imr_ = value;
            return;
        case kCom1ModemControl:
            modem_control(serials_[0], value);
            break;
        case kCom2ModemControl:
            modem_control(serials_[1], value);
            break;
        default:
            break;
    }
    ports_[port] = value;
}

}  // namespace korvex::host
