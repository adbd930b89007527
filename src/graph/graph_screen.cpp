/*
 * Runs the graph from the choice of fields to the return to the data screen. graph_screen finds
 * the adapter, collects up to three panels, switches to graphics mode and passes keys to graph_key
 * until Esc. The keys change first_frame, pixels_per_frame and the cursor in the program state,
 * and the drawing functions read them from there. The printer mode, palette and current frame are
 * put back on the way out.
 */
#include "graph/graph_screen.h"

#include <algorithm>

#include "decode/data_screen.h"
#include "decode/field_selection.h"
#include "decode/text_output.h"
#include "graph/graph_draw.h"
#include "graph/graph_picture_file.h"
#include "graph/graph_print.h"
#include "graph/graph_values.h"
#include "shell/screen.h"

namespace korvex {
namespace {

namespace sc = platform::scan;

constexpr u8 kScanC = 0x2E;
constexpr u8 kScanS = 0x1F;
constexpr u16 kPrinterHandle = 4;
constexpr u16 kRawMode = 0x20;  // device information bit 5: binary, every byte unchanged
constexpr int kCrtcCursorLow = 0x0F;

bool already_chosen(const ProgramState& st, u8 slot) {
    for (int i = 0; i < st.graph_field_count; ++i)
        if (st.graph_fields[i] == slot) return true;
    return false;
}

void show_choice_prompts(Context& cx) {
    cx.st.cursor_row = 22;
    clear_line(cx);
    put_string_at(cx, 22, 0, "GRAPH:");
    cx.st.cursor_row = 23;
    clear_line(cx);
    clear_row_24_inverse(cx);
    write_inverse_at(cx, 24, 10, "Select up to 3 fields, press F1 to graph");
}

// True when the graph is to be drawn.
bool choose_fields(Context& cx) {
    auto& st = cx.st;
    show_choice_prompts(cx);
    st.graph_fields.fill(0);
    st.graph_field_count = 0;
    u8 slot = 0;
    bool continuing = false;
    // graph_field_count is both the number chosen and the next free index in the panel, field and
    // mark arrays. A slot that is already chosen or has no panel field only beeps. F1 needs at
    // least one field, and the third choice starts the graph without F1.
    for (;;) {
        const u8 key = select_field(cx, continuing, slot);
        continuing = true;
        if (key == kSelectEsc) {
            st.graph_field_count = 0;
            return false;
        }
        if (key == kSelectF1) {
            if (st.graph_field_count > 0) return true;
            beep(cx);
            continue;
        }
        GraphPanel panel{};
        if (already_chosen(st, slot) || !find_panel_field(st, slot, panel)) {
            beep(cx);
            continue;
        }
        st.graph_panels[st.graph_field_count] = panel;
        st.graph_fields[st.graph_field_count] = slot;
        st.marked_slots[st.graph_field_count] = slot;
        ++st.graph_field_count;
        if (const auto cell = slot_cell(slot)) {
            CursorKeeper keep(cx);
            st.cursor_row = static_cast<u8>(cell->row);
            st.cursor_col = static_cast<u8>(cell->col);
            blink_cells(cx, kNameCells);
        }
        if (st.graph_field_count == kMaxGraphFields) return true;
    }
}

// Changes only the raw bit and keeps the other device bits as read. In cooked mode DOS acts on
// bytes such as 1Ah and tab, which can occur in picture data. If the device cannot be queried,
// nothing is changed.
void set_printer_raw(Context& cx, bool raw) {
    u16 info = 0;
    if (cx.pf.dos.device_info(kPrinterHandle, info) != 0) return;
    cx.pf.dos.set_device_info(kPrinterHandle,
                              static_cast<u16>(raw ? info | kRawMode : info & ~kRawMode));
}

void no_adapter(Context& cx) {
    for (;;) {
        show_error_wait_line(cx, "NO VIDEO GRAPHIC ADAPTER DETECTED");
        beep(cx);
        if (read_key(cx).scan == sc::kEsc) return;
    }
}

// The text screen waits meanwhile; where no window shows the picture it is
// the only thing the user sees, so it says how to save the picture.
void show_text_note(Context& cx) {
    const u8 saved_quiet = cx.st.quiet;
    cx.st.quiet = 0;
    clear_row_24_inverse(cx);
    write_inverse_at(cx, 24, 10,
                     cx.pf.graphics.shows_window()
                         ? "GRAPH IN ITS WINDOW: \"S\"=Save picture   \"Esc\"=Exit"
                         : "GRAPH READY: \"S\"=Save picture   \"Esc\"=Exit");
    cx.st.quiet = saved_quiet;
}

// Moves by one frame, with a beep at the plot edge or the last frame; the picture does not scroll.
// The first toggle removes the line at the old x and the second draws it at the new one, so
// cursor_x must change between them.
void move_cursor(Context& cx, int step) {
    auto& st = cx.st;
    const bool blocked = step < 0 ? st.cursor_x <= kPlotLeft
                                  : st.cursor_frame + 1u >= st.record_length ||
                                        st.cursor_x + st.pixels_per_frame > kPlotRight;
    if (blocked) {
        beep(cx);
        return;
    }
    toggle_cursor(cx);
    st.cursor_x = static_cast<u16>(st.cursor_x + step * st.pixels_per_frame);
    st.cursor_frame = static_cast<u16>(st.cursor_frame + step);
    toggle_cursor(cx);
    show_cursor_values(cx);
}

void zoom(Context& cx, bool in) {
    auto& st = cx.st;
    if (in ? st.pixels_per_frame == 16 : st.pixels_per_frame == 1) {
        beep(cx);
        return;
    }
    st.pixels_per_frame = static_cast<u16>(in ? st.pixels_per_frame * 2 : st.pixels_per_frame / 2);
    // 256 pixels lie between the left edge and the cursor's place at 363, so the cursor's frame
    // stays under it. With cursor_frame 100 and 4 pixels per frame the picture starts at 100 - 64
    // = 36. At 2 pixels the start would be -28, so it becomes 0 and the cursor lands on another
    // frame.
    const int first = st.cursor_frame - 256 / st.pixels_per_frame;
    st.first_frame = static_cast<u16>(std::max(first, 0));
    draw_status_line(cx);
    draw_graph(cx, false);
}

void redraw_at(Context& cx, int first) {
    cx.st.first_frame = static_cast<u16>(first);
    draw_graph(cx, false);
}

}  // namespace

void detect_graphics_adapter(Context& cx) {
    auto& g = cx.pf.graphics;
    constexpr u8 kEgaInfo = 0x10;
    // An EGA BIOS replaces the value passed in with its memory size. If it comes back unchanged,
    // there is no EGA and the CGA probe follows.
    if (g.ega_information(kEgaInfo) != kEgaInfo) {
        cx.st.adapter_kind = 2;
        return;
    }
    g.crtc_select(kCrtcCursorLow);
    // A CRTC that is present gives back the value written to its cursor register; without one the
    // test value does not return. The old value is restored before the verdict.
    const u8 old = g.crtc_read();
    g.crtc_write(0x66);
    // The settle loop of the probe: a few bus cycles.
    for (int i = 0; i < 256; ++i) g.crtc_select(kCrtcCursorLow);
    const u8 back = g.crtc_read();
    g.crtc_write(old);
    cx.st.adapter_kind = back == 0x66 ? 1 : 0;
}

// Handles one key and returns false only for Esc. Keys that cannot act at the present place beep
// and leave the picture alone.
bool graph_key(Context& cx, u8 scan) {
    auto& st = cx.st;
    // Frames across the plot: 132 at 4 pixels per frame. The plot shows one point more, so the
    // frame at the right edge comes again at the left after PgUp, which leads to later frames.
    const int page = 528 / st.pixels_per_frame;
    switch (scan) {
        case sc::kPgUp:
            if (st.first_frame + page < st.record_length)
                redraw_at(cx, st.first_frame + page);
            else
                beep(cx);
            break;
        case sc::kPgDn:
            if (st.first_frame == 0)
                beep(cx);
            else
                redraw_at(cx, std::max(st.first_frame - page, 0));
            break;
        case sc::kHome:
            if (st.first_frame == 0)
                beep(cx);
            else
                redraw_at(cx, 0);
            break;
        case sc::kEnd:
            // A record shorter than a page cannot be moved to its end. With 200 frames and a page
            // of 132 the picture starts at frame 68.
            if (st.record_length - page < 0)
                beep(cx);
            else
                redraw_at(cx, st.record_length - page);
            break;
        case sc::kUp:
        case sc::kDown:
            zoom(cx, scan == sc::kUp);
            break;
        case sc::kLeft:
        case sc::kRight:
            move_cursor(cx, scan == sc::kLeft ? -1 : 1);
            break;
        case sc::kCtrlLeft:
        case sc::kCtrlRight: {
            // Makes up for small steps when zoomed out: three frames at 1 pixel, two at 2 pixels,
            // otherwise one.
            const int times = st.pixels_per_frame == 1 ? 3 : st.pixels_per_frame == 2 ? 2 : 1;
            for (int i = 0; i < times; ++i) move_cursor(cx, scan == sc::kCtrlLeft ? -1 : 1);
            break;
        }
        case kScanC:
            st.colour_scheme = static_cast<u8>((st.colour_scheme + 1) % 4);
            apply_colour_scheme(cx);
            break;
        case sc::kF1:
            print_graph(cx);
            // A printer error can overwrite and clear row 24 of the text screen, so the note is
            // written again.
            show_text_note(cx);
            break;
        case kScanS:
            if (!save_graph_picture(cx)) beep(cx);
            break;
        case sc::kEsc:
            return false;
        default:
            beep(cx);
            break;
    }
    return true;
}

u8 graph_screen(Context& cx) {
    auto& st = cx.st;
    auto& g = cx.pf.graphics;
    detect_graphics_adapter(cx);
    if (st.adapter_kind == 0) {
        no_adapter(cx);
    } else {
        // Stays raw while the graph is open and is undone below, also when the choice ends with
        // Esc.
        set_printer_raw(cx, true);
        st.trigger_offset = static_cast<u32>(st.prestore_length) * st.frame_length;
        if (choose_fields(cx)) {
            const auto saved_frame = st.current_frame;
            st.quiet = kQuietDiscard;
            std::array<u8, platform::kEgaPaletteRegisters> saved_palette{};
            g.set_mode(st.adapter_kind == 1 ? platform::kCgaMode : platform::kEgaMode);
            // The registers must be read after the mode is set and before the colour scheme
            // overwrites them.
            for (int r = 0; r < platform::kEgaPaletteRegisters; ++r)
                saved_palette[r] = g.palette_register(r);
            apply_colour_scheme(cx);
            // pixels_per_frame and colour_scheme are not reset here, so the graph opens with the
            // values they hold.
            st.first_frame = 0;
            draw_graph(cx, true);
            draw_status_line(cx);
            show_text_note(cx);
            while (graph_key(cx, read_key(cx).scan)) {
            }
            for (int r = 0; r < platform::kEgaPaletteRegisters; ++r)
                g.set_palette_register(r, saved_palette[r]);
            g.set_mode(0x03);
            st.current_frame = saved_frame;
        }
        set_printer_raw(cx, false);
        clear_screen(cx);
    }
    // All paths meet here, also without an adapter or a choice. The marks and the field count must
    // be cleared before the data screen is redrawn.
    st.status = kStatusOk;
    st.quiet = kQuietScreen;
    st.marked_slots.fill(0);
    st.graph_field_count = 0;
    redraw_data_screen(cx);
    draw_main_menu_line(cx);
    return kStatusOk;
}

}  // namespace korvex
