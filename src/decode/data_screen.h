// The live data screen: the vehicle header, the field list on two pages with
// its page marks, the per-frame refresh and the trouble-code notice.
#pragma once

#include <optional>

#include "state/program_state.h"

namespace korvex {

inline constexpr int kValueCellOffset = 28;  // from the name column to the value cell
inline constexpr int kBitTextOffset = 29;    // from the name column to a bit field's text
inline constexpr int kNameCells = 28;        // the blinking name of a marked slot
inline constexpr int kBarCells = 37;         // the selection bar

// True while page 1 is shown and some field has a slot of 31 or more.
bool has_second_page(Context& cx);

// Redraws the whole data screen of the current page from the current frame.
void redraw_data_screen(Context& cx);

struct SlotCell {
    int row;
    int col;  // the name column; for slot F0h eleven left of the value cell's column 17
};
// Where slot 1..60, F0h or F1h stands on its page, whatever page is shown.
std::optional<SlotCell> slot_cell(u8 slot);

// Places the cursor at the slot's name; false when the slot is not on this
// page. Draws the page marks before the first second-page field of a drawing.
bool slot_position(Context& cx, u8 slot);

void draw_vehicle_header(Context& cx);
// Names of the fields of the current page; error 19 for a name index above 253.
u8 draw_field_list(Context& cx);
// Stores the frame (while a link runs), refreshes every changed field of
// current_frame, collects the trouble codes and updates the notice.
void show_frame(Context& cx);

// Name index of the first field with the slot; none sets status 0xFF.
std::optional<u8> find_slot(Context& cx, u8 slot);
// Shows the slot's page (redrawing the screen when it changes) and puts the cursor at its name.
void goto_slot(Context& cx, u8 slot);

// Row 23 of a browsed capture frame: sign '+', '-' or ' ' and the count.
void show_trace_header(Context& cx, char sign, u16 count);

}  // namespace korvex
