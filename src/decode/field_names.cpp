#include "decode/field_names.h"

namespace korvex {

const char kFieldLongNames[] = "$";
const char kFieldShortNames[] = "$";

std::string_view field_long_name(u8) { return {}; }
std::string_view field_short_name(u8) { return {}; }

}  // namespace korvex
