// Fields of ProgramState: Data files, disk screen, translation and information viewer.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct FilesState {};

}  // namespace korvex
