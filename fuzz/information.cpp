// The GMSYST.INF record scan over any file, fed in chunks. The first input
// byte is the record number, the second the chunk size; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vehicle/information_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    korvex::InformationScan scan(data[0]);
    const std::size_t chunk = data[1] == 0 ? 5120 : data[1];
    const auto file = std::span<const std::uint8_t>(data + 2, size - 2);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < file.size(); at += chunk) {
        const auto part = file.subspan(at, std::min(chunk, file.size() - at));
        const auto outcome = korvex::scan_information_chunk(scan, part, lines);
        if (outcome.verdict != korvex::ParseVerdict::kNeedMore) break;
    }
    (void)korvex::finish_information_scan(scan);
    for (const auto& line : lines)
        if (line.size() > korvex::kInfoLineLimit) __builtin_trap();
    return 0;
}
