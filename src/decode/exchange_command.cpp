/*
 * Lets the user swap the screen slots of two fields and saves the result. exchange_command reads
 * the system's definition record into io_block, then repeats: two selections, swap_record_slots on
 * a copy, the copy put back, the frame layout rebuilt, the screen redrawn. Leaving the loop after
 * at least one swap stores the record and calls write_master_image, which writes the image in
 * capture_memory to the master file. That last step reuses io_block as its block buffer, so the
 * record has to be stored first.
 */
#include "decode/exchange_command.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "decode/data_screen.h"
#include "decode/field_selection.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/screen.h"
#include "vehicle/definition_files.h"
#include "vehicle/definition_record.h"

namespace korvex {
namespace {

void prompt(Context& cx, const char* text) {
    clear_row_24_inverse(cx);
    show_command_prompt(cx);
    write_inverse_at(cx, 24, 10, text);
}

bool confirmed(Context& cx) {
    prompt(cx, "CURRENT VEHICLE DATA WILL BE LOST, DO YOU WANT TO CONTINUE? (Y/N)  ");
    hide_cursor(cx);
    for (;;) {
        const u8 scan = read_key(cx).scan;
        // Scan codes are tested, not characters, so Y and y both count. Other keys beep and the
        // wait goes on.
        if (scan == 0x15) return true;
        if (scan == 0x31 || scan == platform::scan::kEsc) return false;
        beep(cx);
    }
}

void report(Context& cx, u8 error) {
    cx.st.status = error;
    report_error(cx);
}

// Writes the master image as a new file and only then puts it in place of the
// old one, so a failure part-way leaves the old file whole under its name.
void write_master_image(Context& cx) {
    auto& st = cx.st;
    auto& dos = cx.pf.dos;
    const std::string master(st.current_filename.data());
    const std::string stem = master.substr(0, master.find('.'));
    const std::string fresh = stem + ".NEW";
    const std::string old = stem + ".OLD";
    const std::size_t length =
        std::min<std::size_t>(st.master_image_length, st.capture_memory.size());

    // The file calls work on the current filename, so it is switched to the new file here, and
    // each way out of the function puts the master name back.
    set_current_filename(cx, fresh);
    if (file_create(cx) != kStatusOk) {
        set_current_filename(cx, master);
        report_failure(cx);
        return;
    }
    for (std::size_t done = 0; done < length && st.status == kStatusOk;) {
        const std::size_t n = std::min(length - done, st.io_block.size());
        std::copy_n(st.capture_memory.begin() + static_cast<std::ptrdiff_t>(done), n,
                    st.io_block.begin());
        st.io_count = static_cast<u16>(n);
        file_write_block(cx);
        done += n;
    }
    const u8 written = st.status;
    const u8 closed = quietly(cx, file_close);
    if (written != kStatusOk || closed != kStatusOk) {
        const u8 failure = written != kStatusOk ? written : closed;
        // The status is cleared for the clean-up calls and then set again, so report_failure sees
        // the write or close failure that led here.
        st.status = kStatusOk;
        dos.remove(fresh);
        set_current_filename(cx, master);
        st.status = failure;
        report_failure(cx);
        return;
    }
    set_current_filename(cx, master);
    replace_with_new_file(cx, master, fresh, old);
    report_failure(cx);
}

}  // namespace

bool swap_record_slots(std::span<const u8> record, std::span<u8> working, u8 a, u8 b) {
    // Reads record and writes working, so a slot just changed to b is not taken for b and turned
    // back to a. Slots 3, 7, 3 with a = 3 and b = 7 become 7, 3, 7.
    auto swap_at = [&](std::size_t at) {
        if (record[at] == a) working[at] = b;
        if (record[at] == b) working[at] = a;
    };
    std::size_t p = kLayoutStart;
    while (p < record.size()) {
        const u8 kind = record[p++];
        if (kind == kLayoutEnd) return true;
        if (kind == kKindBitFlags) {
            for (int bit = 0; bit < 8; ++bit) {
                if (p >= record.size()) return false;
                if (record[p] == kEmptyBit) {
                    ++p;
                    continue;
                }
                if (p + 3 > record.size()) return false;
                swap_at(p + 2);  // code, name, slot
                p += 3;
            }
        } else if (kind == kKindValueByte) {
            if (p + 3 > record.size()) return false;
            swap_at(p + 1);  // code, slot, name
            p += 3;
        } else if (kind == kKindCurrentCodes || kind == kKindHistoryCodes) {
            // Needs no bounds test of its own: p past the end closes the loop, and the function
            // returns false, as for a list without its end mark.
            p += 8;
        } else if (kind == kKindPromIdByte) {
            p += 1;
        } else {
            return false;
        }
    }
    return false;
}

u8 exchange_command(Context& cx) {
    auto& st = cx.st;
    if (!confirmed(cx)) return kStatusOk;
    st.current_frame.fill(0x00);
    // With 00h in one frame and FFh in the other, every byte counts as changed for the redraw.
    st.previous_frame.fill(0xFF);
    clear_screen(cx);
    redraw_data_screen(cx);

    st.status = kStatusOk;
    set_current_filename(cx, std::string(st.system_id.data(), strnlen(st.system_id.data(), 7)));
    with_tools_directory(cx, [](Context& c) { read_definition_record(c); });
    bool swapped = false;
    if (st.status == kStatusOk) {
        // The record must reach the layout list, begin with its mark and carry this system's
        // 7-byte id before its slots are touched.
        if (st.definition_record_length < kLayoutStart || st.io_block[0] != kRecordStart ||
            std::memcmp(&st.io_block[1], st.system_id.data(), 7) != 0) {
            report(cx, err::kFileIdMismatch);
        } else {
            for (;;) {
                st.cursor_row = 22;
                clear_line(cx);
                put_string_at(cx, 22, 0, "Exchange:");
                show_esc_exit_prompt(cx);
                write_inverse_at(cx, 24, 10, "SELECT FIRST DATA FIELD TO EXCHANGE");
                u8 first = 0;
                if (select_field(cx, false, first) != kSelectEnter) break;
                // Marked so that draw_field_list blinks the first field again if choosing the
                // second one redraws the page.
                st.marked_slots[0] = first;
                if (const auto cell = slot_cell(first)) {
                    st.cursor_row = static_cast<u8>(cell->row);
                    st.cursor_col = static_cast<u8>(cell->col);
                    blink_cells(cx, kNameCells);
                }
                write_inverse_at(cx, 24, 10, "SELECT SECOND DATA FIELD TO EXCHANGE");
                u8 second = first;
                if (select_field(cx, true, second) != kSelectEnter) break;

                // swap_record_slots can stop half-way through a damaged list, so it works on a
                // copy, and io_block changes only once the whole list has been read.
                std::vector<u8> working(st.io_block.begin(),
                                        st.io_block.begin() + st.definition_record_length);
                const std::span<const u8> current(st.io_block.data(), st.definition_record_length);
                if (!swap_record_slots(current, working, first, second)) {
                    report(cx, err::kDataError);
                    break;
                }
                std::copy(working.begin(), working.end(), st.io_block.begin());
                st.marked_slots[0] = 0;
                if (rebuild_frame_layout(cx) != kStatusOk) break;
                swapped = true;
                clear_screen(cx);
                redraw_data_screen(cx);
            }
            if (swapped) {
                // The loop may have ended with another status, which the test after the store
                // would take for a failure to store.
                st.status = kStatusOk;
                store_definition_record(cx);
                if (st.status != kStatusOk)
                    report_error(cx);
                else
                    with_tools_directory(cx, write_master_image);
            }
        }
    }
    st.status = kStatusOk;
    st.marked_slots[0] = 0;
    // capture_memory held the master image that write_master_image reads, so it is emptied and the
    // image length zeroed along with it.
    std::fill(st.capture_memory.begin(), st.capture_memory.end(), u8{0});
    st.master_image_length = 0;
    redraw_data_screen(cx);
    return kStatusOk;
}

}  // namespace korvex
