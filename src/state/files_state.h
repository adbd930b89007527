// Fields of ProgramState: Data files, disk screen, translation and information viewer.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct FilesState {
    // Screen slot of the field being converted in translation mode; its text
    // lands at byte (slot - 1) * 6 + 1 of the dBase record built in io_block.
    u8 translation_slot = 0;
};

}  // namespace korvex
