// The PC the program runs on, as one bundle of backend references.
#pragma once

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace korvex::platform {

struct Platform {
    TextVideo& video;
    Keyboard& keyboard;
    Machine& machine;
    Dos& dos;
};

}  // namespace korvex::platform
