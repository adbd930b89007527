// The disk menu's Save and Retrieve items.
#pragma once

#include "state/program_state.h"

namespace korvex {

// Save: the buffer or the displayed frame into NAME.GDF of data_dir. The file
// is written beside the old one and takes its place only when complete.
// Returns 0; errors are shown on the way.
u8 save_data_file(Context& cx);
// Retrieve: a data file of data_dir becomes the vehicle and capture data.
// Returns 0.
u8 retrieve_data_file(Context& cx);

// The buffer file's frames in time order, in fillings of whole frames through
// io_block, into the open file; stops at the first failed write (status).
u8 write_buffer_frames(Context& cx);

// After a data file was read (by Retrieve or Translate): the capture geometry
// of its system, the browse position on its trigger frame, page 1 and the
// system's mode group.
void settle_after_data_file(Context& cx);

// Clears rows 0 to 20 and draws "KORVEX ", the vehicle header box on rows 1
// to 5 and the vehicle's texts.
void redraw_vehicle_header(Context& cx);

}  // namespace korvex
