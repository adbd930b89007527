// The checks of the two settings files over any bytes: the first input byte
// chooses the file, the rest is its contents. An accepted image must hold
// values in their ranges and build back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "config/settings_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t* file = data + 1;
    const std::size_t length = size - 1;
    if (data[0] & 1) {
        if (!korvex::check_options_bytes(file, length).ok()) return 0;
        const auto v = korvex::parse_options_bytes(file);
        if (v.trigger_source > 3 || v.prestore_length < 1 || v.prestore_length > 50 ||
            v.record_length <= v.prestore_length || v.sample_divisor < 1 || v.sample_divisor > 9)
            __builtin_trap();
        const auto back = korvex::options_bytes(v);
        if (std::memcmp(back.data(), file, back.size()) != 0) __builtin_trap();
    } else {
        if (!korvex::check_configuration_bytes(file, length).ok()) return 0;
        if (file[korvex::cfg::kVehiclePort] > 2 || file[korvex::cfg::kPrinterPort] > 4 ||
            file[korvex::cfg::kDataDir + 40] != 0 || file[korvex::cfg::kSubtitle + 70] != 0)
            __builtin_trap();
    }
    return 0;
}
