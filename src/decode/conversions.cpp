#include "decode/conversions.h"

namespace korvex {
namespace {
void nothing(Context&, u8, u8, u16) {}
template <std::size_t N>
constexpr std::array<Formatter, N> all_nothing() {
    std::array<Formatter, N> t{};
    for (auto& f : t) f = nothing;
    return t;
}
}  // namespace

const std::array<Formatter, 139> kValueFormatters = all_nothing<139>();
const std::array<Formatter, 32> kBitFormatters = all_nothing<32>();
void format_prom_id(Context&, u8, u8, u16) {}
const char* value_unit_text(u8, u8) { return nullptr; }
u8 dbase_decimals(u8) { return 0; }

}  // namespace korvex
