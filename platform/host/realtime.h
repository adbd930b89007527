// Timing sections on the host: where the PC holds interrupts off, the process
// runs with real-time priority (SCHED_FIFO) on the one CPU it is on, and its
// memory is locked, so that nothing else delays a bit cell. Whether the system
// permits it is found out once at start.
#pragma once

#include <sched.h>

#include <string>

namespace korvex::host {

class RealtimeSections {
  public:
    // `wanted` false: sections run at normal priority and nothing is asked.
    explicit RealtimeSections(bool wanted);
    ~RealtimeSections() { leave(); }
    RealtimeSections(const RealtimeSections&) = delete;
    RealtimeSections& operator=(const RealtimeSections&) = delete;

    void enter();
    void leave();
    bool inside() const { return inside_; }

    bool fifo_permitted() const { return fifo_permitted_; }
    bool memory_locked() const { return memory_locked_; }
    // One line for the user when real-time scheduling is not permitted; empty
    // when it is (or was not wanted).
    const std::string& note() const { return note_; }

  private:
    bool wanted_;
    bool fifo_permitted_ = false;
    bool memory_locked_ = false;
    bool inside_ = false;
    bool fifo_now_ = false;
    bool pinned_ = false;
    cpu_set_t saved_cpus_{};
    std::string note_;
};

}  // namespace korvex::host
