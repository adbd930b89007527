// The CSV table of a data file's frames: a header of field names with their
// units, then one row per frame with its number relative to the trigger
// frame, each data-screen field's value as the screen shows it, and the
// frame's current trouble codes.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "state/program_state.h"

namespace korvex::export_tool {

using Row = std::vector<std::string>;

// Column titles of the loaded system: "Frame", one per data-screen slot that a
// field holds ("Engine Speed (RPM)"), "Current Codes".
Row header_row(Context& cx);

// The row of the frame in current_frame; frame_number relative to the trigger.
Row frame_row(Context& cx, long frame_number);

// The current codes of current_frame by their numbers ("12 24"), frame order.
std::string current_code_numbers(Context& cx);

// Rows as CSV text: commas, CR LF line ends, fields quoted where they hold a
// comma, a quote or a line end; code page 437 characters become UTF-8.
std::string csv_text(const std::vector<Row>& rows);

}  // namespace korvex::export_tool
