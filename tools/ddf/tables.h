// Constant lists the compiler checks names and numbers against, and the short
// notes the dumper writes beside conversion codes and trouble-code numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ddf {

// Long field names by index 1..227 (entry 0 is empty).
extern const std::array<const char*, 228> kLongNames;
// What each value code (0..138) and bit code (0..31) shows.
extern const std::array<const char*, 139> kValueNotes;
extern const std::array<const char*, 32> kBitNotes;
// Trouble-code texts of the first (1..253) and second (1..142) text sets.
extern const std::array<const char*, 254> kCodeTexts1;
extern const std::array<const char*, 143> kCodeTexts2;
// Air-bag module code texts 1..17.
extern const std::array<const char*, 18> kDermTexts;

inline constexpr int kFieldNameCount = 227;
inline constexpr int kMaxValueCode = 138;
inline constexpr int kMaxBitCode = 31;
inline constexpr int kDermTextCount = 17;

// Index of a long name, 0 when the name is not in the list.
int field_name_index(std::string_view name);

}  // namespace ddf
