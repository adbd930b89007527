// Fields of ProgramState: Link loop, capture store, line drivers, ECM modes, DERM, code erase, 8192-baud message sets.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct LinkState {
};

}  // namespace korvex
