#include "shell/errors.h"

namespace korvex {

const std::array<ErrorEntry, kErrorTableSize> kErrorTable{};

void report_error(Context& cx) { cx.st.status = kStatusCancelled; }

platform::CriticalAction critical_error_handler(Context& cx, int, u16) {
    cx.st.status = kStatusCancelled;
    return platform::CriticalAction::kAbort;
}

}  // namespace korvex
