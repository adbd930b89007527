// Fields of ProgramState: Configuration settings (GMDFLT.DAT) and the Configure screen.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct ConfigState {
};

}  // namespace korvex
