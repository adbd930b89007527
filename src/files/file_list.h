// The list of data files that Retrieve, Delete and Translate offer: found in
// the current directory, sorted in the disk screen's key order, shown from row 1.
#pragma once

#include <string>
#include <vector>

#include "state/program_state.h"

namespace korvex {

inline constexpr std::size_t kMaxListedFiles = 152;

// Sorts names (up to 8 characters) in the key order: the end of a name first,
// then 1 to 9 and 0, the letters (either case), then & # @ ! % ` ' ( ) - _ /.
// Other characters sort after those, by their code.
std::vector<std::string> sort_file_names(std::vector<std::string> names);

// Finds *.GDF, keeps up to 152 names in file_list and file_list_count and
// shows them; "No Data Files Available In This Directory" when there are
// none. A failed search is reported as DIRECTORY PATH NOT FOUND: FFh.
u8 list_data_files(Context& cx);

// Clears the rows first to last.
void clear_screen_rows(Context& cx, int first, int last);

}  // namespace korvex
