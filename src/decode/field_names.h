// The two parallel field-name lists, indexed by name_index 1..227: the long
// names of the screen, the report and Info, and the short dBase field names.
#pragma once

#include <string_view>

#include "state/types.h"

namespace korvex {

inline constexpr u8 kFieldNameCount = 227;

// The lists as '$'-terminated texts one after another, for nth_text.
extern const char kFieldLongNames[];
extern const char kFieldShortNames[];

// The name of index n (1..227); empty for 0 and beyond the list.
std::string_view field_long_name(u8 n);
std::string_view field_short_name(u8 n);

}  // namespace korvex
