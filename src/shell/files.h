// File services: one open file at a time, named by current_filename, data
// through io_block, DOS error numbers as the StatusCode. When the user abandons
// a critical error (status 0xFF after the call) a service returns at once and
// stores nothing. Each returns the status it leaves.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "state/program_state.h"

namespace korvex {

inline constexpr const char* kToolsDirectory = "GM_TOOLS";

// What one file step came to. Both failures leave status FFh, so a caller
// unwinds without a further message.
enum class FileResult : u8 {
    kOk,         // done
    kShown,      // failed, and the error has been shown
    kAbandoned,  // the user chose Abort in the device-error dialog
};

// The result of the step that left status: an error number is shown now.
FileResult report_failure(Context& cx);
// Runs a service below and shows its failure at once.
FileResult reported(Context& cx, u8 (*service)(Context& cx));
// Runs a service and puts status back as it stood: for closing and tidying up
// on a path that already carries an outcome. Returns the service's own status
// (0, FFh or the DOS error), unreported.
u8 quietly(Context& cx, u8 (*service)(Context& cx));

// Settles a DOS call made directly: stores its error in status unless the call
// was abandoned in the device-error dialog; true when it succeeded.
bool settle_dos_call(Context& cx, int result);

// Puts the closed file `fresh` in the place of `name`. Where the platform can
// replace in one step, it does (`old` is not used then): `name` is old or new at
// every moment. DOS rename never replaces a file, so there the old one is set
// aside as `old` first and deleted once the new one stands under its name; a
// stop between the two is mended at the next start by recover_replaced_file.
// On a failure the old file is put back and `fresh` deleted; if even that
// fails both copies stay, so nothing is lost. Leaves and returns status: 0, FFh
// (abandoned in the device-error dialog) or the DOS error of the failing step,
// unreported. 1 (invalid function) means this DOS cannot rename: nothing has
// moved and `fresh` is gone.
u8 replace_with_new_file(Context& cx, const std::string& name, const std::string& fresh,
                         const std::string& old);

// Mends what a stop inside the DOS way of replace_with_new_file leaves: with
// `name` missing and `old` present, `fresh` was complete when `old` was set
// aside, so it takes the name (or, without it, `old` goes back). A lone `fresh`
// may be cut short and stays where it is. In the current directory; quiet; the
// status is left as it was.
void recover_replaced_file(Context& cx, const std::string& name, const std::string& fresh,
                           const std::string& old);

// "GMDFLT.DAT", "NEW" -> "GMDFLT.NEW": the names replace_with_new_file works with.
std::string sibling_name(const std::string& name, const char* extension);

// Puts a name into current_filename (at most 64 characters, NUL-terminated).
void set_current_filename(Context& cx, std::string_view name);

// Selects the path's drive ("B:..." or "b:...") or, without one, data_drive,
// then changes to the whole path; a failure is reported at once.
u8 enter_directory(Context& cx, const char* path);
// Leaves status unchanged when current_filename exists as a normal file, else
// stores the DOS error (2 or 18).
u8 file_exists(Context& cx);
u8 file_create(Context& cx);
// Read and write; write only while quiet is 1 (printer devices by name).
u8 file_open(Context& cx);
// Up to 5120 bytes into io_block; io_count = bytes read.
u8 file_read_block(Context& cx);
// Writes io_count bytes of io_block; nothing when io_count is 0; a write that
// stores nothing is error 62. Does not reset status first.
u8 file_write_block(Context& cx);
u8 file_close(Context& cx);
// Deletes current_filename.
u8 file_delete(Context& cx);

// Runs the action inside GM_TOOLS of the start directory and always returns to
// start_dir; the result is the action's status, or 0xFF when GM_TOOLS could
// not be entered (already reported).
u8 with_tools_directory(Context& cx, const std::function<void(Context&)>& action);

// Open, read one block, close; the first failure is reported and ends it.
u8 read_whole_file(Context& cx);

}  // namespace korvex
