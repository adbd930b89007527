/*
 * Brings the program up, runs the start menu and shuts down. program_main reserves the capture
 * block, installs the critical error handler, sets port and screen, and then mends and reads the
 * files in GM_TOOLS before the menu starts. Once the capture block is there, the ways out shown
 * here go through shutdown, which writes the options only if options_read is set. Nothing returns
 * to the caller, because terminate_program does not come back.
 */
#include "shell/program.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "config/configuration.h"
#include "config/options.h"
#include "files/information_viewer.h"
#include "link/idle_port.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/screen.h"
#include "shell/service_mode.h"

namespace korvex {
namespace {

// DOS 4Ch; an override that came back would be a fault of the backend.
[[noreturn]] void terminate_program(Context& cx, int exit_code) {
    cx.pf.dos.terminate(exit_code);
    std::abort();
}

constexpr u32 kMaxCaptureParagraphs = 65535;  // the most a u16 paragraph count holds

// Initial video bits of the equipment word: 10h and 20h are colour adapters.
void select_video_mode(Context& cx) {
    const u16 video_bits = cx.pf.machine.equipment_word() & 0x30;
    const bool colour = video_bits == 0x10 || video_bits == 0x20;
    // Mode 3 is colour text and mode 7 monochrome text. Equipment bits of 0 or 30h also count as
    // monochrome.
    cx.pf.video.set_mode(colour ? 3 : 7);
    cx.st.mono = colour ? 0 : 1;
    cx.st.attr = 0x07;
}

// Runs before program_main has chosen a video mode, so it sets one itself. It ends directly and
// not through shutdown, as there are no options, port lines or error handler to deal with yet.
[[noreturn]] void not_enough_memory(Context& cx) {
    select_video_mode(cx);
    clear_screen(cx);
    put_string_at(cx, 12, 26, "Not Enough Memory to Proceed");
    beep(cx);
    read_key(cx);
    terminate_program(cx, 0);
}

void record_start_directory(Context& cx) {
    auto& st = cx.st;
    const u8 drive = cx.pf.dos.current_drive();
    // DOS counts drives from 0, so 2 gives 'C'.
    st.start_drive = static_cast<char>('A' + drive);
    std::string dir;
    // If the directory cannot be read, the root stands in for it: the path is then just the
    // backslash.
    if (cx.pf.dos.current_directory(drive, dir) != platform::dos_error::kOk) dir.clear();
    st.start_dir.fill('\0');
    st.start_dir[0] = '\\';
    // Two places are kept back, for the leading backslash and the terminating zero.
    const std::size_t n = std::min(dir.size(), st.start_dir.size() - 2);
    std::copy_n(dir.begin(), n, st.start_dir.begin() + 1);
    st.data_drive = st.start_drive;
}

// The files of GM_TOOLS that are rewritten through a new file: a stop in the
// middle of a replacement is mended before any of them is read. Quiet: a
// GM_TOOLS that cannot be entered is reported by the reading that follows.
void recover_tools_files(Context& cx) {
    auto& st = cx.st;
    auto& dos = cx.pf.dos;
    namespace de = platform::dos_error;
    std::string tools(st.start_dir.data());
    // A start directory in the root already ends in a backslash; any other needs one before the
    // directory name is added.
    if (tools.empty() || tools.back() != '\\') tools += '\\';
    tools += kToolsDirectory;
    if (dos.select_drive(static_cast<u8>(st.data_drive - 'A')) != de::kOk) return;
    if (dos.change_directory(tools) == de::kOk) {
        for (const char* name : {kConfigFileName, kOptionsFileName, "GMMASTR1.DDF", "GMMASTR2.DDF"})
            recover_replaced_file(cx, name, sibling_name(name, "NEW"), sibling_name(name, "OLD"));
    }
    // Goes back to the start directory whether or not GM_TOOLS could be entered. The status is
    // reset so that a failure here does not show up in later steps.
    dos.change_directory(st.start_dir.data());
    st.status = kStatusOk;
}

// options_read is still 0 at this point, so shutdown leaves the options file alone.
[[noreturn]] void cannot_proceed(Context& cx) {
    clear_screen(cx);
    put_string_at(cx, 10, 16, "CANNOT PROCEED WITHOUT KORVEX CONFIGURATION FILE");
    put_string_at(cx, 12, 29, "Press any key to exit");
    hide_cursor(cx);
    read_key(cx);
    shutdown(cx);
}

// clear decides whether the next pass wipes the screen before drawing the menu. A wrong key leaves
// the screen as it is and draws the menu over itself.
void start_menu_loop(Context& cx) {
    auto& st = cx.st;
    bool clear = true;
    for (;;) {
        if (clear) clear_screen(cx);
        show_start_menu(cx);
        hide_cursor(cx);
        const platform::Key key = read_key(cx);
        u8 result = kStatusOk;
        switch (key.ch) {
            case '1':
                result = show_information_file(cx);
                break;
            case '2':
                result = run_service_mode(cx);
                break;
            case '3':
                // shutdown does not return, so this case cannot run on into the default.
                shutdown(cx);
            default:
                beep(cx);
                clear = false;
                continue;
        }
        st.status = kStatusOk;
        // Only kStatusCancelled leads to a cleared screen; with any other result the menu is
        // redrawn over what is there, after a beep.
        clear = result == kStatusCancelled;
        if (!clear) beep(cx);
    }
}

}  // namespace

bool allocate_capture_memory(Context& cx) {
    auto& st = cx.st;
    const u32 free_paragraphs = cx.pf.machine.free_memory_paragraphs();
    if (free_paragraphs < kMinCaptureParagraphs) return false;
    const u32 paragraphs = std::min(free_paragraphs, kMaxCaptureParagraphs);
    // A paragraph is 16 bytes: the minimum of 4096 gives 65,536 bytes, the maximum of 65535 gives
    // 1,048,560.
    st.capture_memory.assign(static_cast<std::size_t>(paragraphs) * 16, 0);
    // The block stands on its own: paragraph numbers count from its start.
    st.capture_base = 0;
    st.capture_paragraphs = static_cast<u16>(paragraphs);
    // Fits in 16 bits only because the base is 0; a higher base could wrap the sum at the largest
    // block.
    st.capture_end = static_cast<u16>(st.capture_base + st.capture_paragraphs);
    st.capture_write_pos = 0;
    return true;
}

// Each letter after the first slash is a switch of its own, in either case, and text before the
// slash is ignored. "/nc" therefore sets bit_delay_on to 0 and switch_c to 1.
void parse_switches(Context& cx, std::string_view command_tail) {
    auto& st = cx.st;
    const auto first = command_tail.find('/');
    if (first == std::string_view::npos) return;
    for (char c : command_tail.substr(first)) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
            case 'A':
                st.switch_a = 1;
                break;
            case 'P':
                st.switch_p = 1;
                break;
            case 'F':
                st.switch_f = 1;
                break;
            case 'C':
                st.switch_c = 1;
                break;
            case 'D':
                st.switch_d = 1;
                break;
            // The one switch that turns something off, so program_main must set bit_delay_on to 1
            // before the switches are parsed.
            case 'N':
                st.bit_delay_on = 0;
                break;
            case 'T':
                st.switch_t = 1;
                break;
            default:
                break;  // blanks, "/" and anything else
        }
    }
}

