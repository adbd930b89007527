#include "shell/pending_commands.h"

#include "shell/errors.h"
#include "shell/files.h"
#include "shell/screen.h"

namespace korvex::pending {

u8 show_information_file(Context& cx) {
    auto& st = cx.st;
    clear_screen(cx);
    const u8 saved = st.inverse;
    st.inverse = 1;
    st.cursor_row = 24;
    clear_line(cx);
    put_string_at(cx, 24, 0, "PROGRAM STATUS:");
    put_string_at(cx, 24, 16, "Loading Information File...");
    st.inverse = saved;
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
u8 link_command(Context&) {
    return kStatusOk;
}
u8 mode_command(Context&) {
    return kStatusOk;
}
u8 print_command(Context&) {
    return kStatusOk;
}

}  // namespace korvex::pending
