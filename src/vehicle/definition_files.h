// The reference, master definition and system information files of GM_TOOLS,
// and the SystemDefinition they yield. These procedures do the file work and
// report errors; the parsing lies in the pure functions of
// vehicle/reference_file.h, vehicle/definition_record.h and
// vehicle/information_file.h.
#pragma once

#include <optional>
#include <string_view>

#include "state/program_state.h"

namespace korvex {

// Fills ref_records and ref_count for the current VIN; errors are reported.
u8 lookup_vin_reference(Context& cx);

// Loads the record named by the first 7 characters of current_filename (and
// its DERM record), replaces the SystemDefinition, recomputes the capture
// geometry and clears the capture memory. Errors are reported; a failed load
// leaves the previous SystemDefinition as it was.
u8 load_system_definition(Context& cx);

// Inside GM_TOOLS: reads the master file of the record named by the first 7
// characters of current_filename into the capture memory and copies the
// record into io_block. current_filename names the master file afterwards.
// Errors are reported. (The exchange command's read; the capture memory is
// the caller's to clear.)
u8 read_definition_record(Context& cx);

// Rebuilds the header fields, FrameLayout and FieldDefinition tables from the
// system record held in io_block; error 19 is reported with current_filename.
u8 rebuild_frame_layout(Context& cx);

// Position of E7h + identifier in the master image held in the capture memory;
// nothing (status 63) when it is not there.
std::optional<u32> find_definition_record(Context& cx, std::string_view identifier);

// Copies the record at position into io_block and sets definition_record_length;
// status 19 when the record is longer than io_block.
void copy_definition_record(Context& cx, u32 position);

// Writes the record held in io_block back over the system_id record of the
// master image (status 63 when it is not there).
void store_definition_record(Context& cx);

// Writes the lines of GMSYST.INF record n from the cursor row down.
u8 show_information_record(Context& cx, u8 n);

// Makes the first (any value but 2) or the second trouble-code text set current.
void select_code_texts(Context& cx, u8 set);

}  // namespace korvex
