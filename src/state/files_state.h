// Fields of ProgramState: Data files, disk screen, translation and information viewer.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct FilesState {
    u8 save_kind = 0;       // 1 buffer file, 0 frame file: the Save choice or a retrieved kind
    u8 file_retrieved = 0;  // a retrieve reached the file's contents (cleared by the disk screen)
};

}  // namespace korvex
