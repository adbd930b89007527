// The master image search, the record cut and both record parsers over any
// image: every E7h starts a candidate record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "vehicle/definition_record.h"

// Each record that record_extent can cut goes to both parsers, and an accepted one must leave its
// length and count within the table limits. One SystemDefinition serves all candidates, so a parse
// starts from whatever earlier ones left in it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > korvex::kMasterImageLimit) return 0;
    const auto image = std::span<const std::uint8_t>(data, size);
    auto def = std::make_unique<korvex::SystemDefinition>();
    // Steps one byte even after a good cut, so an E7h inside a record is tried as a start too.
    for (std::size_t p = 0; p < size; ++p) {
        if (data[p] != korvex::kRecordStart) continue;
        const auto extent = korvex::record_extent(image, p);
        if (!extent.outcome.ok()) continue;
        if (extent.length > korvex::kDefinitionRecordLimit) __builtin_trap();
        const auto record = image.subspan(p, extent.length);
        if (korvex::parse_system_record(record, *def).ok() &&
            (def->frame_length > korvex::kMaxFrameLayout || def->field_count > korvex::kMaxFields))
            __builtin_trap();
        if (korvex::parse_derm_record(record, *def).ok() &&
            (def->derm_frame_length > korvex::kMaxDermLayout ||
             def->derm_field_count > korvex::kMaxDermFields))
            __builtin_trap();
    }
    // The id is the image's own first seven bytes, so a shorter image skips the search.
    if (size >= 7) {
        const std::string_view id(reinterpret_cast<const char*>(data), 7);
        (void)korvex::find_record_in_image(image, id);
    }
    return 0;
}
