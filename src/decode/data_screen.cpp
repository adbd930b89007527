#include "decode/data_screen.h"

namespace korvex {

bool has_second_page(Context& /*cx*/) { return false; }

void redraw_data_screen(Context& /*cx*/) {}

}  // namespace korvex
