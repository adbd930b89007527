// Fields of ProgramState: Configuration settings (GMDFLT.DAT) and the Configure screen.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct ConfigState {
    u8 page_length = 66;              // report lines per page, 25 to 99
    u8 vehicle_port = 1;              // 0 Lpt1 (3BCh), 1 Lpt2 (378h), 2 Lpt3 (278h)
    u8 printer_port = 0;              // 0..2 Lpt1..Lpt3, 3 Com1, 4 Com2
    std::array<char, 65> data_dir{};  // saved data files; start_dir when the file's path is empty
    std::array<char, 71> report_subtitle{};  // NUL-padded, empty = no subtitle
    std::array<u8, 200>
        config_copy{};  // io_block as read, to tell whether Configure changed anything
};

}  // namespace korvex
