// The trouble-code lists of the frame shown last, their texts and the main
// menu's trouble-code command.
#pragma once

#include "state/program_state.h"

namespace korvex {

void clear_code_lists(Context& cx);
// Counts the code and fires the link loop's code trigger; codes after the 25th are dropped.
void add_current_code(Context& cx, u8 n);
void add_history_code(Context& cx, u8 n);

// Text n of the current set, '$'-terminated; above 253 error 19 (reported).
const char* code_text(Context& cx, u8 n);

// Main-menu Trbl_codes: Erase (when the system allows it) or view, current
// or history codes; restores the data screen. Returns 0.
u8 trouble_code_command(Context& cx);

}  // namespace korvex
