#include "files/translation.h"

namespace korvex {

u8 translate_data_file(Context&) {
    return kStatusOk;
}

}  // namespace korvex
