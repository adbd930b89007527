// The fixed text blocks of the VehicleProfile (year, make, displacement) with
// their offset rules, and the two system-notice tables.
#pragma once

#include <string_view>

#include "state/types.h"

namespace korvex {

// '$'-terminated texts one after another; an offset counts bytes from the
// start of its block. Data files keep these offsets, so the order is fixed.
extern const char kYearTexts[];
extern const char kMakeTexts[];
extern const char kDisplacementTexts[];

inline constexpr u8 kYearCount = 19;
inline constexpr u8 kMakeCount = 33;
inline constexpr u8 kDisplacementCount = 30;  // the first entries; 31 is the dashes
inline constexpr u8 kDisplacementLast = 34;   // 32 to 34: 4.0, 4.6 and 6.5 L V8

// The text at offset in a block, without its '$'; none for an offset past
// the block's end (offsets also come from data files).
std::string_view profile_text(std::string_view block, u16 offset);

// Year: index (c AND 1Fh) - 2, five bytes each. Characters outside B..T show "----".
u16 year_offset_for(char year_char);
// Offset of make entry index (0..32).
u16 make_offset_for(u8 make_index);
// Displacement entry n (1..30, 32..34) from the reference record; seven bytes each.
u16 displacement_offset_for(u8 entry_number);

// Make index of a confirmed vehicle, from the VIN's third character.
u8 make_index_from_vin(char third_char);
// Make index of an engine of a choice list, from the record's manufacturer code.
u8 make_index_from_manufacturer(char code);
// The entry number "01".."30" or "32".."34" of two ASCII digits; others give
// an entry whose texts are dashes.
u8 displacement_entry_number(char d1, char d2);

struct NoticeEntry {
    const char* system_id;  // 7 characters
    char engine;            // VIN character 8
};

struct SystemNotice {
    const NoticeEntry* entries;
    std::size_t entry_count;
    const char* title;
    const char* const* lines;
    std::size_t line_count;
};

// Adapter notice first, then the instrument-panel notice: the order they are shown in.
extern const SystemNotice kSystemNotices[2];

bool notice_applies(const SystemNotice& notice, std::string_view system_id, char engine);

}  // namespace korvex
