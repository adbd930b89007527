// Bar menus on row 22 and the entry lines of the shell: the selection loop with
// data paging, frame stepping and the remote Link button, the file-name entry
// line with and without the pick list, and the file-already-exists question.
#pragma once

#include <array>
#include <string_view>

#include "state/program_state.h"

namespace korvex {

inline constexpr int kMaxMenuItems = 16;

// One bar menu. The caller draws the title and the prompt line before run_menu
// and keeps its own handler table indexed by the returned item.
struct MenuBar {
    const char* title = "";                     // drawn on row 22 by the caller
    std::array<u8, kMaxMenuItems> item_cols{};  // column of each item on row 22
    std::array<u8, kMaxMenuItems> item_lens{};  // cells highlighted per item
    std::array<u8, kMaxMenuItems> hotkeys{};    // scan code per item, 0 = none
    const char* help_texts = "";                // one '$'-terminated text per item, in item order
    u16 last_index = 0;                         // number of items minus 1
    u8 initial_item = 0;
};

// Runs the selection and returns the chosen item (0..last_index).
u8 run_menu(Context& cx, const MenuBar& menu);

// The n-th '$'-terminated text of a list, counting from 1. Past the end of the
// list the result is an empty text; n above 253 is error 19, reported here.
const char* nth_text(Context& cx, const char* list, unsigned n);

// File-name entry line on row 21; the name lands in current_filename.
// 0 = a name was entered, 0xFF = cancelled. Both leave the same value in status.
u8 enter_filename(Context& cx);
// The same with the pick list of file_list / file_list_count drawn from row 1.
u8 enter_filename_with_list(Context& cx);
// "FILE BY THIS NAME ALREADY EXISTS": 0 = overwrite, 0xFF = abort (also in status).
u8 confirm_overwrite(Context& cx);

void move_to_list_top(Context& cx);
void clear_rows_16_17(Context& cx);
// "more" downwards in column 79 from the cursor row; the cursor stays.
void show_more_marker(Context& cx);

// True for the 76 characters a file name may hold (no full stop, no blank).
bool is_filename_char(u8 ch);

}  // namespace korvex
