// The error table: every StatusCode from 1 to 63 turned into its message on the
// prompt line, and the critical-error dialog "DEVICE ERROR:  Abort  Retry" that
// runs inside a failing DOS call.
#pragma once

#include <array>

#include "platform/dos.h"
#include "state/program_state.h"

namespace korvex {

enum class ErrorKind : u8 {
    kNone,      // nothing shown
    kWait,      // message, wait for Esc, status 0xFF
    kWaitName,  // the same with current_filename after the message
    kShow,      // message only; used inside the critical-error dialog
};

struct ErrorEntry {
    ErrorKind kind = ErrorKind::kNone;
    const char* message = nullptr;         // for a disk, or the only text
    const char* device_message = nullptr;  // for a character device, when it differs
};

inline constexpr int kErrorTableSize = 64;
extern const std::array<ErrorEntry, kErrorTableSize> kErrorTable;

// Beeps and shows the entry of the current status. Callers call it only when
// status is neither 0 nor 0xFF; after a wait entry status is 0xFF.
void report_error(Context& cx);

// The dialog for a DOS critical error (code 0..12, device information word).
// Retry leaves status 0, Abort leaves 0xFF.
platform::CriticalAction critical_error_handler(Context& cx, int error_code, u16 device_info);

}  // namespace korvex
