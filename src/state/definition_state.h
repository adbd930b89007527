// Fields of ProgramState: Reference and definition files and the loaded SystemDefinition.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct DefinitionState {
};

}  // namespace korvex
