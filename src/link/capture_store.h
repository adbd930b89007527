// The capture memory's fill rules: the pre-store ring (slots 0 to P-1) before
// the trigger and the record (slots P to R-1) after it, the triggers, and the
// positions of the frame stepping with their relative frame numbers.
#pragma once

#include "state/program_state.h"

namespace korvex {

// The store step of every shown frame; stores only while the link loop runs.
void store_frame(Context& cx);

// Starts the capture: capturing := 1 and "Capturing data   " on row 24.
void trigger_capture(Context& cx);
// A current trouble code in a shown frame: triggers the capture during a link
// when the trigger source is "T-Code or Space Bar" and no capture runs yet.
void code_trigger(Context& cx);

struct RelativeFrame {
    char sign;  // '+', '-', or ' ' for the trigger frame
    u16 count;
};

// Where the browsed frame B lies from the trigger slot, with W = capture_write_pos.
RelativeFrame relative_frame_number(u16 browse, u16 write, u16 prestore);
RelativeFrame relative_frame_number(Context& cx);

struct StepResult {
    u16 browse;
    bool beep;  // the frame could not move that way
};

// Frame stepping through the capture order: the ring from W to P-1, then 0 to
// W-1, then the record from P to R-1.
StepResult step_older_position(u16 browse, u16 write, u16 prestore, u16 record);
StepResult step_newer_position(u16 browse, u16 write, u16 prestore, u16 record);

// Slot k of the capture memory (frame_length bytes); nullptr beyond the memory.
u8* capture_slot(ProgramState& st, u16 slot);

}  // namespace korvex
