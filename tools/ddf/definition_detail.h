// Helpers shared by the source and binary sides of the definition records.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "definition_record.h"
#include "tables.h"
#include "vehicle/definition_record.h"

namespace ddf::detail {

using Rec = Outcome<DefinitionRecord>;

// The text F0 is the one spelling outside the numeric range 0 to 60; slot_text writes it back the
// same way, so both must change together.
inline std::optional<int> parse_slot(std::string_view s) {
    if (s == "F0") return kSlotMode;
    return parse_number(s, 0, 60);
}

inline std::string slot_text(std::uint8_t slot) {
    return slot == kSlotMode ? std::string("F0") : std::to_string(slot);
}

// Name 0 means no name and gives a bare dash without a lookup; other names come out in quotes,
// which keeps the two apart.
inline std::string name_text(std::uint8_t name) {
    if (name == 0) return "-";
    return "\"" + long_name(name) + "\"";
}

inline bool valid_slot(std::uint8_t slot) {
    return slot <= 60 || slot == kSlotMode;
}

// A DERM record has a fixed number of texts, whatever its code_text_set says.
inline std::size_t text_count(const DefinitionRecord& r) {
    if (r.is_derm()) return kDermTextCount;
    return static_cast<std::size_t>(code_text_count(r.code_text_set));
}

inline std::string code_note(const DefinitionRecord& r, std::uint8_t n) {
    // The bound is inclusive: n equal to kDermTextCount is still looked up, so the table needs one
    // entry more than the count. Larger numbers give an empty note.
    if (r.is_derm()) return n <= kDermTextCount ? kDermTexts[n] : "";
    return code_text(r.code_text_set, n);
}

inline const char* kind_word(std::uint8_t kind) {
    switch (kind) {
        case kBits:
            return "bits";
        case kValue:
            return "value";
        case kCurrent:
            return "current";
        case kHistory:
            return "history";
        case kProm:
            return "prom";
        // An unknown kind still gives printable text, so callers never get a null pointer.
        default:
            return "?";
    }
}

// Value codes that read a neighbouring frame byte: the high byte of a pair reads
// the next byte, the low byte the previous one; the range-bit temperature codes
// read bit 0 of a byte further on.
inline bool reads_next(std::uint8_t c) {
    // This list and the one in reads_previous are not exclusive: code 134 stands in both and reads
    // the byte on either side, so a bounds check has to ask both functions.
    static constexpr std::uint8_t codes[] = {27,  30,  31,  47,  73,  76,  80,  83,  88,  98,  100,
                                             103, 108, 112, 114, 116, 122, 127, 129, 132, 134, 135};
    return std::find(std::begin(codes), std::end(codes), c) != std::end(codes);
}
inline bool reads_previous(std::uint8_t c) {
    static constexpr std::uint8_t codes[] = {42,  43,  44,  48,  74,  77,  81,  84,  89,  99, 104,
                                             109, 113, 115, 117, 123, 128, 130, 133, 134, 136};
    return std::find(std::begin(codes), std::end(codes), c) != std::end(codes);
}
// Zero means the code has no range bit. Otherwise the result is an offset from the value's own
// byte: code 38 at byte 5 reads its bit from byte 50.
inline int range_bit_distance(std::uint8_t c) {
    switch (c) {
        case 38:
        case 69:
            return 45;
        case 46:
            return 53;
        case 75:
            return 52;
        case 95:
            return 37;
        case 97:
        case 110:
            return 36;
        default:
            return 0;
    }
}

inline bool has_bit_lines(std::uint8_t kind) {
    return kind == kBits || kind == kCurrent || kind == kHistory;
}

// Header statements in the order a system file gives them.
struct HeaderWord {
    const char* word;
    int lo, hi;
};
inline constexpr HeaderWord kHeader[] = {
    {"link", 1, 5}, {"modes", 0, 8},      {"messages", 0, korvex::kMessageSetLast},
    {"derm", 0, 9}, {"erasable", 0, 255}, {"texts", 0, 255}};

// An id is GM plus five capitals or digits: GMA0012 passes, while GMa0012 and GMA001 fail. The
// length is tested first.
inline bool id_chars_ok(std::string_view id) {
    if (id.size() != 7 || id.substr(0, 2) != "GM") return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace ddf::detail
