// The Configure screen: the settings of GMDFLT.DAT shown in one frame and
// changed one at a time in io_block, saved only after the UPDATE question.
#include "config/configuration.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "config/settings_bytes.h"
#include "config/settings_menu.h"
#include "decode/text_output.h"
#include "shell/screen.h"

namespace korvex {

namespace {

// The index is the port number as stored in the settings, and also the item's place in the port
// menus, so a menu result can be stored as it is.
constexpr const char* kPortNames[5] = {"Lpt1", "Lpt2", "Lpt3", "Com1", "Com2"};

const char* port_name(u8 v) {
    // The number may come straight from the file, so values from 5 up show a placeholder instead
    // of reading past the table.
    return v < 5 ? kPortNames[v] : "????";
}

// The first two numbers are the column and width of each word in the CONFIGURE prompt:
// "CONFIGURE:" and two blanks take 12 cells, so Communication is at 12 with width 13, and
// Directory at 12 + 13 + 2 = 27. A change to the prompt text has to be matched here.
constexpr SettingsMenuItem kConfigureItems[] = {
    {12, 13, 0x2E, "Select vehicle communication port"},
    {27, 9, 0x20, "Set vehicle data directory path"},
    {38, 4, 0x12, "Exit this mode"},
    {44, 6, 0x26, "Set printer page length"},
    {52, 7, 0x19, "Select printer communication port"},
    {61, 8, 0x1F, "Set subtitle for diagnostic report printouts"},
    {71, 3, 0x2F, "Set default vehicle identification number"},
};
// Same order as kConfigureItems, since configure_command switches on the index the menu returns.
enum ConfigureItem : u8 {
    kCommunication,
    kDirectory,
    kExit,
    kLength,
    kPrinter,
    kSubtitle,
    kVinItem
};

// The columns point at the port names, not at the digits before them: "1)" stands at 28 and Lpt1
// at 31.
constexpr SettingsMenuItem kVehiclePortItems[] = {
    {31, 4, 0x02, "Parallel port 1  (hardware address 03BCh, usually located on mono video card)"},
    {40, 4, 0x03, "Parallel port 2  (hardware address 0378h, standard for most PC's & laptops)"},
    {49, 4, 0x04, "Parallel port 3  (hardware address 0278h, alternate/secondary printer port)"},
};

constexpr SettingsMenuItem kPrinterPortItems[] = {
    {17, 4, 0x02, "DOS parallel printer port 1"},
    {26, 4, 0x03, "DOS parallel printer port 2"},
    {35, 4, 0x04, "DOS parallel printer port 3"},
    {44, 4, 0x05, "Serial port 1"},
    {53, 4, 0x06, "Serial port 2"},
};

// Yes has to stay first: ask_update takes index 0 as consent.
constexpr SettingsMenuItem kUpdateItems[] = {
    {9, 3, 0x15, "Save configuration changes"},
    {14, 2, 0x31, "Do not save configuration changes"},
};

u8* buffer(Context& cx) {
    return cx.st.io_block.data();
}
// Points into io_block itself, so typing into this text changes the settings block directly.
char* buffer_text(Context& cx, std::size_t offset) {
    return reinterpret_cast<char*>(buffer(cx) + offset);
}

void upper_case(char* text, std::size_t n) {
    // The cast to u8 matters: toupper is undefined for negative values, which a signed char above
    // 7Fh would give.
    for (std::size_t i = 0; i < n; ++i)
        text[i] = static_cast<char>(std::toupper(static_cast<u8>(text[i])));
}

void draw_configure_screen(Context& cx) {
    cx.st.direct_video = 1;
    clear_screen(cx);
    put_string_at(cx, 0, 26, "KORVEX CONFIGURATION SETTINGS");
    // Rows 1 to 5 have a centre divider between two columns of settings; the rows below pass 0 in
    // its place, as the path and subtitle may run across the middle.
    draw_frame_row(cx, 1, 0xC9, 0xCD, 0xD1, 0xBB);
    draw_frame_row(cx, 2, 0xBA, ' ', 0xB3, 0xBA);
    draw_frame_row(cx, 3, 0xC7, 0xC4, 0xC5, 0xB6);
    draw_frame_row(cx, 4, 0xBA, ' ', 0xB3, 0xBA);
    draw_frame_row(cx, 5, 0xC7, 0xC4, 0xC1, 0xB6);
    for (int row : {6, 8, 9}) draw_frame_row(cx, row, 0xBA, ' ', 0, 0xBA);
    draw_frame_row(cx, 7, 0xC7, 0xC4, 0, 0xB6);
    draw_frame_row(cx, 10, 0xC8, 0xCD, 0, 0xBC);
    put_string_at(cx, 2, 1, "Default VIN:");
    put_string_at(cx, 2, 40, "Printer page length:");
    put_string_at(cx, 4, 1, "Vehicle port:");
    put_string_at(cx, 4, 40, "Printer port:");
    put_string_at(cx, 6, 1, "Data directory path:");
    put_string_at(cx, 8, 1, "Report subtitle:");
    cx.st.direct_video = 0;
}

void show_page_length(Context& cx) {
    // The formatted text is a temporary that lives until the end of this statement, so its pointer
    // must not be kept.
    write_inverse_at(cx, 2, 61, format_decimal32(buffer(cx)[cfg::kPageLength]).data());
}

void show_data_dir(Context& cx) {
    if (buffer(cx)[cfg::kDataDir] != 0) write_inverse_at(cx, 6, 22, buffer_text(cx, cfg::kDataDir));
}

void show_subtitle(Context& cx) {
    if (buffer(cx)[cfg::kSubtitle] != 0)
        write_inverse_at(cx, 9, 2, buffer_text(cx, cfg::kSubtitle));
}

void show_configure_values(Context& cx) {
    write_inverse_at(cx, 2, 14, buffer_text(cx, cfg::kVin));
    show_page_length(cx);
    write_inverse_at(cx, 4, 15, port_name(buffer(cx)[cfg::kVehiclePort]));
    write_inverse_at(cx, 4, 54, port_name(buffer(cx)[cfg::kPrinterPort]));
    show_data_dir(cx);
    show_subtitle(cx);
}

// Ports take effect at once, whether or not the changes are saved later.
void choose_vehicle_port(Context& cx) {
    // The stored port only picks the starting item and is clamped to this menu's last index: a
    // stored 4 (Com2) starts at 2, Lpt3.
    const u8 v =
        run_settings_menu(cx, "VEHICLE COMMUNICATION PORT: 1) Lpt1  2) Lpt2  3) Lpt3",
                          kVehiclePortItems, std::min<u8>(buffer(cx)[cfg::kVehiclePort], 2));
    // The block's copy is what gets compared and saved on leaving; the copy in the program state
    // is the one in force.
    buffer(cx)[cfg::kVehiclePort] = v;
    cx.st.vehicle_port = v;
    write_inverse_at(cx, 4, 15, port_name(v));
}

void choose_printer_port(Context& cx) {
    // All five ports are offered here, so the clamp to 4 matters only for a stored number outside
    // the table.
    const u8 v =
        run_settings_menu(cx, "PRINTER PORT: 1) Lpt1  2) Lpt2  3) Lpt3  4) Com1  5) Com2",
                          kPrinterPortItems, std::min<u8>(buffer(cx)[cfg::kPrinterPort], 4));
    buffer(cx)[cfg::kPrinterPort] = v;
    cx.st.printer_port = v;
    write_inverse_at(cx, 4, 54, port_name(v));
}

// Starts a text dialog: prompt on row 24, the entry line on row 22 (and the
// label on row 21 when there is one), block cursor at the first cell.
void start_text_dialog(Context& cx, const char* prompt, const char* label, const char* line1,
                       const char* line2, int cursor_col) {
    show_dialog_prompt(cx, prompt);
    clear_row(cx, 23);
    clear_row(cx, 22);
    if (label != nullptr) {
        clear_row(cx, 21);
        put_string_at(cx, 21, 0, label);
    }
    put_string_at(cx, 22, 0, line1);
    // Continues the entry line in the right half of the row; only the subtitle dialog needs it.
    if (line2 != nullptr) put_string_at(cx, 22, 40, line2);
    cx.st.cursor_row = 22;
    // The column where typing starts: 0 when line1 is all entry cells, otherwise just past the
    // label it holds, such as 24 after "LINES PER PAGE (25-99): ".
    cx.st.cursor_col = static_cast<u8>(cursor_col);
    cursor_block(cx);
}

void enter_data_directory(Context& cx) {
    char* path = buffer_text(cx, cfg::kDataDir);
    char before[cfg::kDataDirField];
    // The field is edited in place, so the old path is kept here and put back if the entry does
    // not end with kStatusOk.
    std::memcpy(before, path, sizeof before);
    start_text_dialog(cx, "ENTER NEW DIRECTORY PATH, THEN PRESS \"Enter\"",
                      "DATA DIRECTORY PATH:", "________________________________________", nullptr,
                      0);
    // One less than the field size, which leaves room for a terminating zero.
    const TextFieldResult r = enter_text_field(cx, path, cfg::kDataDirField - 1, kAcceptPath);
    if (r.status != kStatusOk) {
        std::memcpy(path, before, sizeof before);
    } else {
        upper_case(path, r.count);
        // Zeroes the rest of the field, so that no tail of a longer old path follows a shorter new
        // one on the screen, in the file or in the comparison on leaving.
        std::memset(path + r.count, 0, cfg::kDataDirField - r.count);
        // Blanks the row first: show_data_dir writes nothing for an empty path and would not cover
        // the end of a longer one.
        draw_frame_row(cx, 6, 0xBA, ' ', 0, 0xBA);
        put_string_at(cx, 6, 1, "Data directory path:");
        show_data_dir(cx);
    }
    clear_row(cx, 21);
    cursor_normal(cx);
}

void enter_page_length(Context& cx) {
    for (;;) {
        start_text_dialog(cx, "ENTER NEW PAGE LENGTH, THEN PRESS \"Enter\"", nullptr,
                          "LINES PER PAGE (25-99): __", nullptr, 24);
        // Typed into a buffer of its own, unlike the path and subtitle, so the setting stays
        // untouched until a value is accepted.
        char digits[2] = {};
        const TextFieldResult r = enter_text_field(cx, digits, 2, kAcceptDigits);
        // Enter on an empty field keeps the old length, as does leaving the dialog with another
        // status.
        if (r.status != kStatusOk || r.count == 0) break;
        const u32 value = digits_to_number(digits, r.count);
        // Two digits cannot exceed 99, so only the lower limit needs a test. That also means the
        // value fits the one byte it is stored in.
        if (r.count < 2 || value < cfg::kMinPageLength) {
            refuse_until_esc(cx, "VALUE IS OUT OF RANGE!");
            continue;
        }
        buffer(cx)[cfg::kPageLength] = static_cast<u8>(value);
        show_page_length(cx);
        break;
    }
    cursor_normal(cx);
}

void enter_report_subtitle(Context& cx) {
    char* subtitle = buffer_text(cx, cfg::kSubtitle);
    char before[cfg::kSubtitleField];
    // Same pattern as the directory path: edit in place, restore unless accepted, zero the tail.
    // Here the text keeps its case.
    std::memcpy(before, subtitle, sizeof before);
    start_text_dialog(cx, "ENTER NEW REPORT SUBTITLE, THEN PRESS \"Enter\"",
                      "Report subtitle:", "________________________________________",
                      "______________________________", 0);
    const TextFieldResult r = enter_text_field(cx, subtitle, cfg::kSubtitleField - 1, kAcceptAll);
    if (r.status != kStatusOk) {
        std::memcpy(subtitle, before, sizeof before);
    } else {
        std::memset(subtitle + r.count, 0, cfg::kSubtitleField - r.count);
        draw_frame_row(cx, 9, 0xBA, ' ', 0, 0xBA);
        show_subtitle(cx);
    }
    clear_row(cx, 21);
    cursor_normal(cx);
}

void enter_default_vin(Context& cx) {
    char* vin = buffer_text(cx, cfg::kVin);
    char before[cfg::kVinLength];
    // Saved once, before the loop: a refused short entry has already been typed over the field,
    // and giving up on a later try must bring back the original VIN, not that fragment.
    std::memcpy(before, vin, sizeof before);
    for (;;) {
        start_text_dialog(cx, "ENTER NEW VIN, THEN PRESS \"Enter\"", nullptr,
                          "DEFAULT VIN (17 digits): _________________", nullptr, 25);
        const TextFieldResult r = enter_text_field(cx, vin, cfg::kVinLength, kAcceptVin);
        if (r.status != kStatusOk) {
            std::memcpy(vin, before, sizeof before);
            break;
        }
        if (r.count < cfg::kVinLength) {
            refuse_until_esc(cx, "17 DIGITS MUST BE ENTERED!");
            continue;
        }
        // An accepted VIN fills the whole field, so no tail has to be zeroed as with the path and
        // subtitle.
        upper_case(vin, cfg::kVinLength);
        write_inverse_at(cx, 2, 14, vin);
        break;
    }
    cursor_normal(cx);
}

bool ask_update(Context& cx) {
    beep(cx);
    return run_settings_menu(cx, "UPDATE:  Yes  No", kUpdateItems, 0, false) == 0;
}

}  // namespace

// Copies the settings block into the program state. io_block must still hold the configuration at
// this point. With include_vin false the VIN in use stays as it is.
void apply_configuration(Context& cx, bool include_vin) {
    ProgramState& st = cx.st;
    const u8* b = st.io_block.data();
    if (include_vin) {
        std::memcpy(st.vin.data(), b + cfg::kVin, cfg::kVinLength);
        // The terminator is added here because the copy takes just the kVinLength characters of
        // the field.
        st.vin[cfg::kVinLength] = '\0';
    }
    st.page_length = b[cfg::kPageLength];
    st.vehicle_port = b[cfg::kVehiclePort];
    st.printer_port = b[cfg::kPrinterPort];
    // Cleared first, so nothing of a longer earlier path remains behind the new one.
    st.data_dir.fill('\0');
    // An empty path in the settings stands for the directory held in start_dir.
    if (b[cfg::kDataDir] == 0)
        std::copy(st.start_dir.begin(), st.start_dir.end(), st.data_dir.begin());
    else
        std::memcpy(st.data_dir.data(), b + cfg::kDataDir, cfg::kDataDirField);
    st.report_subtitle.fill('\0');
    std::memcpy(st.report_subtitle.data(), b + cfg::kSubtitle, cfg::kSubtitleField);
}

// Reads the file into io_block, lets the dialogs edit it there, and writes it back after a Yes. If
// the read fails, the menu and the saving are skipped and the data screen returns at once. The
// result is 0 either way.
u8 configure_command(Context& cx) {
    ProgramState& st = cx.st;
    draw_configure_screen(cx);
    if (read_configuration_file(cx)) {
        // The snapshot for the comparison on leaving; it has to be taken before a dialog can touch
        // the block.
        std::memcpy(st.config_copy.data(), st.io_block.data(), st.config_copy.size());
        show_configure_values(cx);
        for (bool done = false; !done;) {
            show_menu_prompt(cx);
            const u8 item = run_settings_menu(
                cx, "CONFIGURE:  Communication  Directory  Exit  Length  Printer  Subtitle  Vin",
                kConfigureItems, kExit);
            switch (item) {
                case kCommunication:
                    choose_vehicle_port(cx);
                    break;
                case kDirectory:
                    enter_data_directory(cx);
                    break;
                case kLength:
                    enter_page_length(cx);
                    break;
                case kPrinter:
                    choose_printer_port(cx);
                    break;
                case kSubtitle:
                    enter_report_subtitle(cx);
                    break;
                case kVinItem:
                    enter_default_vin(cx);
                    break;
                default:
                    // Reached by Exit, which has no case of its own and is also the item the menu
                    // starts on.
                    done = true;
                    break;
            }
            // Keeps the status a dialog left behind, such as that of an abandoned entry, from
            // reaching the next menu.
            st.status = kStatusOk;
        }
        // Compares contents rather than noting edits, so a value changed and then changed back
        // does not raise the question.
        const bool changed =
            std::memcmp(st.io_block.data(), st.config_copy.data(), cfg::kSize) != 0;
        if (changed && ask_update(cx)) {
            // Settings in memory follow the screen even when the write fails (reported).
            write_configuration_file(cx);
            // The VIN is left out: the new default goes to the file while the VIN in use stays.
            // After a No, only the port choices remain in force, because their dialogs stored them
            // in the state directly.
            apply_configuration(cx, false);
        }
    }
    st.status = kStatusOk;
    back_to_data_screen(cx);
    return 0;
}

}  // namespace korvex
