#include "files/translation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "decode/data_screen.h"
#include "decode/text_output.h"
#include "files/data_file.h"
#include "files/file_list.h"
#include "files/save_retrieve.h"
#include "report/status_report.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/menu.h"
#include "shell/screen.h"

namespace korvex {
namespace {

enum class Target : u8 { kText, kDbase };

const MenuBar kTranslateMenu{
    "TRANSLATE:  Dbase  Exit  Text",
    {12, 19, 25},
    {5, 4, 4},
    {0x20, 0x12, 0x14},
    "Translate data file to Dbase III format$Exit this mode$"
    "Translate data file to ASCII text format$",
    2,
    1,
};

constexpr std::size_t kNameSearch = 61;  // the end of a name is looked for this far

std::string filename(const ProgramState& st) {
    return {st.current_filename.data(), strnlen(st.current_filename.data(), kNameSearch)};
}

void clear_row(Context& cx, int row) {
    cx.st.cursor_row = static_cast<u8>(row);
    cx.st.cursor_col = 0;
    clear_line(cx);
}

// A label and the name in inverse after it.
void show_name(Context& cx, int row, const char* label, int col) {
    put_string_at(cx, row, 0, label);
    write_inverse_at(cx, row, col, cx.st.current_filename.data());
}

// Appends the extension at the end of the typed name.
void add_extension(Context& cx, const char* extension) {
    std::string name = filename(cx.st);
    name += extension;
    set_current_filename(cx, name);
}

// One live-data pass over current_frame that writes nothing: the ECM code
// lists are rebuilt from the frame. No link runs, so nothing is stored.
void refresh_code_lists(Context& cx) {
    cx.st.quiet = kQuietDiscard;
    show_frame(cx);
}

// The translation into the open file. Errors on the way are shown there.
void write_output(Context& cx, Target target) {
    auto& st = cx.st;
    if (target == Target::kDbase) {
        st.quiet = kQuietTranslation;
        // A frame file has one record whatever the record length says.
        const u32 records = st.save_kind == 1 ? st.record_length : 1;
        if (write_dbase_header(cx, records) == kStatusOk) write_dbase_records(cx, records);
        return;
    }
    refresh_code_lists(cx);
    st.report_to_file = 1;
    write_report(cx);
}

// Creates the named file, writes the translation and closes it. Leaves status
// 0, or FFh when the failure has been shown (or abandoned).
u8 write_output_as(Context& cx, const std::string& name, Target target) {
    auto& st = cx.st;
    set_current_filename(cx, name);
    if (reported(cx, file_create) != FileResult::kOk) return st.status;
    const u16 browse = st.browse_pos;
    const u16 record = st.record_length;
    write_output(cx, target);
    st.quiet = 0;
    st.browse_pos = browse;
    st.record_length = record;
    const u8 written = st.status;
    if (written != kStatusOk) {
        quietly(cx, file_close);
        st.status = kStatusCancelled;
        return st.status;
    }
    reported(cx, file_close);
    return st.status;
}

// Writes beside an older file of the name and puts the new one in its place
// when it is whole, so a failure leaves the older file as it was.
void write_translation(Context& cx, const std::string& name, Target target) {
    auto& st = cx.st;
    const std::string stem = name.substr(0, name.size() - 4);
    const bool dbase = target == Target::kDbase;
    const std::string fresh = stem + (dbase ? ".DB$" : ".TX$");
    const std::string old = stem + (dbase ? ".DB~" : ".TX~");
    if (write_output_as(cx, fresh, target) != kStatusOk) {
        const u8 failure = st.status;
        st.status = kStatusOk;
        cx.pf.dos.remove(fresh);
        set_current_filename(cx, name);
        st.status = failure;
        report_failure(cx);
        return;
    }
    const u8 moved = replace_with_new_file(cx, name, fresh, old);
    set_current_filename(cx, name);
    // A DOS without rename gets the file written in its place.
    if (moved == platform::dos_error::kInvalidFunction) {
        write_output_as(cx, name, target);
        set_current_filename(cx, name);
        if (st.status == kStatusCancelled) return;
    }
    report_failure(cx);
}

// Steps 9 to 11: the destination's name, the question when it exists, the file.
void translate_to_destination(Context& cx, Target target) {
    auto& st = cx.st;
    for (;;) {
        put_string_at(cx, 23, 0, "Enter destination file to translate to...");
        if (enter_filename(cx) != kStatusOk) return;
        add_extension(cx, target == Target::kDbase ? ".DBF" : ".TXT");
        st.status = kStatusOk;
        file_exists(cx);
        if (st.status == kStatusOk) {
            if (confirm_overwrite(cx) != kStatusOk) continue;
        } else if (st.status != platform::dos_error::kFileNotFound &&
                   st.status != platform::dos_error::kNoMoreFiles) {
            report_failure(cx);
            return;
        }
        break;
    }
    const std::string name = filename(st);
    show_name(cx, 19, "OUTPUT FILE:", 13);
    clear_row(cx, 23);
    show_status_text(cx, "Translating...");
    hide_cursor(cx);
    write_translation(cx, name, target);
}

// Steps 3 to 11; every way out goes back to the caller's end step.
void translate_file(Context& cx, Target target) {
    auto& st = cx.st;
    if (enter_directory(cx, st.data_dir.data()) != kStatusOk) return;
    clear_screen_rows(cx, 0, 19);
    if (list_data_files(cx) != kStatusOk) return;
    put_string_at(cx, 23, 0, "Enter source file to translate from...");
    if (enter_filename_with_list(cx) != kStatusOk) return;
    add_data_extension(cx);
    clear_screen_rows(cx, 0, 20);
    show_name(cx, 18, "INPUT FILE:", 12);
    show_status_text(cx, "Loading source file...");
    clear_row(cx, 21);
    if (!read_data_file(cx)) return;
    if (enter_directory(cx, st.data_dir.data()) != kStatusOk) return;
    translate_to_destination(cx, target);
}

}  // namespace

u8 translate_data_file(Context& cx) {
    auto& st = cx.st;
    for (int row = 21; row <= 23; ++row) clear_row(cx, row);
    show_menu_prompt(cx);
    put_string_at(cx, 22, 0, kTranslateMenu.title);
    const u8 item = run_menu(cx, kTranslateMenu);
    if (item != 1) translate_file(cx, item == 0 ? Target::kDbase : Target::kText);

    settle_after_data_file(cx);
    enter_directory(cx, st.start_dir.data());
    st.status = kStatusOk;
    st.quiet = 0;
    st.report_to_file = 0;
    redraw_vehicle_header(cx);
    return kStatusOk;
}

}  // namespace korvex
