/*
 * Runs the Print menu, sends the report to the printer device and offers to stop a print under
 * way. Go names the device, opens it as the current file, sends a lone CR and hands over to
 * write_report, which comes back through poll_print_keys after some of its writes. All of this
 * shares quiet, status and current_filename in cx.st: quiet has to be 1 for the open and 0 again
 * before messages and menus are drawn.
 */
#include "report/print_menu.h"

#include <string>

#include "decode/text_output.h"
#include "platform/machine.h"
#include "report/status_report.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/menu.h"
#include "shell/screen.h"

namespace korvex {
namespace {

constexpr u8 kLastParallelPort = 2;
constexpr u8 kLastSerialPort = 4;
// Control register: select-in on, initialise released, strobe and auto-feed off.
constexpr u8 kPrinterReady = 0x0C;
constexpr u8 kLoneCr = 0x0D;

const MenuBar kPrintMenu{
    "PRINT:  Exit  Go",
    {8, 14},
    {4, 2},
    {0x12, 0x22},
    "Exit to main menu$Send currently displayed data to printer$",
    1,
    1,
};

const MenuBar kPrintInterruptMenu{
    "PRINT INTERRUPT:  Abort  Resume",
    {18, 25},
    {5, 6},
    {0x1E, 0x13},
    "Cancel print operation$Resume print operation$",
    1,
    0,
};

void clear_row(Context& cx, int row) {
    cx.st.cursor_row = static_cast<u8>(row);
    cx.st.cursor_col = 0;
    clear_line(cx);
}

// The lone CR before the first line, then the report.
void print_one_report(Context& cx) {
    auto& st = cx.st;
    st.io_block[0] = kLoneCr;
    st.io_count = 1;
    // file_write_block leaves status alone when it succeeds, so an old value here would pass for a
    // failed write.
    st.status = kStatusOk;
    file_write_block(cx);
    if (st.status != kStatusOk) {
        st.quiet = 0;
        report_failure(cx);
        return;
    }
    write_report(cx);
}

}  // namespace

void printer_device_name(Context& cx) {
    const u8 port = cx.st.printer_port;
    std::string name = "PRN";
    // Ports count from 0: port 0 gives LPT1, port 3 gives COM1 (3 - 2), and a number above 4 stays
    // PRN.
    if (port <= kLastParallelPort)
        name = "LPT" + std::to_string(port + 1);
    else if (port <= kLastSerialPort)
        name = "COM" + std::to_string(port - kLastParallelPort);
    set_current_filename(cx, name);
}

void prepare_printer_ports(Context& cx) {
    if (cx.st.printer_port > kLastParallelPort) return;
    for (u16 base : {platform::port::kLpt1, platform::port::kLpt2, platform::port::kLpt3})
        cx.pf.machine.out8(static_cast<u16>(base + 2), kPrinterReady);
}

u8 print_interruption(Context& cx) {
    auto& st = cx.st;
    CursorKeeper keep(cx);
    const u8 saved_quiet = st.quiet;
    save_bottom_rows(cx);
    // A print runs with quiet 1, but this menu has to reach the screen.
    st.quiet = 0;
    beep(cx);
    clear_row(cx, 22);
    clear_row(cx, 23);
    show_menu_prompt(cx);
    put_string_at(cx, 22, 0, kPrintInterruptMenu.title);
    const u8 item = run_menu(cx, kPrintInterruptMenu);
    restore_bottom_rows(cx);
    st.quiet = saved_quiet;
    st.status = item == 0 ? kStatusCancelled : kStatusOk;
    return st.status;
}

u8 poll_print_keys(Context& cx) {
    // Asked first because read_key would wait for a key. A key other than Esc is consumed and
    // dropped.
    if (!key_available(cx)) return kStatusOk;
    if (read_key(cx).scan != platform::scan::kEsc) return kStatusOk;
    return print_interruption(cx);
}

u8 print_report_menu(Context& cx) {
    auto& st = cx.st;
    for (;;) {
        for (int row : {22, 23, 24}) clear_row(cx, row);
        show_menu_prompt(cx);
        put_string_at(cx, 22, 0, kPrintMenu.title);
        if (run_menu(cx, kPrintMenu) == 0) break;

        prepare_printer_ports(cx);
        show_program_status(cx);
        write_inverse_at(cx, 24, 16, "Printing...");
        hide_cursor(cx);
        printer_device_name(cx);
        // A device opens for writing only while quiet is 1.
        st.quiet = kQuietReport;
        file_open(cx);
        if (st.status != kStatusOk) {
            st.quiet = 0;
            report_failure(cx);
            continue;
        }
        print_one_report(cx);
        st.quiet = 0;
        file_close(cx);
        // file_close has cleared status, so a write error already shown is not repeated; what can
        // appear here is a failure of the close itself.
        report_failure(cx);
        st.status = kStatusOk;
    }
    clear_row(cx, 22);
    draw_main_menu_line(cx);
    st.status = kStatusOk;
    return kStatusOk;
}

}  // namespace korvex
