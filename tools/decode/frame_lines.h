// The lines korvex-decode prints for the frame in current_frame of the loaded
// system: one per shown field in frame order, then the code lists by text
// index ("CURRENT 13 14", "HISTORY 21"), then one line per set code,
// "CODE<TAB>current|history<TAB>number<TAB>text", the number as the
// technician knows it.
#pragma once

#include <string>
#include <vector>

#include "state/program_state.h"

namespace korvex::decode_tool {

std::vector<std::string> frame_lines(Context& cx);

}  // namespace korvex::decode_tool
