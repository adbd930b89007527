// Fields of ProgramState: Frame buffers, conversion state, data screen and trouble codes.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct DecodeState {
};

}  // namespace korvex
