// The VIN reference search over any file bytes. The first two input bytes are
// the model-year and engine characters, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vehicle/reference_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto file = std::span<const std::uint8_t>(data + 2, size - 2);
    const auto m =
        korvex::parse_vin_reference(file, static_cast<char>(data[0]), static_cast<char>(data[1]));
    if (m.outcome.ok() && (m.ref_count == 0 || m.ref_count > korvex::kMaxRefRecords))
        __builtin_trap();
    return 0;
}
