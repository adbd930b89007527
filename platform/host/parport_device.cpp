/*
 * Drives a PC parallel port through ppdev and finds which device belongs to a port address.
 * claim() opens and claims the device, notes its descriptor in a table and installs the signal
 * handlers; read() and write() then turn register accesses into ioctls, with control_ and reverse_
 * remembering what the last control write asked for. release() and the signal handler both end in
 * rest_and_release(), and the atomic table lets the handler reach a claimed port without touching
 * an object.
 */
#include "platform/host/parport_device.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/machine.h"
#include "platform/pc_bits.h"

namespace korvex::host {
namespace {

namespace fs = std::filesystem;

// Claimed ports for the signal handler: it may only make system calls.
constexpr int kSlots = 8;
std::atomic<int> g_claimed[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// g_previous[i] keeps the action kEndSignals[i] had before, so both arrays are indexed alike.
struct sigaction g_previous[sizeof kEndSignals / sizeof kEndSignals[0]];
std::atomic<bool> g_handlers{false};

// Control register bits the port drives itself: direction (bit 5) and the
// interrupt enable (bit 4) are ppdev's business, bits 6-7 read 1.
constexpr std::uint8_t kControlLines = 0x0F;
constexpr std::uint8_t kControlDirection = 0x20;
constexpr std::uint8_t kControlKept = 0x30;
constexpr std::uint8_t kControlReadsSet = 0xC0;

// The two writes come before PPRELEASE because ppdev refuses register access on a port that is not
// claimed.
void rest_and_release(int fd) {
    unsigned char data = 0x00;
    unsigned char control = platform::lpt_control::kIdle;
    ::ioctl(fd, PPWDATA, &data);
    ::ioctl(fd, PPWCONTROL, &control);
    ::ioctl(fd, PPRELEASE);
}

// The signal stays blocked while its handler runs, so the raise() at the end is held until the
// return and then meets the restored action.
void on_end_signal(int sig) {
    for (auto& slot : g_claimed) {
        // Taking the descriptor out with exchange() means that another end signal arriving during
        // the loop finds -1 and does not release the port twice.
        const int fd = slot.exchange(-1);
        if (fd >= 0) rest_and_release(fd);
    }
    // Then whatever was there before (the terminal's own restore), or the default.
    for (std::size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i)
        if (kEndSignals[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
    ::raise(sig);
}

// Installed at the first claim, after the terminal has set its handlers up,
// so that both run.
void install_handlers() {
    // Only the first claim gets past this: a second pass would save on_end_signal itself as the
    // previous action, and raise() would keep coming back to it.
    if (g_handlers.exchange(true)) return;
    for (std::size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i) {
        struct sigaction sa {};
        sa.sa_handler = on_end_signal;
        sigemptyset(&sa.sa_mask);
        ::sigaction(kEndSignals[i], &sa, &g_previous[i]);
    }
}

std::string reason(const std::string& path, int err) {
    switch (err) {
        case ENOENT:
            return path + ": no such device (is the ppdev module loaded? modprobe ppdev)";
        case EACCES:
        case EPERM:
            return path + ": no permission (the user must be in the device's group, often lp)";
        case EBUSY:
            return path + ": in use by another program or driver (the printer driver lp?)";
        case ENOTTY:
        case EINVAL:
            return path + ": not a parallel port device";
        default:
            return path + ": " + std::strerror(err);
    }
}

}  // namespace

bool ParportDevice::claim(const std::string& path) {
    release();
    path_ = path;
    error_.clear();
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        error_ = reason(path, errno);
        return false;
    }
    // Exclusive: no other driver may share the port while the cable is driven.
    if (::ioctl(fd, PPEXCL) != 0 || ::ioctl(fd, PPCLAIM) != 0) {
        // errno is turned into text before close(), which may overwrite it.
        error_ = reason(path, errno);
        ::close(fd);
        return false;
    }
    for (int i = 0; i < kSlots; ++i) {
        int expected = -1;
        if (g_claimed[i].compare_exchange_strong(expected, fd)) {
            slot_ = i;
            break;
        }
    }
    install_handlers();
    fd_ = fd;
    // The data lines are taken to start as outputs, so the first control write with bit 5 set is
    // what sends PPDATADIR.
    control_ = 0;
    reverse_ = false;
    return true;
}

void ParportDevice::release() {
    if (fd_ < 0) return;
    // The slot is emptied before the descriptor is closed, so the handler cannot send ioctls to a
    // number the system has since given to another file.
    if (slot_ >= 0) g_claimed[slot_].store(-1);
    slot_ = -1;
    rest_and_release(fd_);
    ::close(fd_);
    fd_ = -1;
}

std::uint8_t ParportDevice::read(int reg) {
    if (fd_ < 0) return 0xFF;
    unsigned char v = 0xFF;
    switch (reg) {
        case 0:
            ::ioctl(fd_, PPRDATA, &v);
            return v;
        case 1:
            ::ioctl(fd_, PPRSTATUS, &v);
            return v;
        default:
            ::ioctl(fd_, PPRCONTROL, &v);
            // Merges the four live lines with bits 4-5 of the last control write: after writing
            // 2Ch, with the lines reading Ch, the result is 0Ch | 20h | C0h = ECh.
            return static_cast<std::uint8_t>((v & kControlLines) | (control_ & kControlKept) |
                                             kControlReadsSet);
    }
}

void ParportDevice::write(int reg, std::uint8_t value) {
    if (fd_ < 0) return;
    unsigned char v = value;
    if (reg == 0) {
        ::ioctl(fd_, PPWDATA, &v);
    } else if (reg == 2) {
        // The whole byte is kept for read(), while the port gets bits 0-3 and, when bit 5 changed,
        // a direction ioctl first. Writes to register 1 fall through, status being read-only.
        control_ = value;
        const bool reverse = (value & kControlDirection) != 0;
        if (reverse != reverse_) {
            int dir = reverse ? 1 : 0;
            ::ioctl(fd_, PPDATADIR, &dir);
            reverse_ = reverse;
        }
        unsigned char lines = value & kControlLines;
        ::ioctl(fd_, PPWCONTROL, &lines);
    }
}

std::string parport_device_for(std::uint16_t base,
                               const std::map<std::uint16_t, std::string>& given,
                               const std::string& sys_root, const std::string& dev_root) {
    if (auto it = given.find(base); it != given.end()) return it->second;
    // With an error_code a missing sys_root does not throw: the loop is skipped and the fallback
    // below gets its turn.
    std::error_code ec;
    for (auto it = fs::directory_iterator(sys_root, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("parport", 0) != 0) continue;
        std::ifstream in(it->path() / "base-addr");
        unsigned long addr = 0;
        // The address is parsed as decimal, so base 378h matches the text 888.
        if (in >> addr && addr == base) return dev_root + "/" + name;
    }
    if (base == platform::port::kLpt2 && fs::exists(dev_root + "/parport0", ec))
        return dev_root + "/parport0";
    return {};
}

}  // namespace korvex::host
