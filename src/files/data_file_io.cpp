// Reading a data file through the file services and making it the program's
// vehicle, system and capture data. The file is read and checked whole
// before anything of the program changes, so a refused file loses nothing.
#include <algorithm>
#include <cstring>
#include <string>

#include "files/data_file.h"
#include "link/capture_geometry.h"
#include "shell/errors.h"
#include "shell/screen.h"
#include "vehicle/definition_files.h"

namespace korvex {
namespace {

constexpr const char* kMasterCheckFile = "GMMASTR1.DDF";

// The largest file that parses: 100-byte frames, 30 DERM bytes, 65535 frames.
constexpr std::size_t kLargestDataFile =
    kDataHeaderLength + 2 + 2 + kMaxDermCodeBytes + 6 + 65535u * kMaxFrameLayout;

std::string filename(const ProgramState& st) {
    return {st.current_filename.data(), strnlen(st.current_filename.data(), 64)};
}

// The definitions must be there before the capture store is given up for them.
bool master_file_present(Context& cx) {
    const std::string data_name = filename(cx.st);
    const u8 result = with_tools_directory(cx, [](Context& c) {
        set_current_filename(c, kMasterCheckFile);
        c.st.status = kStatusOk;
        file_exists(c);
        if (c.st.status == kStatusOk || c.st.status == kStatusCancelled) return;
        // DOS answers 2 for a search whose path is gone, 18 for no such file.
        c.st.status = c.st.status == platform::dos_error::kFileNotFound
                          ? static_cast<u8>(platform::dos_error::kPathNotFound)
                          : static_cast<u8>(platform::dos_error::kFileNotFound);
        report_error(c);
    });
    set_current_filename(cx, data_name);
    return result == kStatusOk;
}

void wait_for_esc(Context& cx) {
    beep(cx);
    while (read_key(cx).scan != platform::scan::kEsc) beep(cx);
}

// Copies the buffer file's frames into the capture store from slot 0 up, as
// many as the whole store holds.
void read_buffer_frames(Context& cx, const DataFile& file) {
    auto& st = cx.st;
    show_status_text(cx, "");
    st.blink = st.prompts_flash;
    write_inverse_at(cx, 24, 16, "Loading, please wait...");
    st.blink = 0;
    const std::size_t length = file.frame_length;
    const std::size_t fits = st.capture_memory.size() / length;
    const std::size_t n = std::min(file.frame_count(), fits);
    std::copy_n(file.frames.begin(), n * length, st.capture_memory.begin());
    st.record_length = static_cast<u16>(n);
    st.prestore_length = file.prestore_length;
    if (n < file.frame_count()) {
        CursorKeeper keep(cx);
        show_error_wait_line(cx, "Not enough memory: ");
        const std::string count =
            std::to_string(n) + " of " + std::to_string(file.record_length) + " frames loaded";
        write_inverse_at(cx, 24, 27, count.c_str());
        hide_cursor(cx);
        wait_for_esc(cx);
        clear_row_24_inverse(cx);
    }
    st.trigger_slot = st.prestore_length;
    st.record_end = st.record_length;
    st.browse_pos = st.prestore_length;
    st.current_frame.fill(0);
    const std::size_t at = static_cast<std::size_t>(st.prestore_length) * length;
    if (at + length <= st.capture_memory.size())
        std::copy_n(st.capture_memory.begin() + static_cast<std::ptrdiff_t>(at), length,
                    st.current_frame.begin());
}

}  // namespace

void add_data_extension(Context& cx) {
    auto& f = cx.st.current_filename;
    const std::size_t end = strnlen(f.data(), 61);
    const std::size_t n = std::min<std::size_t>(4, f.size() - 1 - end);
    std::memcpy(f.data() + end, kDataExtension, n);
    f[end + n] = '\0';
}

FileResult load_data_file(Context& cx, DataFile& file) {
    auto& st = cx.st;
    if (const auto opened = reported(cx, file_open); opened != FileResult::kOk) return opened;
    std::vector<u8> bytes;
    for (;;) {
        if (file_read_block(cx) != kStatusOk) {
            quietly(cx, file_close);
            return report_failure(cx);
        }
        if (st.io_count == 0) break;
        if (bytes.size() + st.io_count > kLargestDataFile) {
            // Longer than any data file can be: not one of ours.
            quietly(cx, file_close);
            st.status = err::kDataError;
            return report_failure(cx);
        }
        bytes.insert(bytes.end(), st.io_block.begin(), st.io_block.begin() + st.io_count);
    }
    if (const auto closed = reported(cx, file_close); closed != FileResult::kOk) return closed;
    const ParseOutcome outcome = parse_data_file(bytes, file);
    if (!outcome.ok()) {
        st.status = outcome.error;
        return report_failure(cx);
    }
    return FileResult::kOk;
}

bool restore_data_file(Context& cx, const DataFile& file) {
    auto& st = cx.st;
    if (!master_file_present(cx)) return false;

    // Loading a definition uses the capture memory as scratch; a load that
    // fails gives the frames back, so the old capture stays with its system.
    const std::vector<u8> kept_capture = st.capture_memory;
    const std::string data_name = filename(st);
    set_current_filename(cx, file.system_id());
    st.status = kStatusOk;
    const u8 loaded = load_system_definition(cx);
    set_current_filename(cx, data_name);
    if (loaded != kStatusOk) {
        if (st.status != kStatusCancelled) report_error(cx);
        st.capture_memory = kept_capture;
        st.status = kStatusOk;
        return false;
    }
    const std::string code = file.system_code();
    std::copy_n(code.begin(), st.system_code.size(), st.system_code.begin());

    st.year_offset = file.year_offset;
    st.make_offset = file.make_offset;
    st.displacement_offset = file.displacement_offset;
    std::copy(file.vin.begin(), file.vin.end(), st.vin.begin());
    st.vin[file.vin.size()] = '\0';
    st.frame_length = file.frame_length;

    st.derm_code_bytes.fill(0);
    if (file.derm_data) {
        st.derm_frame_length = static_cast<u16>(file.derm_code_bytes.size());
        std::copy(file.derm_code_bytes.begin(), file.derm_code_bytes.end(),
                  st.derm_code_bytes.begin());
    }
    std::fill(st.capture_memory.begin(), st.capture_memory.end(), u8{0});
    if (file.is_buffer()) {
        st.capture_write_pos = 0;
        read_buffer_frames(cx, file);
    } else {
        st.current_frame.fill(0);
        std::copy(file.frames.begin(), file.frames.end(), st.current_frame.begin());
        std::copy(file.frames.begin(), file.frames.end(), st.capture_memory.begin());
        st.capture_write_pos = file.write_pos();
    }
    st.ecm_mode = 0;
    st.ecm_mode_item = 0;
    st.save_kind = file.is_buffer() ? 1 : 0;
    st.file_retrieved = 1;
    // The capture store holds the file's frames now, nothing unsaved.
    st.vehicle_data_unsaved = 0;
    st.status = kStatusOk;
    return true;
}

bool read_data_file(Context& cx) {
    auto& st = cx.st;
    bool restored = false;
    if (enter_directory(cx, st.data_dir.data()) == kStatusOk) {
        DataFile file;
        if (load_data_file(cx, file) == FileResult::kOk) restored = restore_data_file(cx, file);
    }
    enter_directory(cx, st.start_dir.data());
    st.status = kStatusOk;
    return restored;
}

}  // namespace korvex
