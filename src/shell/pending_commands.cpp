/*
 * Commands that do no work and return kStatusOk, so a menu loop simply carries on.
 */
#include "shell/pending_commands.h"

#include "shell/errors.h"
#include "shell/files.h"
#include "shell/screen.h"

namespace korvex::pending {

u8 disk_command(Context&) {
    return kStatusOk;
}
u8 link_command(Context&) {
    return kStatusOk;
}
u8 mode_command(Context&) {
    return kStatusOk;
}

}  // namespace korvex::pending
