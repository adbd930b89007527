#include "platform/host/realtime.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>

namespace korvex::host {
namespace {

// Above ordinary real-time helpers, below the kernel's own threads (50).
constexpr int kPriority = 40;

bool set_fifo(bool on) {
    sched_param sp{};
    sp.sched_priority = on ? kPriority : 0;
    return ::sched_setscheduler(0, on ? SCHED_FIFO : SCHED_OTHER, &sp) == 0;
}

}  // namespace

RealtimeSections::RealtimeSections(bool wanted) : wanted_(wanted) {
    if (!wanted_) return;
    fifo_permitted_ = set_fifo(true);
    const int err = errno;
    if (fifo_permitted_) set_fifo(false);
    if (!fifo_permitted_)
        note_ = std::string("real-time scheduling is not permitted (") + std::strerror(err) +
                "): frames are timed at normal priority and may fail on a busy machine; see "
                "korvex --probe-port";
}

void RealtimeSections::enter() {
    if (!wanted_ || inside_) return;
    inside_ = true;
    // Everything mapped now (the program, its capture memory, the stack in use)
    // stays in memory; later allocations are not locked, so none can fail for it.
    if (!memory_locked_) memory_locked_ = ::mlockall(MCL_CURRENT) == 0;
    if (!fifo_permitted_) return;
    const int cpu = ::sched_getcpu();
    if (cpu >= 0 && ::sched_getaffinity(0, sizeof saved_cpus_, &saved_cpus_) == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
    }
    fifo_now_ = set_fifo(true);
}

void RealtimeSections::leave() {
    if (!inside_) return;
    inside_ = false;
    if (fifo_now_) set_fifo(false);
    fifo_now_ = false;
    if (pinned_) ::sched_setaffinity(0, sizeof saved_cpus_, &saved_cpus_);
    pinned_ = false;
}

}  // namespace korvex::host
