// The terminal's key bytes: any input decoded key by key, as the keyboard
// does, with the Esc timeout run out at the end. Every step takes bytes or
// asks for more only while more may come; keys carry a scan code.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using korvex::platform::Decoded;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        Decoded d = korvex::platform::decode_key(input, false);
        if (d.kind == Decoded::Kind::kNeedMore) {
            if (d.consumed != 0) __builtin_trap();
            d = korvex::platform::decode_key(input, true);  // the timeout ran out
            if (d.kind == Decoded::Kind::kNeedMore) __builtin_trap();
        }
        if (d.consumed == 0 || d.consumed > input.size()) __builtin_trap();
        if (d.kind == Decoded::Kind::kKey && d.key.scan == 0 && d.key.ch == 0) __builtin_trap();
        input.remove_prefix(d.consumed);
    }
    return 0;
}
