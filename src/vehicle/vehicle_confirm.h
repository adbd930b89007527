// Confirming the decoded vehicle, or choosing the engine when the engine code
// names several, and the system notices shown once a system is loaded.
#pragma once

#include <span>

#include "state/program_state.h"
#include "vehicle/vin_tables.h"

namespace korvex {

inline constexpr u8 kConfirmYes = 0;
inline constexpr u8 kConfirmExit = 1;
inline constexpr u8 kConfirmNo = 2;

// After lookup_vin_reference: 0 confirmed (VehicleProfile complete), 1 Exit, 2 No.
u8 confirm_vehicle(Context& cx);

// The choice list for ref_count above 1: 0 chosen (index in chosen), 1 Esc.
u8 choose_engine(Context& cx, u8& chosen);

// The three profile offsets from the indices and the VIN's year character.
void set_profile_texts(Context& cx, u8 make_index, u8 displacement_number);

// The vehicle box from row with the decoded texts; sets the profile offsets.
void draw_vehicle_box(Context& cx, int row, const char* make_label, u8 make_index,
                      u8 displacement_number);

// The notices that apply to system_id and the VIN's engine character, in order.
void show_system_notices(Context& cx);
// The same over any notice tables, in their order.
void show_matching_notices(Context& cx, std::span<const SystemNotice> notices);

}  // namespace korvex
