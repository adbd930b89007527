/*
 * Turns the number in status into a message on the prompt line and lets the user answer a device
 * error while the DOS call is still waiting. report_error looks the number up in kErrorTable; wait
 * entries hold until Esc and leave 0xFF, while show entries return at once. critical_error_handler
 * relies on the second kind: it stores a show entry's number, has report_error draw it, then runs
 * the Abort/Retry menu. Its answer goes back to DOS as the action and to the file services as
 * status.
 */
#include "shell/errors.h"

#include <cstdio>

#include "shell/menu.h"
#include "shell/screen.h"

namespace korvex {
namespace {

using K = ErrorKind;
constexpr ErrorEntry kNone{};
constexpr ErrorEntry wait(const char* m) {
    return {K::kWait, m, nullptr};
}
constexpr ErrorEntry wait_name(const char* m) {
    return {K::kWaitName, m, nullptr};
}
// device replaces m when the failing device is a character device; left null, m serves for both.
constexpr ErrorEntry show(const char* m, const char* device = nullptr) {
    return {K::kShow, m, device};
}

constexpr const char* kGeneral = "GENERAL SYSTEM ERROR ENCOUNTERED";

// The device-error menu shown inside a failing DOS call.
const MenuBar kDeviceErrorMenu{
    "DEVICE ERROR:  Abort  Retry",
    {15, 22},
    {5, 5},
    {0x1E, 0x13},
    "Abort the current operation$Attempt operation again$",
    1,
    0,
};

// Any other key only beeps, so a message cannot be dismissed by accident.
void wait_for_esc(Context& cx) {
    while (read_key(cx).scan != platform::scan::kEsc) beep(cx);
}

}  // namespace

// Indexed by the error number: 1-18 DOS function errors, 22-34 critical errors + 22.
const std::array<ErrorEntry, kErrorTableSize> kErrorTable = [] {
    // Entries not assigned below keep kind kNone, so their numbers show no text.
    std::array<ErrorEntry, kErrorTableSize> t{};
    t[0] = kNone;
    t[1] = wait("INVALID FUNCTION NUMBER");
    t[2] = wait_name("CANNOT FIND");
    t[3] = wait("DIRECTORY PATH NOT FOUND");
    t[4] = wait("TOO MANY OPEN FILES");
    t[5] = wait("FILE ACCESS DEINIED");
    t[6] = wait_name("INVALID FILE NAME");
    t[7] = wait("MEMORY CONTROL BLOCKS DESTROYED");
    t[8] = wait("INSUFFICIENT MEMORY");
    t[9] = wait("INVALID MEMORY BLOCK ADDRESS");
    t[10] = wait("INVALID ENVIRONMENT");
    t[11] = wait("INVALID FORMAT");
    t[12] = wait("INVALID ACCESS CODE");
    t[13] = wait("INVALID DATA");
    t[14] = wait("ERROR 14");
    t[15] = wait("INVALID DRIVE");
    t[16] = wait("ATTEMPT TO REMOVE DIRECTORY");
    t[17] = wait("NOT SAME DEVICE");
    t[18] = wait("NO MORE FILES");
    t[19] = wait_name("DATA ERROR IN");
    t[20] = wait("CANNOT LOCATE PROPER MODEL, CHECK VIN ENTRY");
    t[21] = wait_name("FILE ID MISMATCH IN");
    t[22] = show("DISK IS WRITE PROTECTED");
    t[23] = show(kGeneral);
    // Critical errors sit at their DOS code plus 22: code 2, not ready, is entry 24, and code 12,
    // general failure, is entry 34.
    t[24] = show("DISK DRIVE NOT READY", "PRINTER NOT READY");
    t[25] = show(kGeneral);
    t[26] = show("DISK DATA ERROR, DISKETTE MAY BE DEFECTIVE");
    t[27] = show(kGeneral);
    t[28] = show("DISK SEEK FAILURE, UNABLE TO LOCATE PROPER TRACK");
    t[29] = show("NON-DOS DISK, NOT USABLE");
    t[30] = show("UNABLE TO LOCATE PROPER DISK SECTOR");
    t[31] = show("PRINTER OUT OF PAPER");
    t[32] = show("UNABLE TO WRITE DATA ON DISK", "PRINTER NOT RESPONDING");
    t[33] = show("UNABLE TO READ DATA FROM DISK");
    t[34] = show(kGeneral);
    // 35 to 59 have no message.
    t[60] = wait("ECM MODE SELECTION ERROR");
    t[61] = wait("VEHICLE COMMUNICATION CABLE NOT PRESENT");
    t[62] = wait("DISK FULL");
    t[63] = wait("DATA ERROR IN MASTER DDF FILE");
    return t;
}();

void report_error(Context& cx) {
    beep(cx);
    auto& st = cx.st;
    ErrorEntry entry;
    // Declared outside the branch because entry.message points into it until the wait is over. The
    // longest text, "ERROR 254", fits easily.
    char unknown[16];
    // For 0xFF neither branch applies; entry stays kNone and the function returns after the beep.
    if (st.status < kErrorTableSize) {
        entry = kErrorTable[st.status];
    } else if (st.status != kStatusCancelled) {
        // A number without a table entry is still shown and acknowledged.
        std::snprintf(unknown, sizeof unknown, "ERROR %u", static_cast<unsigned>(st.status));
        entry = wait(unknown);
    }
    switch (entry.kind) {
        case K::kNone:
            return;
        case K::kShow: {
            // Tells a printer from a disk, so entry 24 reads "PRINTER NOT READY" for the one and
            // "DISK DRIVE NOT READY" for the other.
            const bool device =
                (st.critical_device_info & platform::critical::kCharacterDevice) != 0;
            show_error_line(cx,
                            device && entry.device_message ? entry.device_message : entry.message);
            return;
        }
        case K::kWait:
        case K::kWaitName:
            break;
    }
    CursorKeeper keep(cx);
    const int shown_row = cx.pf.video.cursor_row(), shown_col = cx.pf.video.cursor_col();
    show_error_wait_line(cx, entry.message);
    if (entry.kind == K::kWaitName) {
        const u8 saved_quiet = st.quiet;
        // The name has to be drawn even when the error came up during quiet work.
        st.quiet = 0;
        int len = 0;
        while (entry.message[len] != '\0') ++len;
        st.current_filename.back() = '\0';
        // Leaves one blank after a message starting in column 8: "CANNOT FIND" has 11 characters,
        // so the name goes to column 20.
        write_inverse_at(cx, 24, 8 + len + 1, st.current_filename.data());
        st.quiet = saved_quiet;
        hide_cursor(cx);
    }
    wait_for_esc(cx);
    clear_row_24_inverse(cx);
    cx.pf.video.set_cursor(shown_row, shown_col);
    // Marks the error as already shown; report_failure then stays silent about it.
    st.status = kStatusCancelled;
}

platform::CriticalAction critical_error_handler(Context& cx, int error_code, u16 device_info) {
    auto& st = cx.st;
    const u8 saved_quiet = st.quiet, saved_inverse = st.inverse, saved_blink = st.blink;
    // The dialog's menu must not page or step the data screen inside a DOS call.
    const u8 saved_paging = st.menu_paging, saved_stepping = st.menu_stepping;
    st.quiet = 0;
    st.inverse = 0;
    st.blink = 0;
    st.menu_paging = 0;
    st.menu_stepping = 0;
    // A code outside 0 to 12 becomes 12, so the sum below stays within the critical entries: 13 or
    // -1 both end as status 34.
    if (error_code < 0 || error_code > platform::critical::kGeneralFailure)
        error_code = platform::critical::kGeneralFailure;
    st.status = static_cast<u8>(error_code + err::kCriticalBase);
    // Stored before report_error, which reads it to choose between the two texts.
    st.critical_device_info = device_info;

    save_bottom_rows(cx);
    // The program's own cursor and the one on screen are kept apart, since drawing the dialog
    // moves both.
    const u8 row = st.cursor_row, col = st.cursor_col;
    const int shown_row = cx.pf.video.cursor_row(), shown_col = cx.pf.video.cursor_col();

    st.cursor_row = 22;
    clear_line(cx);
    put_string_at(cx, 22, 0, kDeviceErrorMenu.title);
    st.cursor_row = 23;
    clear_line(cx);
    // Entries 22 to 34 are all of the show kind, so this returns without waiting and the menu
    // below takes the keys.
    report_error(cx);
    const u8 item = run_menu(cx, kDeviceErrorMenu);

    restore_bottom_rows(cx);
    st.cursor_row = row;
    st.cursor_col = col;
    cx.pf.video.set_cursor(shown_row, shown_col);
    st.quiet = saved_quiet;
    st.inverse = saved_inverse;
    st.blink = saved_blink;
    st.menu_paging = saved_paging;
    st.menu_stepping = saved_stepping;

    if (item == 1) {
        // The repeated call must start from 0, or its caller would take it for abandoned.
        st.status = kStatusOk;
        return platform::CriticalAction::kRetry;
    }
    // The file services recognise Abort by this value, not by the number DOS returns.
    st.status = kStatusCancelled;
    return platform::CriticalAction::kAbort;
}

}  // namespace korvex
