// The diagnostic status report of the frame in current_frame: the title
// block, the vehicle, the ECM mode and PROM ID, every data field of the live
// screen and the trouble codes of the ECM and the air-bag module. It is built
// line by line in io_block and written to the open file (the printer device,
// or the text file of a translation).
#pragma once

#include <cstddef>

#include "state/program_state.h"

namespace korvex {

inline constexpr int kReportNameWidth = 31;            // a field's name and its dots
inline constexpr u16 kFirstDataLine = 22;              // lines before it never end a page
inline constexpr std::size_t kReportCodesLooked = 14;  // entries of each code list printed

// Dots that follow a field name of name_length characters: up to the value
// column, and one even when the name fills it.
int dots_after_name(std::size_t name_length);

// Writes the report from its first line to its end with quiet 1. Esc during
// printing offers Abort or Resume. Write errors are reported here. Returns
// 0, or 0xFF when the user aborted or a write failed (nothing more is sent).
u8 write_report(Context& cx);

}  // namespace korvex