void make_today_date(Context& cx) {
    const platform::DosDate d = cx.pf.dos.date();
    char text[16];
    // The remainders keep each part to two digits, so the text is at most 9 characters with its
    // '$'. Month 3, day 7, year 2005 gives "3/7/05$".
    std::snprintf(text, sizeof text, "%u/%u/%02u$", static_cast<unsigned>(d.month) % 100u,
                  static_cast<unsigned>(d.day) % 100u, static_cast<unsigned>(d.year % 100u));
    auto& out = cx.st.today_date;
    out.fill('\0');
    std::copy_n(text, std::min(out.size() - 1, std::char_traits<char>::length(text)), out.begin());
}

void show_title_screen(Context& cx) {
    auto& st = cx.st;
    st.direct_video = 1;
    put_string_at(cx, 8, 33, "KORVEX Plus (R)");
    write_inverse_at(cx, 10, 15, " The Diagnostic Interface for Automotive Computers ");
    put_string_at(cx, 12, 29, "     Version 2.85      ");
    // Blink is a state in cx.st and not an argument, so it is switched on for this one text and
    // off again.
    st.blink = 1;
    put_string_at(cx, 19, 27, "(Press any key to continue)");
    st.blink = 0;
    st.direct_video = 0;
    hide_cursor(cx);
    read_key(cx);
}

