// The live data screen: header, field list on two pages, frame display.
#pragma once

#include "state/program_state.h"

namespace korvex {

// True when the loaded layout has a field on the second page (slots 28 and up).
bool has_second_page(Context& cx);

// Redraws the whole data screen of the current page from the current frame.
void redraw_data_screen(Context& cx);

}  // namespace korvex
