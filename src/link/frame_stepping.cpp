#include "link/frame_stepping.h"

namespace korvex {

// Until the capture store is in the program there is no frame to move to:
// the keys leave the data screen as it stands.
void step_newer(Context&) {}
void step_older(Context&) {}

}  // namespace korvex
