/*
 * Shows the capture settings kept in ProgramState and lets the user change them. The three number
 * settings share one dialog loop, which takes a screen layout and a check and hands back a value
 * for the setter to store; the two menus store their result directly. The checks compare with the
 * other settings as they stand, so compute_capture_geometry must have brought frame_capacity up to
 * date before a record length is judged.
 */
#include "link/capture_settings.h"

#include "config/configuration.h"
#include "config/settings_menu.h"
#include "decode/text_output.h"
#include "link/capture_geometry.h"
#include "shell/screen.h"

namespace korvex {

namespace {

void put_number_inverse_at(Context& cx, int row, int col, u32 value) {
    write_inverse_at(cx, row, col, format_decimal32(value).data());
}

// cursor_col is the column of the first underscore in entry_line and digits the number of
// underscores, so they change with the text: "RECORD LENGTH: " takes columns 0 to 14, hence 15 and
// 5.
struct NumberDialog {
    const char* prompt;
    const char* entry_line;
    u8 cursor_col;
    u8 digits;
    bool example_line;  // freQ explains the divisor on row 23
};

constexpr NumberDialog kCacheDialog{"ENTER NEW PRE-STORE LENGTH THEN PRESS \"Enter\"",
                                    "PRE-STORE CACHE LENGTH (1-50): __", 31, 2, false};
constexpr NumberDialog kLenDialog{"ENTER NEW RECORD LENGTH THEN PRESS \"Enter\"",
                                  "RECORD LENGTH: _____", 15, 5, false};
constexpr NumberDialog kFreqDialog{"ENTER NEW SAMPLING DIVISOR THEN PRESS \"Enter\"",
                                   "SAMPLE FREQUENCY DIVISOR (1-9): _", 32, 1, true};

// Runs one number dialog until a value passes check or the entry is left
// empty or with Esc. Returns true with the value when one was accepted.
template <typename Check>
bool run_number_dialog(Context& cx, const NumberDialog& d, Check check, u32& value) {
    // compute_capture_geometry keeps browse_pos while this is 1; with 0 the next recomputation
    // puts it back on the trigger slot.
    cx.st.command_running = 0;
    bool accepted = false;
    for (;;) {
        show_esc_exit_prompt(cx);
        write_inverse_at(cx, 24, 10, d.prompt);
        if (d.example_line) {
            clear_row(cx, 23);
            put_string_at(
                cx, 23, 0,
                "Example: 1=Read every packet, 2=Every 2nd packet, 3=Every 3rd packet, etc...");
            clear_row(cx, 22);
            clear_row(cx, 21);
        } else {
            clear_row(cx, 23);
            clear_row(cx, 22);
        }
        put_string_at(cx, 22, 0, d.entry_line);
        cx.st.cursor_row = 22;
        cx.st.cursor_col = d.cursor_col;
        cursor_block(cx);
        char digits[5] = {};
        const TextFieldResult r = enter_text_field(cx, digits, d.digits, kAcceptDigits);
        if (r.status != kStatusOk || r.count == 0) break;
        const u32 typed = digits_to_number(digits, r.count);
        // The check sees the full 32-bit number, before a setter narrows it. A refusal starts the
        // loop again, with the prompts redrawn and an empty digit buffer.
        if (const char* problem = check(typed)) {
            refuse_until_esc(cx, problem);
            continue;
        }
        value = typed;
        accepted = true;
        break;
    }
    cursor_normal(cx);
    // Leaving with Esc is no error, so the entry's status is not passed on.
    cx.st.status = kStatusOk;
    return accepted;
}

}  // namespace

const char* prestore_length_problem(u32 value, u16 record_length) {
    if (value == 0) return "LENGTH MUST BE GREATER THAN 0";
    // With a record length of 40, 45 is refused here, ahead of the limit of 50; with 0 or 1 no
    // number passes.
    if (value >= record_length) return "LENGTH MUST BE LESS THAN RECORD LENGTH";
    // 50 itself is allowed, whatever the message says.
    if (value > 50) return "PRESTORE MUST BE LESS THAN 50";
    return nullptr;
}

// A capacity of 0, as left by the geometry without a frame length, refuses every number.
const char* record_length_problem(u32 value, u16 prestore_length, u16 frame_capacity) {
    if (value <= prestore_length) return "LENGTH MUST BE GREATER THAN FRAME PRE-STORE VALUE";
    // Matters when the pre-store length is 0: a typed 1 passes the test above and is stopped here.
    if (value <= 1) return "LENGTH MUST BE GREATER THAN 1";
    // Checked on the whole typed number: five digits above 65535 exceed any capacity.
    if (value > frame_capacity) return "LENGTH CANNOT BE GREATER THAN FRAME CAPACITY";
    return nullptr;
}

const char* sample_divisor_problem(u32 value) {
    if (value == 0 || value >= 10) return "FREQUENCY DIVISOR MUST BE 1-9";
    return nullptr;
}

void show_capture_values(Context& cx) {
    ProgramState& st = cx.st;
    // Comes first because it may lower record_length and prestore_length to the new capacity, and
    // the lowered values are the ones to show.
    compute_capture_geometry(cx);
    put_number_inverse_at(cx, 10, 57, st.frame_capacity);
    put_number_inverse_at(cx, 8, 24, st.prestore_length);
    put_number_inverse_at(cx, 8, 55, st.record_length);
    write_inverse_at(cx, 10, 17, kTriggerSourceTexts[st.trigger_source & 3]);
    // A paragraph is 16 bytes, so 4096 paragraphs show as 65536; n places the unit behind the
    // number.
    const int n =
        write_inverse_at(cx, 12, 18, format_decimal32(st.capture_paragraphs * 16u).data());
    put_string_at(cx, 12, 18 + n, " bytes");
    write_inverse_at(cx, 12, 57, st.graphic_printer == 0 ? "Epson" : "HP LaserJet");
    put_number_inverse_at(cx, 14, 27, st.sample_divisor);
}

void set_prestore_length(Context& cx) {
    u32 v = 0;
    if (run_number_dialog(
            cx, kCacheDialog,
            [&](u32 x) { return prestore_length_problem(x, cx.st.record_length); }, v))
        cx.st.prestore_length = static_cast<u16>(v);
}

// The accepted value is at most frame_capacity, so it fits 16 bits. record_end follows at the next
// geometry computation.
void set_record_length(Context& cx) {
    u32 v = 0;
    if (run_number_dialog(
            cx, kLenDialog,
            [&](u32 x) {
                return record_length_problem(x, cx.st.prestore_length, cx.st.frame_capacity);
            },
            v))
        cx.st.record_length = static_cast<u16>(v);
}

void set_sample_divisor(Context& cx) {
    u32 v = 0;
    if (run_number_dialog(cx, kFreqDialog, sample_divisor_problem, v))
        cx.st.sample_divisor = static_cast<u8>(v);
}

void choose_trigger_source(Context& cx) {
    // The order is fixed by the meaning of trigger_source: code_trigger tests for 1,
    // set_remote_ports for 2 and 3. The first two numbers of an entry are the start column and
    // length of its words in the menu line.
    static constexpr SettingsMenuItem kItems[] = {
        {10, 9, 0x1F, "Initiate data capture by pressing Space Bar"},
        {21, 19, 0x14, "Initiate data capture upon detecting Trouble Code or pressing Space Bar"},
        {42, 5, 0x02, "Initiate data capture via remote connected to serial port #1"},
        {49, 5, 0x03, "Initiate data capture via remote connected to serial port #2"},
    };
    cx.st.trigger_source =
        run_settings_menu(cx, "TRIGGER:  Space Bar  T-Code or Space Bar  Com1:  Com2:", kItems,
                          cx.st.trigger_source & 3);
    // Must follow the assignment, since it reads trigger_source; for 0 and 1 it leaves the ports
    // as they were.
    set_remote_ports(cx);
    cx.st.status = kStatusOk;
}

void choose_graphic_printer(Context& cx) {
    static constexpr SettingsMenuItem kItems[] = {
        {18, 5, 0x12, "Print graphs on Epson MX,RX,FX compatible graphics printer"},
        {25, 11, 0x23, "Print graphs on HP LaserJet compatible laser printer"},
    };
    cx.st.graphic_printer = run_settings_menu(cx, "Graphic Printer:  Epson  HP LaserJet", kItems,
                                              cx.st.graphic_printer ? 1 : 0);
    cx.st.status = kStatusOk;
}

}  // namespace korvex
