// Fields of ProgramState: Graph screen and graph printing.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct GraphState {
};

}  // namespace korvex
