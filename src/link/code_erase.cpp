/*
 * Runs the erase screen in a loop and carries out each erase by polling the link with
 * erase_request set. erase_mode draws the screen, takes the menu choice, passes Go to erase_codes
 * and shows the outcome. Two results travel apart: the return value tells whether the clear got
 * through, while st.status tells whether the cable test passed, and erase_mode sets status back to
 * 0 before each new round.
 */
#include "link/code_erase.h"

#include <cstring>

#include "link/cable_test.h"
#include "link/line_drivers.h"
#include "link/message_sets.h"
#include "shell/errors.h"
#include "shell/menu.h"
#include "shell/screen.h"

namespace korvex {

namespace {

const MenuBar kEraseMenu{
    "CODE ERASE:  Exit  Go",
    {13, 19},
    {4, 2},
    {0x12, 0x22},
    "Exit this mode and return to previous menu$Erase trouble codes from Engine Control Module$",
    1,
    0,
};

const char* const kSteps[] = {
    "1) Make a note of all currently stored codes.",
    "2) Make sure the vehicle's engine is OFF.",
    "3) Place the ignition switch in the ON position.",
    "4) Select \"Go\" from the menu below.",
};

void draw_erase_screen(Context& cx) {
    auto& st = cx.st;
    clear_screen(cx);
    st.direct_video = 1;
    put_string_at(cx, 0, 28, "TROUBLE CODE ERASE MODE");
    st.cursor_row = 0;
    st.cursor_col = 0;
    invert_cells(cx, 80);
    const u8 saved_inverse = st.inverse;
    st.inverse = 1;
    // The border lies on rows 5 and 13 and columns 6 and 74, around the steps on rows 6, 8, 10 and
    // 12.
    draw_double_box(cx, 6, 5, 67, 7);
    st.inverse = saved_inverse;
    put_string_at(cx, 4, 6,
                  "TO ERASE THE CURRENT TROUBLE CODES PLEASE PERFORM THE FOLLOWING STEPS");
    for (int i = 0; i < 4; ++i) write_inverse_at(cx, 6 + 2 * i, 18, kSteps[i]);
    put_string_at(cx, 22, 0, kEraseMenu.title);
    st.direct_video = 0;
    show_menu_prompt(cx);
}

void show_result(Context& cx, bool erased) {
    auto& st = cx.st;
    const u8 saved_inverse = st.inverse;
    st.inverse = 1;
    draw_double_box(cx, 25, 15, 29, 3);
    st.inverse = saved_inverse;
    if (erased)
        write_inverse_at(cx, 16, 29, "ERASE PROCESS COMPLETE");
    else
        write_inverse_at(cx, 16, 30, "ERASE PROCESS ERROR");
    const u8 saved_blink = st.blink;
    st.blink = 1;
    write_inverse_at(cx, 18, 27, "(Press any key to continue)");
    st.blink = saved_blink;
    hide_cursor(cx);
    beep(cx);
    read_key(cx);
}

}  // namespace

// inner_width may be at most 78: two edges and the terminator fill the rest of the 81 bytes.
void draw_double_box(Context& cx, int col, int row, int inner_width, int inner_rows) {
    char line[81];
    auto edge = [&](int r, u8 left, u8 fill, u8 right) {
        line[0] = static_cast<char>(left);
        std::memset(line + 1, fill, static_cast<std::size_t>(inner_width));
        line[inner_width + 1] = static_cast<char>(right);
        line[inner_width + 2] = '\0';
        put_string_at(cx, r, col, line);
    };
    edge(row, 0xC9, 0xCD, 0xBB);
    for (int i = 1; i <= inner_rows; ++i) edge(row + i, 0xBA, ' ', 0xBA);
    edge(row + inner_rows + 1, 0xC8, 0xCD, 0xBC);
}

u8 erase_codes(Context& cx) {
    auto& st = cx.st;
    bind_line_drivers(cx);
    test_cable(cx);
    if (st.status != kStatusOk) {
        // A cancelled test shows no error, but both failures leave the same status, so erase_mode
        // skips its result box.
        if (st.status != kStatusCancelled) report_error(cx);
        st.status = err::kCableNotPresent;
        return kLineFailed;
    }
    u8 result = kLineOk;
    for (;;) {
        // Set before every attempt, so that a retry is again an erase.
        st.erase_request = 1;
        st.units_drawn = 0;
        if (poll_frame(cx) == kLineOk) break;
        if (esc_after_failed_poll(cx)) {
            // Status 0 with a failed result makes erase_mode show the error box instead of taking
            // this for a missing cable.
            st.status = kStatusOk;
            result = kLineFailed;
            break;
        }
    }
    // Cleared on success and on Esc alike, so the request does not outlast this erase.
    st.erase_request = 0;
    return result;
}

u8 erase_mode(Context& cx) {
    auto& st = cx.st;
    for (;;) {
        draw_erase_screen(cx);
        if (run_menu(cx, kEraseMenu) == 0) break;
        const u8 result = erase_codes(cx);
        if (st.status != kStatusOk) {
            st.status = kStatusOk;
            continue;
        }
        show_result(cx, result == kLineOk);
        st.status = kStatusOk;
    }
    st.status = kStatusOk;
    return kStatusOk;
}

}  // namespace korvex
