/*
 * Runs a vehicle link from the choice of target to the final cleanup. start_link binds the
 * receiver, tests the cable, clears the capture record and sets the mode lines; the loop in
 * run_link then takes one frame per pass, and end_link runs whichever way the link stops. The
 * steps share ProgramState: units_drawn is 0 until the first good frame, display_countdown thins
 * out the screen updates, and status tells handle_key whether the last frame failed.
 */
#include "link/link_loop.h"

#include <algorithm>

#include "decode/data_screen.h"
#include "decode/frame_layout.h"
#include "link/cable_test.h"
#include "link/capture_store.h"
#include "link/derm.h"
#include "link/ecm_modes.h"
#include "link/line_drivers.h"
#include "platform/pc_bits.h"
#include "platform/pc_keys.h"
#include "shell/errors.h"
#include "shell/screen.h"

namespace korvex {

namespace {

namespace scan = platform::scan;

constexpr const char* kModeStatusLinking = "----------  ";

// A stored 0 counts as 1, because run_link decrements the countdown before testing it for zero and
// would step past zero from a start of 0.
u8 divisor(const ProgramState& st) {
    return st.sample_divisor == 0 ? 1 : st.sample_divisor;
}

// Show and store (the store step runs first inside show_frame).
void show_and_store(Context& cx) {
    show_frame(cx);
    hide_cursor(cx);
    cx.st.display_countdown = divisor(cx.st);
}

void redraw_linked(Context& cx) {
    auto& st = cx.st;
    draw_data_frame(cx);
    draw_vehicle_header(cx);
    draw_field_list(cx);
    put_string_at(cx, 4, 18, kModeStatusLinking);
    // units_drawn is 0 just for this show_frame; back at 1, it keeps run_link from handling the
    // next frame as the first of the link.
    st.units_drawn = 0;
    force_redraw(cx);
    show_frame(cx);
    st.units_drawn = 1;
    hide_cursor(cx);
}

// Also runs when start_link failed, so it cannot count on the mode lines having been set.
void end_link(Context& cx) {
    auto& st = cx.st;
    release_mode_lines(cx);
    st.link_active = 0;
    show_frame(cx);
    put_string_at(cx, 4, 18, "NOT LINKED  ");
    st.status = kStatusOk;
    st.units_drawn = 0;
    st.direct_video = 0;
    draw_main_menu_line(cx);
    st.remote_button = 0;
}

// A key between frames. False ends the link.
bool handle_key(Context& cx) {
    auto& st = cx.st;
    const u8 key = read_key(cx).scan;
    if (key == scan::kEsc) return false;
    // run_link sets this status after a failed frame. A key other than Esc is then used up without
    // effect, so a PgDn read after a miss has to be pressed again.
    if (st.status == kStatusCancelled) {
        st.status = kStatusOk;
        return true;
    }
    if (st.capturing == 1) return true;
    if (key == scan::kPgUp) {
        if (st.data_page == 1) {
            beep(cx);
        } else {
            st.data_page = 1;
            redraw_linked(cx);
        }
    } else if (key == scan::kPgDn) {
        if (!has_second_page(cx)) {
            beep(cx);
        } else {
            st.data_page = 2;
            redraw_linked(cx);
        }
    } else if (key == scan::kSpace) {
        trigger_capture(cx);
    }
    return true;
}

// Steps 1 to 8: false when the link ends before its first frame.
bool start_link(Context& cx) {
    auto& st = cx.st;
    bind_line_drivers(cx);
    st.dialogue_esc = 0;
    st.display_countdown = divisor(st);
    st.status = kStatusOk;
    if (st.remote_button != 1) {
        st.status = choose_link_target(cx);
        if (st.status != kStatusOk) return false;
    }
    test_cable(cx);
    if (st.status != kStatusOk) {
        if (st.status != kStatusCancelled) report_error(cx);
        return false;
    }
    std::fill(st.capture_memory.begin(), st.capture_memory.end(), u8{0});
    st.capture_state = 0;
    st.capture_write_pos = 0;
    st.browse_pos = st.prestore_length;
    st.capturing = 0;

    put_string_at(cx, 4, 18, kModeStatusLinking);
    st.cursor_row = 22;
    st.cursor_col = 0;
    clear_line(cx);
    put_string_at(cx, 22, 0, "LINK:");
    show_program_status(cx);
    write_inverse_at(cx, 24, 16, "Linking to vehicle...");

    st.current_frame.fill(0x00);
    st.previous_frame.fill(0xFF);
    st.units_drawn = 0;
    show_frame(cx);
    st.link_active = 1;
    hide_cursor(cx);
    // A failure here still reaches end_link, which puts link_active back to 0.
    return set_mode_lines(cx) == kStatusOk;
}

}  // namespace

u8 run_link(Context& cx) {
    auto& st = cx.st;
    auto& m = cx.pf.machine;
    if (start_link(cx)) {
        for (;;) {
            st.status = kStatusOk;
            if (st.frame_receiver(cx) != kLineOk) {
                st.status = kStatusCancelled;
                // An Esc that the dialogue's own key check read ends the link
                // as one read here would.
                if (st.dialogue_esc != 0) {
                    st.dialogue_esc = 0;
                    break;
                }
            } else if (st.units_drawn == 0) {
                // The first good frame of the link.
                if (st.remote_button == 1) {
                    m.out8(st.remote_control_port, platform::modem::kDtr);
                    m.in8(st.remote_status_port);  // clears the change bits
                }
                force_redraw(cx);
                if (st.capturing == 0) {
                    write_inverse_at(cx, 24, 16, "Linked to vehicle    ");
                    st.vehicle_data_unsaved = 1;
                }
                st.units_drawn = 1;
                show_and_store(cx);
            } else if (--st.display_countdown == 0) {
                // With a divisor of 3, two good frames count 3 down to 1 and the third is shown;
                // failed frames do not count.
                show_and_store(cx);
            }
            if (st.capturing == 1 && st.capture_state == 2) {
                if (st.remote_button == 1) {
                    m.out8(st.remote_control_port, 0x00);
                    st.remote_button = 0;
                }
                beep(cx);
                break;
            }
            if (!key_available(cx)) {
                // After a failed frame the remote trigger is not polled. A press is noticed after
                // a later good frame, since the change bit stays set until the status register is
                // read.
                if (st.status != kStatusOk) continue;
                if (st.remote_button == 1 &&
                    (m.in8(st.remote_status_port) & platform::modem::kDeltaCts) != 0) {
                    m.out8(st.remote_control_port, platform::modem::kDtr | platform::modem::kRts);
                    trigger_capture(cx);
                }
                continue;
            }
            if (!handle_key(cx)) break;
        }
    }
    end_link(cx);
    return kStatusOk;
}

}  // namespace korvex
