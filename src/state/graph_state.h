// Fields of ProgramState: Graph screen and graph printing.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct GraphState {
    u8 colour_scheme = 0;  // graph screen colours, 0 to 3 (options file)
};

}  // namespace korvex
