/*
 * Derives the 7-character system identifier from the VIN and system code, refines it through
 * tables and a question to the user, and switches between the systems of a mode group.
 * set_system_identifier keeps system_id, definition_name and current_filename in step.
 * select_model only settles the names; load_system_definition then goes by current_filename.
 * find_mode_group uses mode_variant, which comes from a loaded record.
 */
#include "vehicle/model_selection.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "decode/data_screen.h"
#include "shell/screen.h"
#include "vehicle/definition_files.h"
#include "vehicle/system_tables.h"

namespace korvex {
namespace {

// A view into system_id, so it follows later changes of the identifier.
std::string_view current_system_id(const ProgramState& st) {
    return {st.system_id.data(), 7};
}

void set_name(char* dest, std::size_t size, std::string_view identifier) {
    std::string name(identifier);
    name += ".DDF";
    // Zero-filled first, so the name is always terminated within size.
    std::fill_n(dest, size, '\0');
    std::copy_n(name.data(), std::min(name.size(), size - 1), dest);
}

// Y replaces the identifier, N keeps it; the VIN cannot tell.
bool ask_digital_egr(Context& cx) {
    clear_screen(cx);
    cx.st.inverse = 1;
    put_string_at(cx, 10, 20, " PLEASE PROVIDE ADDITIONAL SYSTEM DETAILS ");
    cx.st.inverse = 0;
    put_string_at(cx, 12, 5,
                  "Is this vehicle equipped with a 3 solenoid DIGITAL EGR system? (Yes/No)");
    hide_cursor(cx);
    for (;;) {
        // Sounds again after each key other than the two accepted; there is no other way out of
        // the loop.
        beep(cx);
        const u8 scan = read_key(cx).scan;
        if (scan == 0x15) return true;
        if (scan == 0x31) return false;
    }
}

}  // namespace

void set_system_identifier(Context& cx, std::string_view identifier) {
    auto& st = cx.st;
    std::memset(st.system_id.data(), 0, st.system_id.size());
    std::memcpy(st.system_id.data(), identifier.data(),
                std::min<std::size_t>(identifier.size(), 7));
    set_name(st.definition_name.data(), st.definition_name.size(), current_system_id(st));
    set_name(st.current_filename.data(), st.current_filename.size(), current_system_id(st));
}

void select_model(Context& cx) {
    auto& st = cx.st;
    const std::string_view vin(st.vin.data(), 17);
    // Two letters, the year code and four system characters make seven: year code F with "0000"
    // gives GMF0000.
    std::string id = "GM";
    id += year_code_for(vin[9]);
    id.append(st.system_code.data(), 4);
    set_system_identifier(cx, id);

    // Each lookup works on the identifier the previous step left, so the order of the three
    // substitutions matters.
    if (const auto* e = find_substitution(kCarLineSubstitutions, std::size(kCarLineSubstitutions),
                                          current_system_id(st), vin[3]))
        set_system_identifier(cx, e->replacement);

    st.tx_enables_low = tx_enables_low_for(vin) ? 1 : 0;

    if (const auto* e = find_substitution(kEgrQuestions, std::size(kEgrQuestions),
                                          current_system_id(st), vin[3]))
        if (ask_digital_egr(cx)) set_system_identifier(cx, e->replacement);

    if (const char* r = production_substitution(current_system_id(st), vin))
        set_system_identifier(cx, r);
    st.status = kStatusOk;
}

void find_mode_group(Context& cx) {
    const auto hit = find_in_mode_groups(current_system_id(cx.st));
    // Without a hit, ecm_mode and ecm_mode_item keep their old values.
    if (!hit) return;
    cx.st.ecm_mode = hit->position;
    cx.st.ecm_mode_item = mode_item_for(hit->position, cx.st.mode_variant);
}

void switch_mode_system(Context& cx) {
    auto& st = cx.st;
    const auto hit = find_in_mode_groups(current_system_id(st));
    // ecm_mode indexes the group's row below, so values above 3 are turned away first.
    if (!hit || st.ecm_mode > 3) return;
    const std::string_view wanted = kModeGroups[hit->group][st.ecm_mode];
    if (wanted == current_system_id(st)) return;

    // Only the file name changes before the load, so system_id still holds the old name if the
    // load fails.
    set_name(st.current_filename.data(), st.current_filename.size(), wanted);
    st.status = kStatusOk;
    if (load_system_definition(cx) != kStatusOk) {
        // The old record stays in force; its name goes back into the file name.
        set_name(st.current_filename.data(), st.current_filename.size(), current_system_id(st));
        return;
    }
    set_system_identifier(cx, wanted);
    clear_screen(cx);
    // The fills differ in every byte, so no byte of the two frames compares equal.
    st.current_frame.fill(0x00);
    st.previous_frame.fill(0xFF);
    std::fill(st.capture_memory.begin(), st.capture_memory.end(), u8{0});
    st.prom_id_low = 0;
    st.prom_id_high = 0;
    redraw_data_screen(cx);
    draw_main_menu_line(cx);
}

}  // namespace korvex
