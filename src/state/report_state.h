// Fields of ProgramState: Diagnostic status report.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct ReportState {
    // Where append_report_text writes next: an index into io_block, in which
    // the report builds its lines.
    u16 report_pos = 0;
    // 1: the report goes to a text file, so no form feed is written anywhere.
    u8 report_to_file = 0;
    // Screen slot of the field being printed; F0h the ECM mode, F1h the PROM ID.
    u8 report_field_slot = 0;
    // Number of the report line being finished; the first data line is line 22.
    u16 report_line = 0;
};

}  // namespace korvex
