/*
 * Saves the capture buffer or one frame to a data file, and loads such a file back as the current
 * data. Both commands enter the data directory, ask for a name, do their work and return to the
 * start directory, with status reset at the end because errors have been shown by then. A save
 * goes to a temporary name first and replaces the old file afterwards; save_kind decides whether
 * frames follow the header. Header and frames share io_block, so the header must be written out
 * before the first filling of frames.
 */
#include "files/save_retrieve.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "decode/data_screen.h"
#include "files/data_file.h"
#include "files/file_list.h"
#include "link/capture_geometry.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/menu.h"
#include "shell/screen.h"
#include "vehicle/model_selection.h"

namespace korvex {
namespace {

const MenuBar kSaveMenu{
    "SAVE:  Buffer  Frame",
    {7, 15},
    {6, 5},
    {0x30, 0x21},
    "Save entire contents of capture buffer$Save currrently displayed data frame$",
    1,
    0,
};

// The scan stops at 64 bytes even without a terminator. The result is a copy, needed because
// current_filename is overwritten while the file is written.
std::string filename(const ProgramState& st) {
    return {st.current_filename.data(), strnlen(st.current_filename.data(), 64)};
}

void show_flashing_status(Context& cx, const char* text) {
    show_status_text(cx, "");
    cx.st.blink = cx.st.prompts_flash;
    write_inverse_at(cx, 24, 16, text);
    cx.st.blink = 0;
    hide_cursor(cx);
}

// Creates the named file and writes the header and, for a buffer file, the
// frames; closed on every path. Leaves status 0, or the failure unreported.
u8 write_data_file_as(Context& cx, const std::string& name) {
    auto& st = cx.st;
    set_current_filename(cx, name);
    if (file_create(cx) != kStatusOk) return st.status;
    // The header of a buffer file carries no frame but the buffer markers.
    DataFile f = data_file_from_state(st, kFrameFileKind);
    if (st.save_kind == 1) {
        f.kind = kBufferFileKind;
        f.frames.clear();
        f.record_length = st.record_length;
        f.prestore_length = st.prestore_length;
    }
    const std::vector<u8> header = data_file_head(f);
    std::copy(header.begin(), header.end(), st.io_block.begin());
    st.io_count = static_cast<u16>(header.size());
    st.status = kStatusOk;
    file_write_block(cx);
    if (st.status == kStatusOk && st.save_kind == 1) write_buffer_frames(cx);
    // The close runs even after a failed write, and the write's failure takes precedence over the
    // close's.
    const u8 written = st.status;
    const u8 closed = quietly(cx, file_close);
    st.status = written != kStatusOk ? written : closed;
    return st.status;
}

// Writes the file beside the old one and puts it in place when it is whole,
// so a full disk, a failing write or a failed rename leaves the old file.
bool write_data_file(Context& cx, const std::string& name) {
    auto& st = cx.st;
    const std::string fresh = sibling_name(name, "GD$"), old = sibling_name(name, "GD~");
    if (write_data_file_as(cx, fresh) != kStatusOk) {
        const u8 failure = st.status;
        // Status is cleared for the removal and restored after it, so the report is about the
        // failed writing, with the user's chosen name current again.
        st.status = kStatusOk;
        cx.pf.dos.remove(fresh);
        set_current_filename(cx, name);
        st.status = failure;
        return report_failure(cx) == FileResult::kOk;
    }
    const u8 moved = replace_with_new_file(cx, name, fresh, old);
    set_current_filename(cx, name);
    // A DOS without rename gets the file written in its place.
    if (moved == platform::dos_error::kInvalidFunction) {
        write_data_file_as(cx, name);
        set_current_filename(cx, name);
    }
    return report_failure(cx) == FileResult::kOk;
}

}  // namespace

u8 write_buffer_frames(Context& cx) {
    auto& st = cx.st;
    show_flashing_status(cx, "Saving, please wait...");
    const std::size_t length = st.frame_length;
    // Leaves before the divisions below; the file then holds the header alone.
    if (length == 0) return st.status;
    // Whole frames only: with a block of 1000 bytes and frames of 300, seven frames go out as 3, 3
    // and 1, the first filling being 900 bytes.
    const u32 per_filling = static_cast<u32>(st.io_block.size() / length);
    const std::size_t slots = st.capture_memory.size() / length;
    for (u32 i = 0; i < st.record_length && st.status == kStatusOk;) {
        const u32 n = std::min<u32>(per_filling, st.record_length - i);
        for (u32 k = 0; k < n; ++k) {
            const std::size_t slot =
                time_order_slot(i + k, st.capture_write_pos, st.prestore_length);
            u8* to = st.io_block.data() + k * length;
            // A slot outside the capture memory is written as zeros, so the frames after it keep
            // their place in the file.
            if (slot < slots)
                std::copy_n(st.capture_memory.begin() + static_cast<std::ptrdiff_t>(slot * length),
                            length, to);
            else
                std::fill_n(to, length, u8{0});
        }
        st.io_count = static_cast<u16>(n * length);
        file_write_block(cx);
        i += n;
    }
    return st.status;
}

u8 save_data_file(Context& cx) {
    auto& st = cx.st;
    st.cursor_row = 22;
    clear_line(cx);
    put_string_at(cx, 22, 0, kSaveMenu.title);
    show_menu_prompt(cx);
    // Item 0, Buffer, gives save_kind 1; any other result saves the frame.
    st.save_kind = run_menu(cx, kSaveMenu) == 0 ? 1 : 0;
    if (enter_directory(cx, st.data_dir.data()) == kStatusOk) {
        for (;;) {
            put_string_at(cx, 23, 0, "Save...");
            if (enter_filename(cx) != kStatusOk) break;
            add_data_extension(cx);
            st.status = kStatusOk;
            file_exists(cx);
            // Status 0 means the name is taken. Declining to overwrite asks for a name again, a
            // not-found code goes on to the writing, and another error ends the command.
            if (st.status == kStatusOk) {
                if (confirm_overwrite(cx) != kStatusOk) continue;
            } else if (st.status != platform::dos_error::kFileNotFound &&
                       st.status != platform::dos_error::kNoMoreFiles) {
                report_failure(cx);
                break;
            }
            // A failed write leaves the unsaved mark set.
            if (write_data_file(cx, filename(st))) st.vehicle_data_unsaved = 0;
            break;
        }
    }
    enter_directory(cx, st.start_dir.data());
    st.status = kStatusOk;
    return kStatusOk;
}

void settle_after_data_file(Context& cx) {
    auto& st = cx.st;
    // Translate reads save_kind to count its records, so this must come after the translation. It
    // runs there even when no file was read.
    st.save_kind = 0;
    compute_capture_geometry(cx);
    st.browse_pos = st.trigger_slot;
    st.data_page = 1;
    find_mode_group(cx);
}

u8 retrieve_data_file(Context& cx) {
    auto& st = cx.st;
    if (enter_directory(cx, st.data_dir.data()) == kStatusOk) {
        clear_screen_rows(cx, 0, 19);
        if (list_data_files(cx) == kStatusOk) {
            put_string_at(cx, 23, 0, "Retrieve...");
            if (enter_filename_with_list(cx) == kStatusOk) {
                add_data_extension(cx);
                read_data_file(cx);
                settle_after_data_file(cx);
            }
        }
    }
    enter_directory(cx, st.start_dir.data());
    // The file list has used rows 0 to 19, where the header box stands.
    redraw_vehicle_header(cx);
    st.status = kStatusOk;
    st.current_code_count = 0;
    return kStatusOk;
}

void redraw_vehicle_header(Context& cx) {
    auto& st = cx.st;
    CursorKeeper keep(cx);
    clear_screen_rows(cx, 0, 20);
    // direct_video is on for the title and box and off again before the vehicle's texts. The codes
    // are code page 437 line characters: a double border with single lines inside.
    st.direct_video = 1;
    put_string_at(cx, 0, 37, "KORVEX ");
    draw_frame_row(cx, 1, 0xC9, 0xCD, 0xD1, 0xBB);
    draw_frame_row(cx, 2, 0xBA, ' ', 0xB3, 0xBA);
    draw_frame_row(cx, 3, 0xC7, 0xC4, 0xC5, 0xB6);
    draw_frame_row(cx, 4, 0xBA, ' ', 0xB3, 0xBA);
    draw_frame_row(cx, 5, 0xC8, 0xCD, 0xCF, 0xBC);
    st.direct_video = 0;
    draw_vehicle_header(cx);
}

}  // namespace korvex
