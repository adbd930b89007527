// The data-file parser over any bytes: an accepted file must hold what the
// tables can take and build back to exactly the same bytes.
#include "files/data_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvex::DataFile file;
    if (!korvex::parse_data_file(std::span<const std::uint8_t>(data, size), file).ok()) return 0;
    if (file.frame_length == 0 || file.frame_length > 100 || file.derm_code_bytes.size() > 30)
        __builtin_trap();
    if (file.is_buffer() && file.prestore_length >= file.record_length) __builtin_trap();
    const auto back = korvex::data_file_bytes(file);
    if (back.size() != size) __builtin_trap();
    // A DERM marker other than EDEDh reads as none and is written as 0000h.
    const std::size_t marker = 37 + (file.is_buffer() ? 0 : file.frame_length);
    for (std::size_t i = 0; i < size; ++i) {
        const bool rewritten_marker = !file.derm_data && (i == marker || i == marker + 1);
        if (back[i] != data[i] && !(rewritten_marker && back[i] == 0)) __builtin_trap();
    }
    return 0;
}
