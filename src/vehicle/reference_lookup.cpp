// The VIN reference lookup: the file work around parse_vin_reference.
#include <span>

#include "shell/errors.h"
#include "shell/files.h"
#include "vehicle/definition_files.h"
#include "vehicle/reference_file.h"

namespace korvex {

namespace {

// Reads the file for the VIN's year into io_block and parses the io_count bytes there. The results
// are stored after the outcome is known to be good, so ref_count stays 0 on failure.
void lookup_inside_tools(Context& cx) {
    auto& st = cx.st;
    const char year = st.vin[9];
    const char engine = st.vin[7];
    set_current_filename(cx, reference_file_name(year));
    if (read_whole_file(cx) != kStatusOk) return;  // reported
    const auto m =
        parse_vin_reference(std::span<const u8>(st.io_block.data(), st.io_count), year, engine);
    if (!m.outcome.ok()) {
        st.status = m.outcome.error;
        report_error(cx);
        return;
    }
    st.ref_count = m.ref_count;
    st.ref_records = m.ref_records;
}

}  // namespace

u8 lookup_vin_reference(Context& cx) {
    // Cleared first so that records of an earlier VIN cannot be confirmed; confirm_vehicle answers
    // No to a count of 0.
    cx.st.ref_count = 0;
    return with_tools_directory(cx, lookup_inside_tools);
}

}  // namespace korvex
