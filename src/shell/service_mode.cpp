/*
 * Leads one vehicle from VIN entry to the data screen, then hands control to the main menu.
 * run_service_mode loops over the Step that identify_vehicle returns: a failed VIN lookup asks for
 * the VIN again, a refused vehicle or failed load goes back to the introduction, and a cancel
 * leaves. The steps share ProgramState, and the definition is loaded before the mode group is
 * sought and the screen drawn.
 */
#include "shell/service_mode.h"

#include <algorithm>

#include "decode/data_screen.h"
#include "decode/frame_layout.h"
#include "shell/errors.h"
#include "shell/main_menu.h"
#include "shell/screen.h"
#include "vehicle/definition_files.h"
#include "vehicle/model_selection.h"
#include "vehicle/vehicle_confirm.h"
#include "vehicle/vin_entry.h"

namespace korvex {
namespace {

// Everything a new vehicle starts without.
void reset_for_vehicle(Context& cx) {
    auto& st = cx.st;
    st.status = kStatusOk;
    st.prom_id_low = 0;
    st.prom_id_high = 0;
    st.ecm_mode = 0;
    st.ecm_mode_item = 0;
    st.ref_count = 0;
    st.current_frame.fill(0x00);
    // Opposite fills make every byte differ between the two frames, so a comparison finds none
    // unchanged.
    st.previous_frame.fill(0xFF);
    st.derm_code_bytes.fill(0x00);
}

enum class Step { kIntroduction, kVinEntry, kDataScreen, kLeave };

// From a VIN to a loaded system; the step to go on with.
Step identify_vehicle(Context& cx) {
    auto& st = cx.st;
    // Cancelling here skips the reset below, which runs only once a VIN has been entered.
    if (enter_vin(cx) == kStatusCancelled) return Step::kLeave;
    reset_for_vehicle(cx);
    if (lookup_vin_reference(cx) != kStatusOk) return Step::kVinEntry;

    const u8 verdict = confirm_vehicle(cx);
    if (verdict == kConfirmExit) return Step::kLeave;
    if (verdict == kConfirmNo) {
        st.status = kStatusOk;
        return Step::kIntroduction;
    }

    select_model(cx);
    st.status = kStatusOk;
    if (load_system_definition(cx) != kStatusOk) {
        // kStatusCancelled can also mean an error already shown, so it is not reported again.
        if (st.status != kStatusCancelled) report_error(cx);
        st.status = kStatusOk;
        return Step::kIntroduction;
    }
    find_mode_group(cx);
    return Step::kDataScreen;
}

bool draw_first_data_screen(Context& cx) {
    auto& st = cx.st;
    show_system_notices(cx);
    std::fill(st.capture_memory.begin(), st.capture_memory.end(), u8{0});
    clear_screen(cx);
    draw_data_frame(cx);
    draw_main_menu_line(cx);
    draw_vehicle_header(cx);
    if (draw_field_list(cx) != kStatusOk) {
        st.status = kStatusOk;
        return false;
    }
    force_redraw(cx);
    // Zero makes the first show_frame write the unit texts; 1 then lets later drawings write
    // values only.
    st.units_drawn = 0;
    show_frame(cx);
    st.units_drawn = 1;
    return true;
}

}  // namespace

u8 run_service_mode(Context& cx) {
    Step step = Step::kIntroduction;
    for (;;) {
        if (step == Step::kIntroduction) {
            clear_screen(cx);
            cx.st.data_page = 1;
            show_vin_introduction(cx);
        }
        step = identify_vehicle(cx);
        if (step == Step::kLeave) return kStatusCancelled;
        // After kVinEntry the loop asks for a VIN again without repeating the introduction.
        if (step != Step::kDataScreen) continue;
        if (!draw_first_data_screen(cx)) {
            step = Step::kIntroduction;
            continue;
        }
        run_main_menu(cx);
        return kStatusCancelled;
    }
}

}  // namespace korvex
