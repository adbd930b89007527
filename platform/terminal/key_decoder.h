// Turns the bytes a terminal sends into PC key events. Escape sequences of the
// common terminals (xterm, VT220, rxvt, the Linux console, tmux/screen) give
// the cursor and function keys; a lone Esc is told apart by the caller's
// timeout: until it runs out, an Esc at the end of the input may still be the
// start of a sequence.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/keyboard.h"

namespace korvex::platform {

struct Decoded {
    enum class Kind { kKey, kNeedMore, kIgnored };
    Kind kind = Kind::kIgnored;
    Key key{};
    std::size_t consumed = 0;  // bytes taken from the input (0 with kNeedMore)
};

// Decodes the first key of `input` (which is not empty). With `final` set no
// more bytes are coming soon (the Esc timeout ran out).
Decoded decode_key(std::string_view input, bool final);

// How long an Esc waits for the rest of a sequence.
inline constexpr int kEscTimeoutMs = 50;

}  // namespace korvex::platform
