// The capture settings on the Options screen: their values, the number
// dialogs Cache, Len and freQ with their checks, and the Trig and Graph menus.
#pragma once

#include "state/program_state.h"

namespace korvex {

// The checks of the number dialogs, first failing one first; nullptr accepts.
const char* prestore_length_problem(u32 value, u16 record_length);
const char* record_length_problem(u32 value, u16 prestore_length, u16 frame_capacity);
const char* sample_divisor_problem(u32 value);

// Writes the capture values on the Options screen (recomputing the geometry first).
void show_capture_values(Context& cx);

void set_prestore_length(Context& cx);
void set_record_length(Context& cx);
void set_sample_divisor(Context& cx);
void choose_trigger_source(Context& cx);
void choose_graphic_printer(Context& cx);

inline constexpr const char* kTriggerSourceTexts[4] = {"Space Bar", "T-Code or Space Bar",
                                                       "Com1:", "Com2:"};

}  // namespace korvex
