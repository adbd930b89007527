// The Options screen: colours, prompts, sound, units and rate, the capture
// settings, and the options file applied at start-up.
#include "config/options.h"

#include <algorithm>

#include "config/settings_bytes.h"
#include "config/settings_menu.h"
#include "decode/exchange_command.h"
#include "link/capture_geometry.h"
#include "link/capture_settings.h"
#include "shell/screen.h"

namespace korvex {

namespace {

// Indexed by the colour number held in attr, 0 to 15; the first eight are also the possible
// backgrounds.
constexpr const char* kColourNames[16] = {
    "Black",     "Blue",          "Green",  "Cyan",          "Red",         "Magenta",
    "Brown",     "White",         "Gray",   "Light Blue",    "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow", "Intense White",
};

// The trailing blank is needed: it makes this half exactly 40 characters, so that the light
// colours can follow at column 40.
constexpr const char* kColourTitle = "Colors: Blk Blu Grn Cyn Red Mag Brn Wht ";
constexpr const char* kLightColourTitle = "Gry lBlu lGrn lCyn lRed lMag Yel lWht";
// Hotkeys of colours 0 to 7; blue and brown share their letters with black.
constexpr u8 kColourHotkeys[8] = {0x30, 0, 0x22, 0x2E, 0x13, 0x32, 0, 0x11};
// Columns in the joined line of both titles, with Blk at 8, Gry at 40 and lBlu at 44. A change to
// either title must be carried into these columns and into kColourLens.
constexpr u8 kColourCols[16] = {8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 49, 54, 59, 64, 69, 73};
constexpr u8 kColourLens[16] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 3, 4};

// Column and length locate each word in the title that options_command passes, so Cache is at
// column 6 with length 5. The capital letter in the title marks the hotkey, which is why freQ uses
// Q: F belongs to Fore. The order must match OptionsItem, because the menu result is used as that
// enum.
constexpr SettingsMenuItem kOptionsItems[] = {
    {0, 4, 0x30, "Set screen background color"},
    {6, 5, 0x2E, "Set number of frames to pre-store prior to capturing vehicle data"},
    {13, 4, 0x12, "Exit this mode"},
    {19, 4, 0x21, "Set screen foreground color"},
    {25, 4, 0x10, "Set data sampling frequency"},
    {31, 5, 0x22, "Select printer for Plotrex output"},
    {38, 3, 0x26, "Set maximum number of data frames to capture"},
    {43, 6, 0x19, "Enable or disable prompt flashing"},
    {51, 4, 0x13, "Set display update rate for non-P4 ECM systems"},
    {57, 5, 0x1F, "Enable or disable speaker"},
    {64, 4, 0x14, "Select trigger source for initiating data capture"},
    {70, 4, 0x16, "Select English or Metric units"},
    {76, 4, 0x2D, "Rearrange order of vehicle data display"},
};
enum OptionsItem : u8 {
    kBack,
    kCache,
    kExit,
    kFore,
    kFreq,
    kGraph,
    kLen,
    kPrompt,
    kRate,
    kSound,
    kTrig,
    kUnit,
    kXchg
};

// Item 0 is Flashing while prompts_flash is 1 for flashing, so options_command inverts the value
// both going in and coming out.
constexpr SettingsMenuItem kPromptItems[] = {{10, 8, 0x21, "Display flashing screen prompts"},
                                             {20, 6, 0x1F, "Display steady screen prompts"}};
// Here, and for units and rate below, the item number is itself the new flag value, so the two
// entries cannot change places.
constexpr SettingsMenuItem kSoundItems[] = {{8, 7, 0x20, "Turn off sound"},
                                            {17, 6, 0x12, "Turn on sound"}};
constexpr SettingsMenuItem kUnitItems[] = {{8, 7, 0x12, "Display measurements in English units"},
                                           {17, 6, 0x32, "Display measurements in metric units"}};
constexpr SettingsMenuItem kRateItems[] = {
    {7, 4, 0x21, "Update display screen at fast rate (may cause flicker on CGA type displays)"},
    {13, 6, 0x31, "Update display screen at normal rate"}};

// The mask drops the blink bit: attr 0x9E gives 9 after the shift and 1 (Blue) after the mask.
u8 background(const ProgramState& st) {
    return (st.attr >> 4) & 7;
}
u8 foreground(const ProgramState& st) {
    return st.attr & 0x0F;
}

// Paints the whole screen from the current state, so a changed option shows up once this runs
// again. direct_video is set only while drawing and is cleared at the end.
void draw_options_screen(Context& cx) {
    ProgramState& st = cx.st;
    st.direct_video = 1;
    clear_screen(cx);
    put_string_at(cx, 0, 29, "KORVEX OPTION SETTINGS");
    draw_frame_row(cx, 1, 0xC9, 0xCD, 0xD1, 0xBB);
    for (int row = 2; row <= 12; row += 2) {
        draw_frame_row(cx, row, 0xBA, ' ', 0xB3, 0xBA);
        draw_frame_row(cx, row + 1, 0xC7, 0xC4, 0xC5, 0xB6);
    }
    // Row 14 is drawn outside the loop because the line below it is the bottom edge of the frame,
    // not another separator.
    draw_frame_row(cx, 14, 0xBA, ' ', 0xB3, 0xBA);
    draw_frame_row(cx, 15, 0xC8, 0xCD, 0xCF, 0xBC);
    put_string_at(cx, 2, 1, "Background color:");
    put_string_at(cx, 2, 40, "Foreground color:");
    put_string_at(cx, 4, 1, "Sound:");
    put_string_at(cx, 4, 40, "Prompts:");
    put_string_at(cx, 6, 1, "Units:");
    put_string_at(cx, 6, 40, "Display Rate:");
    put_string_at(cx, 8, 1, "Frame Pre-Store Cache:");
    put_string_at(cx, 8, 40, "Record Length:");
    put_string_at(cx, 10, 1, "Trigger Source:");
    put_string_at(cx, 10, 40, "Frame Capacity =");
    put_string_at(cx, 12, 1, "Capture Memory =");
    put_string_at(cx, 12, 40, "Graphic Printer:");
    put_string_at(cx, 14, 1, "Sample Frequency Divisor:");

    write_inverse_at(cx, 2, 19, kColourNames[background(st)]);
    write_inverse_at(cx, 2, 58, kColourNames[foreground(st)]);
    write_inverse_at(cx, 4, 8, st.sound_on ? "Enabled" : "Disabled");
    write_inverse_at(cx, 4, 49, st.prompts_flash ? "Flashing" : "Steady");
    write_inverse_at(cx, 6, 8, st.metric_units ? "Metric" : "English");
    write_inverse_at(cx, 6, 54, st.update_rate ? "Normal" : "Fast");
    show_capture_values(cx);
    st.direct_video = 0;
}

// Back and Fore need a colour display.
bool refuse_on_monochrome(Context& cx) {
    if (cx.st.mono == 0) return false;
    refuse_until_esc(cx, "OPTION VALID WITH COLOR DISPLAY ONLY");
    return true;
}

// Lets the user pick one of the first count colours and returns its number; item order equals
// colour order, so no mapping is needed. count must not exceed 16, the size of items. Colours from
// 8 up have no hotkey, and the help line shows the full colour name.
u8 run_colour_menu(Context& cx, int count, u8 initial) {
    SettingsMenuItem items[16];
    for (int i = 0; i < count; ++i)
        items[i] = {kColourCols[i], kColourLens[i], i < 8 ? kColourHotkeys[i] : u8{0},
                    kColourNames[i]};
    clear_row(cx, 23);
    clear_row(cx, 22);
    put_string_at(cx, 22, 0, kColourTitle);
    // run_drawn_menu does not draw the title, so both halves are put on row 22 here. The
    // background menu offers only 8 colours and leaves the right half blank.
    if (count > 8) put_string_at(cx, 22, 40, kLightColourTitle);
    return run_drawn_menu(cx, kColourTitle, std::span<const SettingsMenuItem>(items, count),
                          initial);
}

// Asks until the choice differs from the foreground, then sets the border and rebuilds attr. With
// attr 0x8E and choice 1 the foreground 14 is kept and the result is 0x1E.
void choose_background(Context& cx) {
    ProgramState& st = cx.st;
    if (refuse_on_monochrome(cx)) return;
    for (;;) {
        const u8 n = run_colour_menu(cx, 8, background(st));
        if (n == foreground(st)) {
            refuse_until_esc(cx, "SAME FOREGROUND AND BACKGROUND COLORS NOT ALLOWED");
            // refuse_until_esc leaves row 24 cleared, so the menu prompt is shown again before the
            // next try.
            show_menu_prompt(cx);
            continue;
        }
        cx.pf.machine.out8(platform::port::kCgaColourSelect, static_cast<u8>(n | 0x10));
        cx.pf.video.set_border(n);
        // The blink bit goes with the old background.
        st.attr = static_cast<u8>(foreground(st) | (n << 4));
        return;
    }
}

// Replaces only the low four bits of attr, so background and blink stay: 0x97 with choice 14
// becomes 0x9E. Comparing with attr >> 4 instead would give 9 there and wrongly refuse Light Blue,
// although the background is 1.
void choose_foreground(Context& cx) {
    ProgramState& st = cx.st;
    if (refuse_on_monochrome(cx)) return;
    for (;;) {
        const u8 n = run_colour_menu(cx, 16, foreground(st));
        // Compared with the background colour alone: a blink bit from the
        // options file is no colour.
        if (n == background(st)) {
            refuse_until_esc(cx, "SAME FOREGROUND AND BACKGROUND COLORS NOT ALLOWED");
            show_menu_prompt(cx);
            continue;
        }
        st.attr = static_cast<u8>((st.attr & 0xF0) | n);
        return;
    }
}

// Starts the bar on the current setting, taking every non-zero value as item 1, and returns the
// chosen item number.
u8 choose_of_two(Context& cx, const char* title, std::span<const SettingsMenuItem> items,
                 u8 current) {
    return run_settings_menu(cx, title, items, current ? 1 : 0);
}

}  // namespace

