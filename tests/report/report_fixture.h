// A small loaded system for the report tests, built in memory, with formatters
// that lay their texts out through the program's own value-cell and state-text
// routines (so the report carries the real pads and units):
//   byte 0    ValueByte   slot 1  "Engine Speed" (35): raw x 25, unit "RPM"
//   byte 1    BitFlags    bit 0 slot 2 "Closed Loop Status" (23): " Clsd" / " Open"
//   byte 2    ValueByte   slot 3  "Manifold Runner Temperature" (145, 27 characters): raw, "DEG"
//   byte 3    ValueByte   slot F0 the ECM mode text (conversion code 21)
//   byte 4-5  PromIdByte  low, then high byte
//   byte 6-8  CurrentCodes codes 1..24
//   byte 9    HistoryCodes codes 25..32
//   byte 10   ValueByte   slot 5  "Vehicle Speed" (72): never printed, slot 4 is empty
#pragma once

#include <cstring>
#include <string>

#include "decode/data_screen.h"
#include "decode/frame_layout.h"
#include "decode/text_output.h"
#include "shell/files.h"
#include "shell/screen.h"
#include "state/program_state.h"
#include "vehicle/definition_files.h"

namespace korvex::test {

inline void rpm_formatter(Context& cx, u8 raw, u8, u16) {
    format_decimal(cx, static_cast<u16>(raw * 25));
    write_value_cell(cx, cx.st.value_text.data() + 1, "RPM");
}
inline void degree_formatter(Context& cx, u8 raw, u8, u16) {
    format_decimal(cx, raw);
    write_value_cell(cx, cx.st.value_text.data() + 1, "DEG");
}
inline void loop_formatter(Context& cx, u8 bit, u8, u16) {
    write_state_text(cx, bit ? "Clsd" : "Open");
}

inline void load_report_system(ProgramState& st) {
    st.frame_length = 11;
    std::memcpy(st.system_id.data(), "GM6TBI2", 7);
    u16 f = 0;
    auto value = [&](std::size_t i, FieldFormatter fmt, u8 slot, u8 name, u8 code) {
        st.frame_layout[i] = {kKindValueByte, static_cast<u8>(f)};
        st.fields[f++] = {fmt, name, slot, code};
    };
    auto codes = [&](std::size_t i, u8 kind, u8 first_code) {
        st.frame_layout[i] = {kind, static_cast<u8>(f)};
        for (u8 n = 0; n < 8; ++n)
            st.fields[f++] = {nullptr, static_cast<u8>(first_code + n), 0, 0};
    };
    value(0, rpm_formatter, 1, 35, 0);
    st.frame_layout[1] = {kKindBitFlags, static_cast<u8>(f)};
    st.fields[f++] = {loop_formatter, 23, 2, 0};
    for (int n = 1; n < 8; ++n)
        st.fields[f++] = {lookup_formatter(FormatterTable::kBit, 0), 0, 0, 0};
    value(2, degree_formatter, 3, 145, 0);
    value(3, lookup_formatter(FormatterTable::kValue, 21), kSlotEcmMode, 9, 21);
    st.frame_layout[4] = {kKindPromIdByte, static_cast<u8>(f)};
    st.fields[f++] = {lookup_formatter(FormatterTable::kPromId, 0), 1, kSlotPromId, 0};
    st.frame_layout[5] = {kKindPromIdByte, static_cast<u8>(f)};
    st.fields[f++] = {lookup_formatter(FormatterTable::kPromId, 0), 2, kSlotPromId, 0};
    codes(6, kKindCurrentCodes, 1);
    codes(7, kKindCurrentCodes, 9);
    codes(8, kKindCurrentCodes, 17);
    codes(9, kKindHistoryCodes, 25);
    value(10, degree_formatter, 5, 72, 0);
    st.field_count = f;
    st.has_history_codes = 1;
    std::memcpy(st.vin.data(), "1G1JC5118GJ100001", 17);
    st.year_offset = 25;          // 1986
    st.make_offset = 0;           // CHEVROLET
    st.displacement_offset = 21;  // 2.5 L4
}

// The frame the tests print: 800 RPM, closed loop, 86 DEG, ALDL mode, PROM
// 4660 (1234h), current codes 1 and 3, history code 25.
inline void load_report_frame(ProgramState& st) {
    st.current_frame.fill(0);
    st.current_frame[0] = 32;
    st.current_frame[1] = 0x01;
    st.current_frame[2] = 86;
    st.current_frame[3] = 1;
    st.current_frame[4] = 0x34;
    st.current_frame[5] = 0x12;
    st.current_frame[6] = 0x05;
    st.current_frame[9] = 0x01;
}

// The data screen of the loaded frame with the main-menu line, as the main
// menu leaves it before a command.
inline void show_report_screen(Context& cx) {
    select_code_texts(cx, 1);
    clear_screen(cx);
    redraw_data_screen(cx);
    draw_main_menu_line(cx);
}

}  // namespace korvex::test
