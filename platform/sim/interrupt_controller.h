// The 8259 interrupt controller of the PC (ports 20h and 21h) in fully nested
// mode with fixed priorities (IRQ0 highest), as the BIOS sets it up: the
// request, in-service and mask registers, OCW2 end-of-interrupt and OCW3
// register reads and poll. Initialisation words (ICW1 and after) are not
// modelled: the BIOS set-up is kept.
#pragma once

#include <cstdint>

namespace korvex::sim {

class InterruptController {
  public:
    // Port 20h: the request register, the in-service register (after OCW3
    // read-ISR) or, once after an OCW3 poll, the poll word.
    std::uint8_t read_command();
    void write_command(std::uint8_t value);
    // Port 21h.
    std::uint8_t read_mask() const { return imr_; }
    void write_mask(std::uint8_t value) { imr_ = value; }

    // An edge on line IRn sets its request bit; while it is set, further edges
    // are lost.
    void raise(int line) { irr_ |= static_cast<std::uint8_t>(1u << line); }

    // The line the CPU would take now with interrupts enabled: the highest
    // unmasked request above everything in service; -1 when none.
    int deliverable() const;
    // The CPU's interrupt acknowledge: the request becomes in service.
    void acknowledge(int line);
    // The BIOS handler's non-specific end of interrupt.
    void end_of_interrupt() { clear_highest_in_service(); }

    std::uint8_t irr() const { return irr_; }
    std::uint8_t isr() const { return isr_; }
    std::uint8_t imr() const { return imr_; }

  private:
    void clear_highest_in_service();

    std::uint8_t irr_ = 0;
    std::uint8_t isr_ = 0;
    std::uint8_t imr_ = 0xB8;  // as the BIOS leaves it: timer, keyboard, cascade, COMs open
    bool read_isr_ = false;    // OCW3 RR/RIS: the register port 20h reads
    bool poll_next_ = false;   // OCW3 P: the next read is the poll word
};

}  // namespace korvex::sim
