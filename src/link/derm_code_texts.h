// The texts of the air-bag module's (DERM) trouble codes, by code number.
#pragma once

#include <string_view>

#include "state/types.h"

namespace korvex {

inline constexpr u8 kDermCodeTextCount = 17;

// The '$'-ended texts one after another, code 1 first, for nth_text.
extern const char kDermCodeTexts[];

// Text of code n (1..17) without its '$'; empty for 0 and numbers without a text.
std::string_view derm_code_text(u8 n);

}  // namespace korvex
