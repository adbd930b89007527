/*
 * Runs the disk screen, where data files are deleted, retrieved, saved and translated. disk_menu
 * loops: it draws the drive, path and free space, takes a menu choice and calls the handler at the
 * same index in kDiskHandlers, until Exit is chosen. A handler's return value decides whether the
 * screen is drawn again, and file_retrieved in program state tells the end of the loop whether a
 * file was loaded. On leaving, the main screen is rebuilt.
 */
#include "files/disk_menu.h"

#include <array>
#include <span>
#include <string>

#include "decode/data_screen.h"
#include "decode/frame_layout.h"
#include "files/data_file.h"
#include "files/file_list.h"
#include "files/save_retrieve.h"
#include "files/translation.h"
#include "link/derm.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/menu.h"
#include "shell/screen.h"
#include "vehicle/vehicle_confirm.h"
#include "vehicle/vin_tables.h"

namespace korvex {
namespace {

const MenuBar kDiskMenu{
    "DISK:  Delete  Exit  Retrieve  Save  Translate",
    {7, 15, 21, 31, 37},
    {6, 4, 8, 4, 9},
    {0x20, 0x12, 0x13, 0x1F, 0x14},
    "Delete a disk file$"
    "Exit this mode$"
    "Load a data file from disk$"
    "Save a data file to disk$"
    "Translate a file to another format$",
    4,
    1,
};

// Must match the place of Exit in kDiskMenu and of the nullptr in kDiskHandlers.
constexpr u8 kExitItem = 1;
using DiskHandler = u8 (*)(Context& cx);
// Indexed by the menu's result, so the order must be that of kDiskMenu. The loop in disk_menu
// breaks on Exit before the call, so the empty entry is not called.
const std::array<DiskHandler, 5> kDiskHandlers{
    delete_data_file,     // Delete
    nullptr,              // Exit
    retrieve_data_file,   // Retrieve
    save_data_file,       // Save
    translate_data_file,  // Translate
};

void draw_disk_screen(Context& cx) {
    auto& st = cx.st;
    CursorKeeper keep(cx);
    clear_screen_rows(cx, 6, 22);
    st.direct_video = 1;
    draw_frame_row(cx, 5, 0xCC, 0xCD, 0xCF, 0xB9);
    for (int r = 6; r <= 10; ++r) draw_frame_row(cx, r, 0xBA, ' ', 0, 0xBA);
    put_string_at(cx, 6, 31, "DISK INFORMATION");
    draw_frame_row(cx, 7, 0xC7, 0xC4, 0, 0xB6);
    put_string_at(cx, 8, 1, "Current Drive......");
    put_string_at(cx, 9, 1, "Directory Path.....");
    put_string_at(cx, 10, 1, "Available Space....");
    draw_frame_row(cx, 11, 0xC8, 0xCD, 0, 0xBC);
    st.direct_video = 0;
    clear_screen_rows(cx, 22, 23);
    put_string_at(cx, 22, 0, kDiskMenu.title);

    const char letter = data_drive_letter(cx);
    const char drive[3] = {letter, ':', '\0'};
    put_string_at(cx, 8, 21, drive);
    put_string_at(cx, 9, 21, st.data_dir.data());
    // A drive beyond J has no number DOS could be asked with.
    const std::string free =
        (letter == '?' ? "0" : free_disk_space_text(cx, letter)) + " bytes free";
    put_string_at(cx, 10, 21, free.c_str());
}

// The main screen as the main menu shows it, every value written afresh.
void redraw_main_screen(Context& cx) {
    clear_screen(cx);
    draw_main_menu_line(cx);
    redraw_data_screen(cx);
}

}  // namespace

char current_drive_letter(Context& cx) {
    const u8 drive = cx.pf.dos.current_drive();
    // Drive 0 is A and 9 is J; from 10 on the answer is '?', which draw_disk_screen shows with 0
    // bytes free.
    return drive <= 9 ? static_cast<char>('A' + drive) : '?';
}

char data_drive_letter(Context& cx) {
    const auto& dir = cx.st.data_dir;
    const char c = dir[0];
    // A path such as C:\DATA names its own drive, and the letter is returned in the case it was
    // written. A path without a drive, such as \DATA, lies on the current one.
    if (dir[1] == ':' && ((c >= 'A' && c <= 'J') || (c >= 'a' && c <= 'j'))) return c;
    return current_drive_letter(cx);
}

u8 disk_menu(Context& cx) {
    auto& st = cx.st;
    // Cleared on entry, so a nonzero value after the loop means a file was restored during this
    // visit; restore_data_file sets it.
    st.file_retrieved = 0;
    bool draw = true;
    for (;;) {
        if (draw) draw_disk_screen(cx);
        clear_rows_16_17(cx);
        show_menu_prompt(cx);
        const u8 item = run_menu(cx, kDiskMenu);
        if (item == kExitItem) break;
        st.status = kStatusOk;
        // A cancelled command keeps the screen as it is; any other result has it drawn again, with
        // the free space read afresh.
        draw = kDiskHandlers[item](cx) != kStatusCancelled;
    }
    // Notices are looked up only when a file has brought in its own vehicle and system, and before
    // the main screen is redrawn. The span passes just the first entry of the table.
    if (st.file_retrieved != 0)
        show_matching_notices(cx, std::span<const SystemNotice>(kSystemNotices, 1));
    redraw_main_screen(cx);
    if (st.has_derm != 0) decode_derm_codes(cx);
    st.status = kStatusOk;
    return kStatusOk;
}

u8 delete_data_file(Context& cx) {
    auto& st = cx.st;
    // Each step runs only if the one before it succeeded; a failure or a cancel at any depth falls
    // through to the common ending below.
    if (enter_directory(cx, st.data_dir.data()) == kStatusOk) {
        clear_screen_rows(cx, 0, 19);
        if (list_data_files(cx) == kStatusOk) {
            st.blink = st.prompts_flash;
            put_string_at(cx, 0, 59, "CAUTION!  Delete Mode");
            st.blink = 0;
            put_string_at(cx, 23, 0, "Delete...");
            if (enter_filename_with_list(cx) == kStatusOk) {
                clear_row_24_inverse(cx);
                show_command_prompt(cx);
                write_inverse_at(cx, 24, 10, "DO YOU REALLY WANT TO DELETE THIS FILE? (Y/N)");
                hide_cursor(cx);
                beep(cx);
                u8 scan = 0;
                for (;;) {
                    scan = read_key(cx).scan;
                    // Only these three keys end the wait, and only 0x15 goes on to delete; another
                    // key beeps and the question stands.
                    if (scan == 0x15 || scan == 0x31 || scan == platform::scan::kEsc) break;
                    beep(cx);
                }
                if (scan == 0x15) {
                    // The name is completed only after the confirmation and must be complete
                    // before the delete: TEST becomes TEST.GDF.
                    add_data_extension(cx);
                    reported(cx, file_delete);
                }
            }
        }
    }
    // Runs on every path, so a failed or declined delete also ends in the start directory.
    enter_directory(cx, st.start_dir.data());
    st.status = kStatusOk;
    // Rows 0 to 19 were cleared for the file list, which took the vehicle header with them. The
    // disk screen itself is redrawn by disk_menu, because this returns kStatusOk even when nothing
    // was deleted.
    redraw_vehicle_header(cx);
    return kStatusOk;
}

}  // namespace korvex
