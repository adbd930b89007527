// The PC the program runs on, as one bundle of backend references.
#pragma once

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace korvex::platform {

struct Platform {
    TextVideo& video;
    Keyboard& keyboard;
    Machine& machine;
    Dos& dos;
    // The graphics screen; a platform that names none has no adapter.
    Graphics& graphics = no_graphics();
};

}  // namespace korvex::platform
