// Fields of ProgramState: Diagnostic status report.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct ReportState {
    // Where append_report_text writes next: an index into io_block, in which
    // the report builds its lines.
    u16 report_pos = 0;
};

}  // namespace korvex
