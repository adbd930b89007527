#include "shell/menu.h"

namespace korvex {

u8 run_menu(Context& /*cx*/, const MenuBar& menu) { return menu.initial_item; }
const char* nth_text(Context&, const char*, unsigned) { return "$"; }
u8 enter_filename(Context& cx) { return cx.st.status = kStatusCancelled; }
u8 enter_filename_with_list(Context& cx) { return cx.st.status = kStatusCancelled; }
u8 confirm_overwrite(Context& cx) { return cx.st.status = kStatusCancelled; }
void move_to_list_top(Context& cx) { cx.st.cursor_row = 15, cx.st.cursor_col = 0; }
void clear_rows_16_17(Context&) {}
void show_more_marker(Context&) {}
bool is_filename_char(u8) { return false; }

}  // namespace korvex
