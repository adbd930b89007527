#include "config/configuration.h"

namespace korvex {

bool read_configuration_file(Context& cx) {
    cx.st.status = kStatusCancelled;
    return false;
}
bool write_configuration_file(Context&) { return false; }
void apply_configuration(Context&, bool) {}
u8 configure_command(Context&) { return 0; }

}  // namespace korvex
