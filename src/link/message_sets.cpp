#include "link/message_sets.h"

namespace korvex {

u8 poll_frame(Context&) {
    return kLineFailed;
}

}  // namespace korvex
