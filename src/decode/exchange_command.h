// Options item Xchg: swapping the screen slots of two fields in the system's
// definition record, written back into the master definition file.
#pragma once

#include <span>

#include "state/program_state.h"

namespace korvex {

// In working, the slot bytes of record that hold a become b and those that
// hold b become a (both spans of one length). False when the layout list is damaged.
bool swap_record_slots(std::span<const u8> record, std::span<u8> working, u8 a, u8 b);

// Returns 0; the capture memory is cleared whatever happens.
u8 exchange_command(Context& cx);

}  // namespace korvex
