// Exchange's walk over any definition record: the first two input bytes are
// the slots to swap, the rest is the record. A walk never leaves the record,
// changes only slot bytes, and swapping the same pair again restores it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "decode/exchange_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t a = data[0], b = data[1];
    const std::vector<std::uint8_t> record(data + 2, data + size);
    std::vector<std::uint8_t> once = record;
    if (!korvex::swap_record_slots(record, once, a, b)) return 0;
    for (std::size_t i = 0; i < record.size(); ++i)
        if (once[i] != record[i] &&
            !((record[i] == a && once[i] == b) || (record[i] == b && once[i] == a)))
            __builtin_trap();
    std::vector<std::uint8_t> twice = once;
    if (!korvex::swap_record_slots(once, twice, a, b) || twice != record) __builtin_trap();
    return 0;
}
