#include "graph/graph_values.h"

#include <algorithm>

#include "decode/conversions.h"
#include "decode/text_output.h"

namespace korvex {
namespace {

constexpr int kBitsPerByte = 8;
// Scratch room at the end of io_block for a two-state text.
constexpr std::size_t kTextScratch = 32;

// The bytes of a frame that load into current_frame.
std::size_t loaded_length(const ProgramState& st) {
    return std::min<std::size_t>(st.frame_length, kFrameBufferSize);
}

// The frame bytes of capture slot `slot`, or nullptr past the capture memory.
const u8* slot_frame(const ProgramState& st, u16 slot, std::size_t length) {
    const std::size_t offset = static_cast<std::size_t>(slot) * st.frame_length;
    if (offset + length > st.capture_memory.size()) return nullptr;
    return st.capture_memory.data() + offset;
}

// Loads the frame into current_frame, where formatters read neighbouring bytes.
void load_frame(ProgramState& st, u16 n) {
    const std::size_t length = loaded_length(st);
    const u8* frame = slot_frame(st, record_slot(st, n), length);
    if (frame == nullptr)
        std::fill_n(st.current_frame.begin(), length, u8{0});
    else
        std::copy_n(frame, length, st.current_frame.begin());
}

void copy_text(ValueText& out, const char* from, std::size_t count) {
    std::size_t i = 0;
    while (count > 0 && *from == ' ') ++from, --count;
    for (; i < count && i + 1 < out.size(); ++i) out[i] = from[i];
    out[i] = '\0';
}

void run_formatters(Context& cx, const GraphPanel& panel, u8 raw) {
    if (panel.bit_count == 0) {
        panel.formatters[0](cx, raw, 0, panel.byte_index);
        return;
    }
    for (int i = 0; i < panel.bit_count; ++i)
        panel.formatters[i](cx, static_cast<u8>((raw >> panel.bits[i]) & 1), 0, panel.byte_index);
}

// Runs the formatters with the report line as target and the units counted
// as drawn, so that the text they write is the display text alone; for a
// pair of bits the last text written stands.
void run_with_text(Context& cx, const GraphPanel& panel, u8 raw, ValueText& text) {
    auto& st = cx.st;
    const u8 saved_quiet = st.quiet;
    const u8 saved_units = st.units_drawn;
    const u16 saved_pos = st.report_pos;
    const std::size_t mark = st.io_block.size() - kTextScratch;
    text[0] = '\0';
    st.quiet = kQuietReport;
    st.units_drawn = 1;
    const int calls = panel.bit_count == 0 ? 1 : panel.bit_count;
    for (int i = 0; i < calls; ++i) {
        st.report_pos = static_cast<u16>(mark);
        const u8 input = panel.bit_count == 0 ? raw : static_cast<u8>((raw >> panel.bits[i]) & 1);
        panel.formatters[i](cx, input, 0, panel.byte_index);
        if (st.report_pos > mark)
            copy_text(text, reinterpret_cast<const char*>(&st.io_block[mark]),
                      st.report_pos - mark);
    }
    st.quiet = saved_quiet;
    st.units_drawn = saved_units;
    st.report_pos = saved_pos;
}

// Keeps v when it is the first maximum or the last minimum so far.
void take_value(GraphPanel& panel, u32 n, i32 v) {
    if (n == 0 || v > panel.max_value) panel.max_value = v, panel.max_frame = static_cast<u16>(n);
    if (n == 0 || v <= panel.min_value) panel.min_value = v, panel.min_frame = static_cast<u16>(n);
}

// The search of a value byte: the code's number worked out straight from the
// capture memory, without loading frames or running the routine.
void search_value_code(const ProgramState& st, GraphPanel& panel, u8 code) {
    static constexpr std::array<u8, kFrameBufferSize> kNoFrame{};
    const ValueReader reader(st, code);
    const std::size_t length = loaded_length(st);
    const u16 r = st.record_length;
    for (u32 n = 0; n < r; ++n) {
        const u8* frame = slot_frame(st, record_slot(st, static_cast<u16>(n)), length);
        take_value(panel, n,
                   reader.value(frame ? frame : kNoFrame.data(), length, panel.byte_index));
    }
}

}  // namespace

u16 record_slot(const ProgramState& st, u16 n) {
    const u16 p = st.prestore_length;
    const u16 w = st.capture_write_pos;
    if (n < p && w != 0 && w != p) return static_cast<u16>((w + n) % p);
    return n;
}

bool find_panel_field(const ProgramState& st, u8 slot, GraphPanel& panel) {
    const std::size_t bytes = std::min<std::size_t>(st.frame_length, kMaxFrameLayout);
    for (std::size_t b = 0; b < bytes; ++b) {
        const FrameLayout& entry = st.frame_layout[b];
        if (entry.kind == kKindValueByte) {
            const std::size_t i = entry.first_field;
            if (i >= st.field_count || i >= kMaxFields) continue;
            const FieldDefinition& f = st.fields[i];
            if (f.slot != slot || f.formatter == nullptr) continue;
            panel = GraphPanel{};
            panel.byte_index = static_cast<u8>(b);
            panel.formatters[0] = f.formatter;
            panel.name_index = f.name_index;
            return true;
        }
        if (entry.kind != kKindBitFlags) continue;
        GraphPanel found{};
        for (int n = 0; n < kBitsPerByte && found.bit_count < 2; ++n) {
            const std::size_t i = entry.first_field + static_cast<std::size_t>(n);
            if (i >= st.field_count || i >= kMaxFields) break;
            const FieldDefinition& f = st.fields[i];
            if (f.slot != slot || f.formatter == nullptr) continue;
            if (found.bit_count == 0) found.name_index = f.name_index;
            found.bits[found.bit_count] = static_cast<u8>(n);
            found.formatters[found.bit_count] = f.formatter;
            ++found.bit_count;
        }
        if (found.bit_count > 0) {
            found.byte_index = static_cast<u8>(b);
            panel = found;
            return true;
        }
    }
    return false;
}

i32 field_value(Context& cx, const GraphPanel& panel, u16 n, ValueText* text) {
    auto& st = cx.st;
    load_frame(st, n);
    const u8 raw = st.current_frame[panel.byte_index];
    // Only the signed forms write a sign.
    st.value_text[0] = ' ';
    if (text)
        run_with_text(cx, panel, raw, *text);
    else
        run_formatters(cx, panel, raw);
    const bool negative = panel.bit_count == 0 && st.value_text[0] == '-';
    return negative ? -static_cast<i32>(st.last_value) : static_cast<i32>(st.last_value);
}

void search_range(Context& cx, GraphPanel& panel, int panel_height) {
    auto& st = cx.st;
    const u8 saved = st.value_only;
    st.value_only = 1;
    const u16 r = st.record_length;
    const int code =
        panel.bit_count == 0 && st.quiet == kQuietDiscard ? value_code_of(panel.formatters[0]) : -1;
    if (code >= 0) {
        search_value_code(st, panel, static_cast<u8>(code));
        // The routine itself on the last frame leaves current_frame, last_value
        // and value_text as a search through the routine does.
        if (r > 0) field_value(cx, panel, static_cast<u16>(r - 1), nullptr);
    } else {
        // Bit routines keep state from frame to frame (shared slots, kept
        // values), so they run on every frame, as any routine with a text target.
        for (u32 n = 0; n < r; ++n)
            take_value(panel, n, field_value(cx, panel, static_cast<u16>(n), nullptr));
    }
    st.value_only = saved;
    const std::int64_t range = static_cast<std::int64_t>(panel.max_value) - panel.min_value;
    panel.scale = static_cast<i32>(range * 10000 / panel_height);
}

}  // namespace korvex
