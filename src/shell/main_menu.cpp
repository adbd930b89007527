/*
 * Holds the main menu as data and runs it in a loop. Each pass of run_main_menu draws the prompt,
 * lets run_menu pick an item and calls the handler with the same index. The loop ends only on
 * kStatusCancelled, which confirm_exit returns when leaving is agreed; other results bring the
 * menu back.
 */
#include "shell/main_menu.h"

#include "config/configuration.h"
#include "config/options.h"
#include "decode/field_selection.h"
#include "decode/trouble_codes.h"
#include "files/disk_menu.h"
#include "graph/graph_screen.h"
#include "link/ecm_modes.h"
#include "link/link_loop.h"
#include "report/print_menu.h"
#include "shell/screen.h"

namespace korvex {

// Columns, lengths, scan codes, help texts and the handler table share one item order, so a new
// item goes into all of them at the same position. Here last_index is 9 and the bar opens on item
// 5, Link.
const MenuBar kMainMenu{
    kMainMenuTitle,
    // Configure Disk Exit Graph Info Link Mode Options Print Trbl_codes
    {1, 12, 18, 24, 31, 37, 43, 49, 58, 65},
    {9, 4, 4, 5, 4, 4, 4, 7, 5, 10},
    {0x2E, 0x20, 0x12, 0x22, 0x17, 0x26, 0x32, 0x18, 0x19, 0x14},
    "Change program configuration$"
    "Save or retrieve vehicle data$"
    "Abort this mode and return to main menu$"
    "Select and graph vehicle data$"
    "Request system information$"
    "Establish communication with vehicle$"
    "Select vehicle test mode$"
    "Set user options$"
    "Print current vehicle data$"
    "Display vehicle trouble codes$",
    9,
    5,
};

const std::array<MenuHandler, kMainMenuItems> kMainMenuHandlers{
    configure_command,     // Configure
    disk_menu,             // Disk
    confirm_exit,          // Exit
    graph_screen,          // Graph
    info_command,          // Info
    run_link,              // Link
    choose_ecm_mode,       // Mode
    options_command,       // Options
    print_report_menu,     // Print
    trouble_code_command,  // Trbl_codes
};

u8 run_main_menu(Context& cx) {
    auto& st = cx.st;
    for (;;) {
        show_menu_prompt(cx);
        // Both flags are cleared again before the handler runs, so a menu opened by a handler does
        // not page or step the data screen.
        st.menu_paging = 1;
        st.menu_stepping = 1;
        // The button on a serial port starts Link from the main menu.
        st.remote_button = st.trigger_source >= 2 ? 1 : 0;
        const u8 item = run_menu(cx, kMainMenu);
        st.menu_paging = 0;
        st.menu_stepping = 0;
        st.command_running = 1;
        const u8 result = kMainMenuHandlers[item](cx);
        st.command_running = 0;
        st.status = kStatusOk;
        if (result == kStatusCancelled) return kStatusCancelled;
    }
}

u8 confirm_exit(Context& cx) {
    auto& st = cx.st;
    if (st.vehicle_data_unsaved == 0) return kStatusCancelled;
    write_inverse_at(cx, 24, 10,
                     "CURRENT VEHICLE DATA WILL BE LOST, DO YOU REALLY WANT TO EXIT? (Y/N)");
    hide_cursor(cx);
    beep(cx);
    for (;;) {
        const u8 scan = read_key(cx).scan;
        if (scan == 0x15) {  // Y
            // Agreeing to lose the data clears the flag, so the question does not come up again
            // for the same data.
            st.vehicle_data_unsaved = 0;
            return kStatusCancelled;
        }
        if (scan == 0x31 || scan == platform::scan::kEsc) return kStatusOk;  // N or Esc
        beep(cx);
    }
}

}  // namespace korvex
