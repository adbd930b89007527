// Fields of ProgramState: Vehicle identification (VIN, VehicleProfile) and model selection.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct VehicleState {
};

}  // namespace korvex
