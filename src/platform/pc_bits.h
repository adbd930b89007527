// Register bits of the PC parts that the program, the simulated cable and the
// host share, named once. Where the port inverts a line, the note says so.
#pragma once

#include <cstdint>

namespace korvex::platform {

// Parallel port data register (base + 0): the interface cable's outputs.
namespace lpt_data {
inline constexpr std::uint8_t kSystemBackup = 0x01;  // mode line
inline constexpr std::uint8_t kAldl = 0x02;          // mode line
inline constexpr std::uint8_t kDiagnostic = 0x04;    // mode line; pattern generator output
inline constexpr std::uint8_t kModeLines = 0x07;
inline constexpr std::uint8_t kTransmit = 0x08;    // 1 pulls the ALDL line low (space)
inline constexpr std::uint8_t kEnable8192 = 0x30;  // bits 4 and 5: 8192-baud interface in use
inline constexpr std::uint8_t kReceiveBusy =
    0x40;  // routes the line to BUSY (link type 2, 8192 rx)
inline constexpr std::uint8_t kReceiveSelect = 0x80;  // routes the line to SELECT (link type 1)
}  // namespace lpt_data

// Parallel port status register (base + 1): the cable's inputs.
namespace lpt_status {
inline constexpr std::uint8_t kUnused = 0x07;  // bits 0-2 read 1
inline constexpr std::uint8_t kError = 0x08;
inline constexpr std::uint8_t kSelect = 0x10;  // 160-baud input, link type 1: 1 = line high
inline constexpr std::uint8_t kPaperOut = 0x20;
inline constexpr std::uint8_t kAck = 0x40;  // 8192-baud input: 1 = mark
// BUSY is inverted by the port: it reads 0 when the pin is high. The 160-baud
// input of link type 2 (line high = 0); with /T the 8192-baud input, wired so
// that it reads 1 = mark.
inline constexpr std::uint8_t kBusy = 0x80;
// A port with nothing plugged in: every input floats high, so BUSY reads 0.
inline constexpr std::uint8_t kNothingAttached = 0x7F;
}  // namespace lpt_status

// Parallel port control register (base + 2) values the link writes.
namespace lpt_control {
inline constexpr std::uint8_t kTransmitting = 0x00;  // before a transmission, mode-line setup
inline constexpr std::uint8_t kLinkEnd = 0x0B;
inline constexpr std::uint8_t kIdle = 0x0F;
}  // namespace lpt_control

// Interval timer control word (port 43h): channel in bits 7-6, access in 5-4,
// mode in 3-1.
namespace pit {
inline constexpr std::uint8_t kChannelMask = 0xC0;
inline constexpr std::uint8_t kChannel0 = 0x00;
inline constexpr std::uint8_t kChannel2 = 0x80;
inline constexpr std::uint8_t kLatch = 0x00;  // counter-latch command (with the channel)
inline constexpr std::uint8_t kLowByte = 0x10;
inline constexpr std::uint8_t kLowHigh = 0x30;
inline constexpr std::uint8_t kMode1 = 0x02;  // hardware-triggered one-shot
inline constexpr std::uint8_t kMode2 = 0x04;  // rate generator
inline constexpr std::uint8_t kMode3 = 0x06;  // square wave (channel 0, the system tick)
}  // namespace pit

// Port 61h.
namespace system_control {
inline constexpr std::uint8_t kTimer2Gate = 0x01;
inline constexpr std::uint8_t kSpeaker = 0x02;
}  // namespace system_control

// Interrupt controller (ports 20h, 21h).
namespace pic {
inline constexpr std::uint8_t kReadIrr = 0x0A;  // OCW3: next read of 20h gives the request register
inline constexpr std::uint8_t kReadIsr = 0x0B;  // OCW3: next read gives the in-service register
inline constexpr std::uint8_t kPoll = 0x0C;     // OCW3: next read acknowledges the highest request
inline constexpr std::uint8_t kEoi = 0x20;      // OCW2: non-specific end of interrupt
inline constexpr std::uint8_t kTimerOnly = 0xFE;  // mask: every line but IRQ0
inline constexpr std::uint8_t kIrq0 = 0x01;
}  // namespace pic

// Serial port modem-control (base + 4) and modem-status (base + 6) registers.
namespace modem {
inline constexpr std::uint8_t kDtr = 0x01;
inline constexpr std::uint8_t kRts = 0x02;
inline constexpr std::uint8_t kDeltaCts = 0x01;  // status: CTS changed since the last read
inline constexpr std::uint8_t kDeltaDsr = 0x02;
inline constexpr std::uint8_t kRingEnded = 0x04;  // status: RI went off since the last read
inline constexpr std::uint8_t kDeltaDcd = 0x08;
inline constexpr std::uint8_t kCts = 0x10;
inline constexpr std::uint8_t kDsr = 0x20;
inline constexpr std::uint8_t kRing = 0x40;
inline constexpr std::uint8_t kDcd = 0x80;
}  // namespace modem

}  // namespace korvex::platform
