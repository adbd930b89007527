// Fields of ProgramState: Vehicle identification (VIN, VehicleProfile) and model selection.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct VehicleState {
    std::array<char, 18> vin{};  // 17 characters, NUL-terminated; starts as the configured default
};

}  // namespace korvex