void show_start_menu(Context& cx) {
    write_inverse_at(cx, 5, 33, " SELECT OPTION ");
    put_string_at(cx, 7, 24, "1) SAFETY & GENERAL INFORMATION ");
    put_string_at(cx, 9, 24, "2) BEGIN GENERAL MOTORS SERVICE MODE");
    put_string_at(cx, 11, 24, "3) EXIT THIS PROGRAM");
}

void shutdown(Context& cx) {
    auto& st = cx.st;
    // Options that were never read are not overwritten with the built-in defaults.
    if (st.options_read) write_options_file(cx);
    // The cable's port at rest, as the program found it at start.
    idle_port_lines(cx);
    // Removed only after the options file is written, so a disk error during that write still
    // reaches the handler.
    cx.pf.dos.set_critical_error_handler(nullptr);
    if (!st.mono) {
        cx.pf.machine.out8(platform::port::kCgaColourSelect, 0);
        cx.pf.video.set_border(0);
    }
    // Attributes left by the last screen are reset before clearing, so that they do not carry over
    // into the closing screen.
    st.attr = 0x07;
    st.inverse = 0;
    st.blink = 0;
    st.quiet = 0;
    clear_screen(cx);
    put_string_at(cx, 0, 0, "Thank you for using KORVEX");
    st.cursor_row = 2;
    st.cursor_col = 0;
    set_cursor(cx);
    cursor_normal(cx);
    st.capture_memory.clear();
    // clear alone keeps the vector's storage; this asks for it to be given back.
    st.capture_memory.shrink_to_fit();
    // The last chance to show the closing text, since the next call does not return.
    cx.pf.video.present();
    terminate_program(cx, 0);
}

void program_main(Context& cx, const std::string& command_tail) {
    auto& st = cx.st;
    st.bit_delay_on = 1;
    // Comes first, so that a failure ends the program before the error handler and port lines are
    // touched.
    if (!allocate_capture_memory(cx)) not_enough_memory(cx);
    parse_switches(cx, command_tail);
    // Interrupts stay off while the handler is exchanged. It holds cx by reference, so cx must
    // live until shutdown removes it.
    cx.pf.machine.disable_interrupts();
    cx.pf.dos.set_critical_error_handler(
        [&cx](int code, u16 info) { return critical_error_handler(cx, code, info); });
    cx.pf.machine.enable_interrupts();
    // The configuration is not read yet: the port of the default setting.
    idle_port_lines(cx);
    select_video_mode(cx);
    record_start_directory(cx);
    clear_screen(cx);
    make_today_date(cx);
    show_title_screen(cx);

    // Needs the start directory and data drive recorded above, and must run before the
    // configuration and options files are read.
    recover_tools_files(cx);
    if (!read_configuration_file(cx)) cannot_proceed(cx);
    apply_configuration(cx);
    if (read_options_file(cx)) apply_options(cx);
    // Set whatever the reading returned: from here on shutdown writes the options file.
    st.options_read = 1;
    st.status = kStatusOk;

    start_menu_loop(cx);
    shutdown(cx);
}

}  // namespace korvex
