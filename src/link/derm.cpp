#include "link/derm.h"

namespace korvex {

u8 choose_link_target(Context&) {
    return kStatusOk;
}

}  // namespace korvex
