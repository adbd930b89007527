#include "shell/pending_commands.h"

#include "shell/errors.h"
#include "shell/files.h"
#include "shell/screen.h"

namespace korvex::pending {

u8 show_information_file(Context& cx) {
    auto& st = cx.st;
    clear_screen(cx);
    show_status_text(cx, "Loading Information File...");
    set_current_filename(cx, "KVXINFO.TXT");
    st.quiet = 0;
    st.status = platform::dos_error::kFileNotFound;
    report_error(cx);
    return kStatusCancelled;
}

u8 disk_command(Context&) {
    return kStatusOk;
}
u8 graph_command(Context&) {
    return kStatusOk;
}
u8 print_command(Context&) {
    return kStatusOk;
}

}  // namespace korvex::pending
