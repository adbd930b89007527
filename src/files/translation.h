// Translation of a data file into a dBase III table (one record per frame,
// each field's value as the screen shows it, 6 characters wide) or a text file
// holding the status report of the file's shown frame.
#pragma once

#include <string_view>

#include "state/program_state.h"

namespace korvex {

inline constexpr std::size_t kDbaseFieldWidth = 6;
inline constexpr std::size_t kDbaseDescriptor = 32;
inline constexpr u8 kDbaseLastSlot = 60;  // the data screen's slots

// The disk menu's Translate item; leaves status 0 or 0xFF.
u8 translate_data_file(Context& cx);

// M: the highest data-screen slot that a field of the loaded system holds.
u8 dbase_slot_count(const ProgramState& st);

// The 32-byte header, one descriptor per slot 1 to M, "Trbl_Codes",
// "Frame_num" and 0Dh, written in one block. records = the number of records.
// A write error is reported; returns status (0 or 0xFF).
u8 write_dbase_header(Context& cx, u32 records);

// One record per frame of the capture store from slot 0 (count frames), each
// formatted by the live-data pass into its 6-byte columns, with the frame's
// first two current codes and its number relative to the trigger frame (the
// first is -prestore_length). A write error is reported and ends the records.
u8 write_dbase_records(Context& cx, u32 count);

// The "Trbl_Codes" column of the current code list: the numbers of its first
// two codes, each of two characters followed by a blank (one of three ends it).
void trouble_code_column(Context& cx, u8* column);

}  // namespace korvex
