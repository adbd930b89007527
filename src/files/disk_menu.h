// The main menu's Disk command: the disk screen with the drive, the data
// directory and its free space, and the menu of the data-file items.
#pragma once

#include "state/program_state.h"

namespace korvex {

// The Disk handler; returns 0.
u8 disk_menu(Context& cx);
// The Delete item.
u8 delete_data_file(Context& cx);
// The letter of the current DOS drive: 'A' to 'J', '?' beyond.
char current_drive_letter(Context& cx);
// The drive the disk screen shows: the letter data_dir begins with ("d:" as
// typed), else the current drive's.
char data_drive_letter(Context& cx);

}  // namespace korvex
