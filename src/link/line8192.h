// The 8192-baud line primitives: one shared wire, start bit, eight data bits
// least significant first, one stop bit, every bit timed on interval-timer
// channel 2. The latched and the direct driver set are two rows of the same
// operations; bind_line_drivers puts one of them in force for a link.
#pragma once

#include "state/program_state.h"

namespace korvex {

struct Line8192Ops {
    u8 (*receive_message)(Context& cx);             // into current_frame from byte 0
    u8 (*exchange_message)(Context& cx, u8 count);  // send tx_message, receive the reply
    u8 (*send_message)(Context& cx, u8 count);      // send tx_message only
    void (*wait_bit_times)(Context& cx);            // eleven bit periods (1606 counts)
    void (*wait_quiet_line)(Context& cx);           // status 0 = a quiet window was seen
};

extern const Line8192Ops kLatched8192;
extern const Line8192Ops kDirect8192;

// The set bind_line_drivers put in force; before any binding, the one /F names.
const Line8192Ops& line8192_ops(const Context& cx);

// tx_message is the start of io_block; no message sent is longer.
inline constexpr u8 kMaxTxBytes = 7;

// current_frame against the identifier in tx_message[0], its length byte and
// checksum; on failure restores or clears the frame buffers. 0 or 0xFF.
u8 verify_message(Context& cx);

}  // namespace korvex
