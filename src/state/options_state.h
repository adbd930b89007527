// Fields of ProgramState: User options (GMOPTN.DAT), capture settings and capture geometry.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct OptionsState {
};

}  // namespace korvex
