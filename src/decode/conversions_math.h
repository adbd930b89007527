// The arithmetic of the conversion catalogue: 32-bit products and quotients,
// rounding half up.
#pragma once

#include "state/types.h"

namespace korvex {

// n / d rounded half up: the quotient plus 1 when the remainder is at least d/2.
constexpr u32 round_div(u32 n, u32 d) {
    return n / d + (2 * (n % d) >= d ? 1 : 0);
}

}  // namespace korvex
