// Constant lists the compiler checks names and numbers against, and the short
// notes the dumper writes beside conversion codes and trouble-code numbers.
// Field names and trouble-code texts are the program's own lists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ddf {

// What each value code (0..138) and bit code (0..31) shows.
extern const std::array<const char*, 139> kValueNotes;
extern const std::array<const char*, 32> kBitNotes;
// Air-bag module code texts 1..17.
extern const std::array<const char*, 18> kDermTexts;

inline constexpr int kFieldNameCount = 227;
inline constexpr int kMaxValueCode = 138;
inline constexpr int kMaxBitCode = 31;
inline constexpr int kDermTextCount = 17;

// Long field name of index 1..227.
std::string long_name(int n);
// Index of a long name, 0 when the name is not in the list.
int field_name_index(std::string_view name);
// Text n of the trouble-code set (2 = second set, else the first).
std::string code_text(int set, int n);
int code_text_count(int set);

}  // namespace ddf
