// The PC hardware and BIOS services below the program: I/O ports, the CPU
// interrupt flag, the BIOS tick count and the timer-tick hook (INT 1Ch).
#pragma once

#include <cstdint>
#include <functional>

namespace korvex::platform {

// Port addresses the program uses, named once.
namespace port {
inline constexpr std::uint16_t kPicCommand = 0x20;  // 8259 command / request / in-service
inline constexpr std::uint16_t kPicMask = 0x21;     // 8259 interrupt mask register
inline constexpr std::uint16_t kTimer0 = 0x40;
inline constexpr std::uint16_t kTimer2 = 0x42;
inline constexpr std::uint16_t kTimerControl = 0x43;
inline constexpr std::uint16_t kSystemControl = 0x61;  // bit 0 timer-2 gate, bit 1 speaker
inline constexpr std::uint16_t kNmiMask = 0x70;        // bit 7 set masks the NMI
inline constexpr std::uint16_t kPort72 = 0x72;
inline constexpr std::uint16_t kCgaColourSelect = 0x3D9;
inline constexpr std::uint16_t kLpt1 = 0x3BC;  // parallel ports: data, status +1, control +2
inline constexpr std::uint16_t kLpt2 = 0x378;
inline constexpr std::uint16_t kLpt3 = 0x278;
inline constexpr std::uint16_t kCom1ModemControl = 0x3FC;
inline constexpr std::uint16_t kCom1ModemStatus = 0x3FE;
inline constexpr std::uint16_t kCom2ModemControl = 0x2FC;
inline constexpr std::uint16_t kCom2ModemStatus = 0x2FE;
}  // namespace port

// Interval timer input clock of the PC.
inline constexpr std::uint32_t kTimerHz = 1'193'182;

class Machine {
  public:
    virtual ~Machine() = default;

    virtual std::uint8_t in8(std::uint16_t port) = 0;
    virtual void out8(std::uint16_t port, std::uint8_t value) = 0;

    // CLI / STI. A timing section runs between them.
    virtual void disable_interrupts() = 0;
    virtual void enable_interrupts() = 0;

    // INT 1Ah functions 0 and 1: ticks since midnight (about 18.2 per second).
    virtual std::uint32_t bios_ticks() = 0;
    virtual void set_bios_ticks(std::uint32_t ticks) = 0;

    // INT 1Ch: run after every BIOS tick while interrupts are enabled.
    // An empty function removes the hook.
    virtual void set_tick_hook(std::function<void()> hook) = 0;

    // INT 11h equipment word; bits 4-5 give the initial video mode.
    virtual std::uint16_t equipment_word() = 0;

    // DOS 48h with BX = FFFFh: the largest free block, in 16-byte paragraphs.
    virtual std::uint32_t free_memory_paragraphs() = 0;

    // Backend side: time as the machine sees it, in timer counts. The headless
    // keyboard uses these to make scripted keys appear at a given time.
    virtual std::uint64_t now_counts() = 0;
    virtual void idle_until(std::uint64_t counts) = 0;

    // A one-shot on its own timer (the 43 ms one-shot of the fast 160-baud
    // receiver): armed for `counts` timer counts from now, expired once that
    // time has passed. It leaves channel 0 and the time-of-day clock alone.
    virtual void arm_oneshot(std::uint32_t counts) { oneshot_due_ = now_counts() + counts; }
    virtual bool oneshot_expired() { return now_counts() >= oneshot_due_; }

  private:
    std::uint64_t oneshot_due_ = 0;
};

}  // namespace korvex::platform
