// The graph picture as a PNG file in the start directory, for machines where
// no window shows it (and on request where one does).
#pragma once

#include "state/program_state.h"

namespace korvex {

// Writes the picture as GRAPHnnn.PNG (the first free number) and shows the
// name on the text screen's row 24; false when no picture file can be made.
bool save_graph_picture(Context& cx);

}  // namespace korvex
