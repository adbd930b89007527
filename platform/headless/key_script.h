// Key scripts of headless runs: one directive per line.
//   key NAME     a named key (Esc, Enter, F1, Ctrl+Left, ...) or one character
//   type TEXT    every character of the rest of the line as a key
//   wait SECONDS the next key is available only after that much program time
//   dump         append the screen to the dump file, as it stands when the
//                program next looks for a key
//   dump cursor  the same, then a line with the cursor and the beeps
//   dump attributes  the same as dump cursor, then the attribute bytes
// A line whose first non-blank character is "#" is a comment; so is a "#"
// word after the argument of key, wait and dump.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace korvex::platform {

struct ScriptStep {
    enum class Kind : std::uint8_t { kKey, kWait, kDump };
    // What a dump holds besides the screen's text.
    enum class Detail : std::uint8_t { kText, kCursor, kAttributes };
    Kind kind = Kind::kKey;
    Key key{};
    std::uint64_t wait_counts = 0;  // timer counts for kWait
    int line = 0;
    Detail detail = Detail::kText;  // for kDump
};

struct KeyScript {
    std::vector<ScriptStep> steps;
    std::string error;  // empty when the script is valid; names the line otherwise
    bool ok() const { return error.empty(); }
};

KeyScript parse_key_script(std::string_view text);

}  // namespace korvex::platform
