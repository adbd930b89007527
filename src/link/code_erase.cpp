#include "link/code_erase.h"

namespace korvex {

u8 erase_codes(Context&) {
    return kStatusOk;
}

}  // namespace korvex
