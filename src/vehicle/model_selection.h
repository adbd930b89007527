// From a confirmed VehicleProfile to the system_id of the ECM's definition
// record, and the switches between the records of one mode group.
#pragma once

#include <string_view>

#include "state/program_state.h"

namespace korvex {

// Builds system_id, definition_name and current_filename from the VIN and the
// reference record, applying the substitutions in order; may ask the EGR question.
void select_model(Context& cx);

// Sets ecm_mode and ecm_mode_item from system_id; leaves both when it is in no group.
void find_mode_group(Context& cx);

// Loads the group member at position ecm_mode when it is another record.
void switch_mode_system(Context& cx);

// system_id, definition_name and current_filename all name identifier (7 characters).
void set_system_identifier(Context& cx, std::string_view identifier);

}  // namespace korvex
