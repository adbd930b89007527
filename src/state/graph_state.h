// Fields of ProgramState: Graph screen and graph printing.
#pragma once

#include <array>

#include "state/definition_state.h"
#include "state/types.h"

namespace korvex {

inline constexpr std::size_t kMaxGraphFields = 3;

// One panel's field, found once in the frame layout, and its range.
struct GraphPanel {
    u8 byte_index = 0;  // the field's frame byte
    u8 bit_count = 0;   // 0 value byte, else 1 or 2 bits of a bit byte
    std::array<u8, 2> bits{};
    std::array<FieldFormatter, 2> formatters{};
    u8 name_index = 0;
    i32 max_value = 0;
    u16 max_frame = 0;  // the first frame with the maximum
    i32 min_value = 0;
    u16 min_frame = 0;  // the last frame with the minimum
    i32 scale = 0;
};

struct GraphState {
    u8 colour_scheme = 0;  // graph screen colours, 0 to 3 (options file)

    u8 adapter_kind = 0;                             // 0 none, 1 CGA, 2 EGA: found on every entry
    std::array<u8, kMaxGraphFields> graph_fields{};  // screen slots in the order chosen
    u8 graph_field_count = 0;
    u16 first_frame = 0;       // record index at the left edge
    u16 pixels_per_frame = 1;  // 1, 2, 4, 8 or 16; kept from one graph to the next
    u16 cursor_x = 0;
    u16 cursor_frame = 0;
    u32 trigger_offset = 0;  // P x L bytes: the pre-store ring
    std::array<GraphPanel, kMaxGraphFields> graph_panels{};
    u16 graph_pictures_saved = 0;  // picture files written in this run

    // Graph printing.
    u8 row_bit_mask = 0x80;
    u8 printer_failed = 0;  // a write to the printer failed during this print
};

}  // namespace korvex
