// The interface cable presence test.
#pragma once

#include "state/program_state.h"

namespace korvex {

// Each attempt repeats the line checks for this long, and three attempts
// follow each other: 7.5 ms in all, more than one 160-baud bit cell (6.25 ms,
// 6.6 ms at 5% slow). Every cell begins with the line high, so a streaming
// ECM cannot hold the line low through all three.
inline constexpr u16 kCableAttemptCounts = 2983;  // 2.5 ms
inline constexpr int kCableAttempts = 3;
// The settle time after each write to the data register.
inline constexpr u16 kCableSettleCounts = 24;  // 20 us

// Skipped (status 0) with switch /C; otherwise status 0 when the cable answers,
// 61 when it does not. The data register is left at 00h.
void test_cable(Context& cx);

}  // namespace korvex
