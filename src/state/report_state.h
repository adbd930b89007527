// Fields of ProgramState: Diagnostic status report.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct ReportState {
};

}  // namespace korvex
