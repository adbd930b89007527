// The field names and trouble-code texts come from the program itself, so the
// compiler accepts exactly the names and code numbers the program can show.
#include "decode/code_texts.h"
#include "decode/field_names.h"
#include "tables.h"

namespace ddf {

std::string long_name(int n) {
    if (n < 1 || n > kFieldNameCount) return {};
    return std::string(korvex::field_long_name(static_cast<korvex::u8>(n)));
}

int field_name_index(std::string_view name) {
    for (int i = 1; i <= kFieldNameCount; ++i)
        if (name == korvex::field_long_name(static_cast<korvex::u8>(i))) return i;
    return 0;
}

std::string code_text(int set, int n) {
    if (n < 1 || n > code_text_count(set)) return {};
    return std::string(
        korvex::code_text_of_set(static_cast<korvex::u8>(set), static_cast<korvex::u16>(n)));
}

int code_text_count(int set) {
    return set == 2 ? korvex::kCodeTextSet2Count : korvex::kCodeTextSet1Count;
}

}  // namespace ddf
