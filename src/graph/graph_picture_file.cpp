/*
 * Encodes the graph as PNG and writes it in pieces through io_block and the shell's file calls.
 * The search for a free name also sets the current filename, so it must run before file_create.
 * The number found is kept in graph_pictures_saved, and the next search starts behind it.
 */
#include "graph/graph_picture_file.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "shell/errors.h"
#include "shell/files.h"
#include "shell/screen.h"

namespace korvex {
namespace {

constexpr int kMaxPictures = 999;

std::string picture_name(int n) {
    char name[24];
    std::snprintf(name, sizeof name, "GRAPH%03d.PNG", n);
    return name;
}

// The first name not in the start directory; empty when all are taken.
std::string free_picture_name(Context& cx) {
    for (int n = cx.st.graph_pictures_saved + 1; n <= kMaxPictures; ++n) {
        set_current_filename(cx, picture_name(n));
        // Resets status before each probe, so the result of the last one cannot carry over. Any
        // answer but kStatusOk counts as a free name.
        cx.st.status = kStatusOk;
        if (file_exists(cx) != kStatusOk) {
            cx.st.status = kStatusOk;
            cx.st.graph_pictures_saved = static_cast<u16>(n);
            return picture_name(n);
        }
    }
    return {};
}

// The bytes in io_block-sized pieces; false after a failure (reported).
bool write_bytes(Context& cx, const std::vector<u8>& bytes) {
    auto& st = cx.st;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(bytes.size() - at, st.io_block.size());
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, st.io_block.begin());
        st.io_count = static_cast<u16>(n);
        if (file_write_block(cx) != kStatusOk) return false;
        at += n;
    }
    return true;
}

}  // namespace

bool save_graph_picture(Context& cx) {
    auto& st = cx.st;
    const std::vector<u8> png = cx.pf.graphics.encode_png();
    if (png.empty()) return false;
    const u8 saved_quiet = st.quiet;
    st.quiet = 0;
    const std::string name = free_picture_name(cx);
    bool ok = !name.empty();
    if (ok && file_create(cx) == kStatusOk) {
        ok = write_bytes(cx, png);
        // Kept because file_close and the removal may change status, and the report below needs
        // the cause of the failed write.
        const u8 write_status = st.status;
        file_close(cx);
        if (!ok) {
            // A cut picture is worth nothing: it goes.
            cx.pf.dos.remove(name);
            st.status = write_status;
        } else {
            // A failed close also counts as a failed save, although the file is then not removed.
            ok = st.status == kStatusOk;
        }
    } else {
        ok = false;
    }
    if (ok) {
        clear_row_24_inverse(cx);
        write_inverse_at(cx, 24, 10, ("GRAPH PICTURE SAVED AS " + name).c_str());
    } else if (st.status != kStatusOk && st.status != kStatusCancelled) {
        report_error(cx);
    }
    // Failure is told by the return value alone; status goes back to OK in every case.
    st.status = kStatusOk;
    st.quiet = saved_quiet;
    return ok;
}

}  // namespace korvex