// The bytes in io_block must already have passed check_options_bytes, since nothing is
// range-checked here. io_block is a shared buffer, so this has to run before other file work
// refills it. update_rate is not among the option bytes and keeps its value.
void apply_options(Context& cx) {
    ProgramState& st = cx.st;
    const OptionValues v = parse_options_bytes(st.io_block.data());
    st.attr = v.attr;
    st.prompts_flash = v.prompts_flash;
    st.sound_on = v.sound_on;
    st.metric_units = v.metric_units;
    st.trigger_source = v.trigger_source;
    st.prestore_length = v.prestore_length;
    st.record_length = v.record_length;
    st.colour_scheme = v.colour_scheme;
    st.graphic_printer = v.graphic_printer;
    st.sample_divisor = v.sample_divisor;
    set_remote_ports(cx);
}

// When the file cannot be read or is refused, the state keeps the values it had. The status is
// reset because a failed read leaves kStatusCancelled, which must not outlast start-up.
void load_options(Context& cx) {
    if (read_options_file(cx)) apply_options(cx);
    cx.st.status = kStatusOk;
}

// Each pass redraws the screen, runs the menu and hands the choice to one dialog; the dialogs
// change the state directly. Nothing is written to the options file here.
u8 options_command(Context& cx) {
    ProgramState& st = cx.st;
    for (;;) {
        // Redrawn on every pass, since the last dialog may have changed a value shown in the frame
        // and has used the rows below it.
        draw_options_screen(cx);
        clear_row(cx, 22);
        // The menu title fills all 80 columns of row 22 (Xchg starts at 76), so its label goes on
        // the row above.
        put_string_at(cx, 21, 0, "OPTIONS:");
        show_menu_prompt(cx);
        // The bar starts on Exit. The last argument keeps run_settings_menu from clearing row 23.
        const u8 item = run_settings_menu(
            cx, "Back  Cache  Exit  Fore  freQ  Graph  Len  Prompt  Rate  Sound  Trig  Unit  Xchg",
            kOptionsItems, kExit, false);
        switch (item) {
            case kBack:
                choose_background(cx);
                break;
            case kCache:
                set_prestore_length(cx);
                break;
            case kFore:
                choose_foreground(cx);
                break;
            case kFreq:
                set_sample_divisor(cx);
                break;
            case kGraph:
                choose_graphic_printer(cx);
                break;
            case kLen:
                set_record_length(cx);
                break;
            case kPrompt:
                // When flashing is on, 0 is passed and the bar starts on Flashing; choosing Steady
                // returns 1, the comparison with 0 fails and the flag becomes 0.
                st.prompts_flash = choose_of_two(cx, "PROMPTS:  Flashing  Steady", kPromptItems,
                                                 st.prompts_flash ? 0 : 1) == 0;
                break;
            case kRate:
                st.update_rate =
                    choose_of_two(cx, "RATE:  Fast  Normal", kRateItems, st.update_rate);
                break;
            case kSound:
                st.sound_on =
                    choose_of_two(cx, "SOUND:  Disable  Enable", kSoundItems, st.sound_on);
                break;
            case kTrig:
                choose_trigger_source(cx);
                break;
            case kUnit:
                st.metric_units =
                    choose_of_two(cx, "UNITS:  English  Metric", kUnitItems, st.metric_units);
                break;
            case kXchg:
                exchange_command(cx);
                break;
            // Takes kExit and any result that is not an item above.
            default:
                st.status = kStatusOk;
                back_to_data_screen(cx);
                return 0;
        }
        // A status left by a dialog must not carry over into the next pass.
        st.status = kStatusOk;
    }
}

}  // namespace korvex
