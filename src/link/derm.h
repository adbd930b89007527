// The air-bag module (DERM): the link-target choice and its code mode.
#pragma once

#include "state/program_state.h"

namespace korvex {

// At a link start: returns 0 at once for systems without an air-bag module;
// choosing the module runs its whole code mode and returns non-zero.
u8 choose_link_target(Context& cx);

}  // namespace korvex
