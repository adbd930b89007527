#include "link/frame_stepping.h"

#include "shell/screen.h"

namespace korvex {

// No capture store yet: there is never a frame to move to.
void step_newer(Context& cx) {
    beep(cx);
}
void step_older(Context& cx) {
    beep(cx);
}

}  // namespace korvex
