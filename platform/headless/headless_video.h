// The screen of headless runs: the cell buffer itself, presented to nobody.
#pragma once

#include "platform/video.h"

namespace korvex::platform {

class HeadlessVideo : public TextVideo {};

}  // namespace korvex::platform
