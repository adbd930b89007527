#include "shell/files.h"

namespace korvex {

void set_current_filename(Context&, std::string_view) {}
u8 enter_directory(Context& cx, const char*) { return cx.st.status; }
u8 file_exists(Context& cx) { return cx.st.status; }
u8 file_create(Context& cx) { return cx.st.status; }
u8 file_open(Context& cx) { return cx.st.status; }
u8 file_read_block(Context& cx) { return cx.st.status; }
u8 file_write_block(Context& cx) { return cx.st.status; }
u8 file_close(Context& cx) { return cx.st.status; }
u8 with_tools_directory(Context& cx, const std::function<void(Context&)>& action) {
    action(cx);
    return cx.st.status;
}
u8 read_whole_file(Context& cx) { return cx.st.status; }

}  // namespace korvex
