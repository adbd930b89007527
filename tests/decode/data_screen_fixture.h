// A small loaded system for the data-screen tests, built in memory:
//   byte 0  ValueByte   slot 1  "Engine Speed"        (name 35)
//   byte 1  BitFlags    bit 0 slot 2 "Closed Loop Status" (23), bit 1 slot 3 "Torque Converter
//   Clutch" (68) byte 2  ValueByte   slot 20 "Oxygen Sensor Voltage" (58) byte 3  ValueByte   slot
//   31 "Coolant Temperature"  (24), page 2, only with_page_two byte 4  ValueByte   slot 35 "Battery
//   Voltage"      (18), page 2 left column, only with_page_two byte 5  CurrentCodes codes 1..8 byte
//   6  CurrentCodes codes 9..16 byte 7  HistoryCodes codes 21..28
// The formatters write the byte in hex ("12") or the bit ("ON  "/"OFF "),
// so what a refresh rewrites can be counted cell by cell.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/screen.h"
#include "support/test_machine.h"

namespace korvex::test {

inline void hex_formatter(Context& cx, u8 raw, u8, u16) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", raw);
    put_string(cx, text);
}
inline void bit_formatter(Context& cx, u8 raw, u8, u16) {
    put_string(cx, raw ? "ON  " : "OFF ");
}

// A keyboard that keeps the screen as it stood at every key read, for
// screens that a command takes down again before it returns.
struct ScreenAtKeys : platform::Keyboard {
    explicit ScreenAtKeys(Bench& bench) : b(bench) {}
    platform::Key read_key() override {
        std::vector<std::string> rows;
        for (int r = 0; r < 25; ++r) rows.push_back(b.row_text(r));
        screens.push_back(rows);
        return b.keys.read_key();
    }
    bool key_available() override { return b.keys.key_available(); }
    Bench& b;
    std::vector<std::vector<std::string>> screens;
    platform::Platform pf{b.video, *this, b.machine, b.dos};
    Context cx{b.st, pf};
};

inline void load_fixture_system(ProgramState& st, bool with_page_two) {
    st.frame_length = 8;
    std::memcpy(st.system_id.data(), "GM6TBI2", 7);
    u16 f = 0;
    auto value = [&](std::size_t i, u8 slot, u8 name) {
        st.frame_layout[i] = {kKindValueByte, static_cast<u8>(f)};
        st.fields[f++] = {hex_formatter, name, slot, 1};
    };
    auto codes = [&](std::size_t i, u8 kind, u8 first_code) {
        st.frame_layout[i] = {kind, static_cast<u8>(f)};
        for (u8 n = 0; n < 8; ++n)
            st.fields[f++] = {nullptr, static_cast<u8>(first_code + n), 0, 0};
    };
    value(0, 1, 35);
    st.frame_layout[1] = {kKindBitFlags, static_cast<u8>(f)};
    st.fields[f++] = {bit_formatter, 23, 2, 0};
    st.fields[f++] = {bit_formatter, 68, 3, 0};
    for (int n = 2; n < 8; ++n) st.fields[f++] = {nullptr, 0, 0, 0};
    value(2, 20, 58);
    value(3, with_page_two ? 31 : 0, 24);
    value(4, with_page_two ? 35 : 0, 18);
    codes(5, kKindCurrentCodes, 1);
    codes(6, kKindCurrentCodes, 9);
    codes(7, kKindHistoryCodes, 21);
    st.field_count = f;
    st.has_history_codes = 1;
    std::memcpy(st.vin.data(), "1G1JC5118GJ100001", 17);
    st.year_offset = 25;          // 1986
    st.make_offset = 0;           // CHEVROLET
    st.displacement_offset = 21;  // 2.5 L4
}

}  // namespace korvex::test
