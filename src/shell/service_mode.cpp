#include "shell/service_mode.h"

namespace korvex {

u8 run_service_mode(Context& /*cx*/) { return kStatusCancelled; }

}  // namespace korvex
