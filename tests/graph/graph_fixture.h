// The graph in the whole program: the GM6TBI1 system of the VIN fixtures
// (8-byte frames: Engine Speed in byte 0 = slot 1, RPM = 25 x byte; Closed
// Loop Status bit 0 of byte 3 = slot 2; Oxygen Sensor Voltage byte 1 = slot
// 20), a capture memory filled by the test when Graph is chosen, and readers
// of the picture: pixels, and text read back through the PC fonts.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "platform/graphics.h"
#include "platform/graphics/pc_font.h"
#include "support/vin_program.h"

namespace korvex::test {

inline constexpr u16 kFrameLength = 8;
inline constexpr u8 kGraphScan = 0x22;  // the main menu's G

// The default VIN, confirmed: the main menu of GM6TBI1.
inline const std::string kToMainMenu = std::string(kToVinEntry) + "key Enter\nkey Enter\n";
// Graph, the first field (Engine Speed), the second (Closed Loop Status), F1.
inline const std::string kGraphTwoFields = "key g\nkey Enter\nkey Down\nkey Enter\nkey F1\n";

// Capture memory as the link loop leaves it: record_length frames, the
// bytes of frame slot n from the function (byte index, n).
using FrameBytes = std::function<u8(int byte, int n)>;
inline void fill_capture(ProgramState& st, u16 record_length, const FrameBytes& bytes) {
    st.record_length = record_length;
    // At least the ring, so that a short record after a wrapped ring finds its frames.
    const int slots = std::max<int>(record_length, 2 * st.prestore_length);
    for (int n = 0; n < slots; ++n)
        for (int b = 0; b < kFrameLength; ++b)
            st.capture_memory[static_cast<std::size_t>(n) * kFrameLength + b] = bytes(b, n);
}

// The sawtooth of the pictures: Engine Speed n mod 200 (x 25 RPM), Closed
// Loop on in every other run of 50 frames, the O2 byte n mod 256.
inline u8 sawtooth(int byte, int n) {
    switch (byte) {
        case 0:
            return static_cast<u8>(n % 200);
        case 1:
            return static_cast<u8>(n % 256);
        case 3:
            return (n / 50) % 2 ? 0xFF : 0x00;
        default:
            return 0;
    }
}

// Runs the action when Graph is chosen on the main menu.
inline void on_graph(ProgramRun& run, std::function<void(Context&)> action) {
    run.set_key_hook([=](Context& cx, const platform::Key& k) {
        if (k.scan != kGraphScan || cx.st.graph_field_count != 0 || cx.st.command_running) return;
        action(cx);
    });
}

inline void fill_on_graph(ProgramRun& run, u16 record_length, FrameBytes bytes = sawtooth,
                          std::function<void(ProgramState&)> more = nullptr) {
    on_graph(run, [=](Context& cx) {
        ProgramState& st = cx.st;
        fill_capture(st, record_length, bytes);
        if (more) more(st);
    });
}

inline u8 px(const platform::IndexedPicture& p, int x, int y) {
    return p.pixels.at(static_cast<std::size_t>(y * p.width + x));
}

inline const platform::PcFonts& fonts() {
    static const platform::PcFonts f = platform::load_pc_fonts();
    return f;
}

// The characters of a picture's text cells, matched against the font: '?'
// for a cell that is no glyph.
inline std::string picture_text(const platform::IndexedPicture& p, int row, int col, int count) {
    const bool cga = p.height == platform::kCgaHeight;
    const platform::PcFont& font = cga ? fonts().font8 : fonts().font14;
    const int h = cga ? 8 : 14;
    std::string out;
    for (int c = col; c < col + count; ++c) {
        std::array<u8, 14> rows{};
        for (int r = 0; r < h; ++r)
            for (int i = 0; i < 8; ++i)
                if (px(p, c * 8 + i, row * h + r) != 0) rows[r] |= static_cast<u8>(0x80 >> i);
        char found = '?';
        for (int ch = 0x20; ch < 0x7F && found == '?'; ++ch) {
            bool same = true;
            for (int r = 0; r < h && same; ++r) same = font.rows[ch * h + r] == rows[r];
            if (same) found = static_cast<char>(ch);
        }
        out += found;
    }
    return out;
}

// A column of text written downward (the frame numbers).
inline std::string picture_text_down(const platform::IndexedPicture& p, int row, int col,
                                     int count) {
    std::string out;
    for (int r = row; r < row + count; ++r) out += picture_text(p, r, col, 1);
    return out;
}

// The colour of a text cell's glyph pixels (0 for a blank cell).
inline u8 text_colour(const platform::IndexedPicture& p, int row, int col) {
    const int h = p.height == platform::kCgaHeight ? 8 : 14;
    for (int r = 0; r < h; ++r)
        for (int i = 0; i < 8; ++i)
            if (const u8 c = px(p, col * 8 + i, row * h + r)) return c;
    return 0;
}

}  // namespace korvex::test
