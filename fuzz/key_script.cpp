// Key scripts over any bytes: a script is either refused with a message or
// gives steps that are keys of the PC keyboard, waits or dumps.
#include "platform/headless/key_script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = korvex::platform::parse_key_script(text);
    if (!script.ok()) {
        if (!script.steps.empty() || script.error.find("key script line ") != 0) __builtin_trap();
        return 0;
    }
    for (const auto& s : script.steps) {
        if (s.kind == korvex::platform::ScriptStep::Kind::kKey && s.key.scan == 0) __builtin_trap();
        if (s.kind == korvex::platform::ScriptStep::Kind::kWait &&
            s.wait_counts > 86400ull * 1193182 + 1)
            __builtin_trap();
    }
    return 0;
}
