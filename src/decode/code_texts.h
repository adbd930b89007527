// The two trouble-code text sets. A system's code_text_set 2 names the second
// set, anything else the first; code number n is the n-th text, from 1.
#pragma once

#include <cstddef>
#include <string_view>

#include "state/types.h"

namespace korvex {

inline constexpr u16 kCodeTextSet1Count = 253;
inline constexpr u16 kCodeTextSet2Count = 142;
// Bytes of each set with the '$' ending every text: the copy area must hold the larger.
inline constexpr std::size_t kCodeTextSet1Bytes = 8215;
inline constexpr std::size_t kCodeTextSet2Bytes = 3991;

// Each set as its texts one after another, every one ended by '$'.
extern const char kCodeTextSet1[];
extern const char kCodeTextSet2[];

// The stored form of the set that code_text_set selects, and its length in bytes.
std::string_view code_text_set_bytes(u8 code_text_set);

// Text n (1-based, without its '$') of the set that code_text_set selects;
// empty for 0 and beyond the end of the set.
std::string_view code_text_of_set(u8 code_text_set, u16 n);

}  // namespace korvex
