/*
 * Builds the CSV table of decoded frames, from the column titles to the finished text. Titles and
 * rows take their columns from the same scan of the layout, in slot order, so they line up as long
 * as the loaded system and its frame length stay unchanged between the calls. Values pass through
 * the shared report buffer, while codes are read from the bits of the current frame. Cells stay in
 * code page 437 until the final text is made.
 */
#include "csv_table.h"

#include <algorithm>

#include "decode/conversions.h"
#include "decode/field_names.h"
#include "decode/frame_layout.h"
#include "decode/text_output.h"
#include "decode/trouble_codes.h"
#include "platform/cp437.h"

namespace korvex::export_tool {

namespace {

constexpr u8 kLastScreenSlot = 60;

struct SlotField {
    const FieldDefinition* field = nullptr;
    bool value = false;  // a value byte's field (bits have no unit)
};

// The first data field in frame order of each slot 1 to 60.
std::vector<SlotField> slot_fields(const ProgramState& st) {
    // One entry more than the last slot, so that a slot number is its own index; entry 0 stays
    // empty. The pointers lead into st.fields and mean something only until another system is
    // loaded.
    std::vector<SlotField> slots(kLastScreenSlot + 1);
    const std::size_t bytes = std::min<std::size_t>(st.frame_length, kMaxFrameLayout);
    for (std::size_t b = 0; b < bytes; ++b) {
        const FrameLayout& e = st.frame_layout[b];
        // A width of 0 keeps code bytes and PROM ID bytes out of the columns.
        const int width = e.kind == kKindBitFlags ? 8 : e.kind == kKindValueByte ? 1 : 0;
        for (int n = 0; n < width; ++n) {
            const std::size_t i = e.first_field + static_cast<std::size_t>(n);
            if (i >= st.field_count || i >= kMaxFields) continue;
            const FieldDefinition& f = st.fields[i];
            if (f.slot == 0 || f.slot > kLastScreenSlot || f.name_index == 0 ||
                f.formatter == nullptr)
                continue;
            // A slot named again later in the frame keeps its first field, and with it that
            // field's title and unit.
            if (slots[f.slot].field == nullptr) slots[f.slot] = {&f, e.kind == kKindValueByte};
        }
    }
    return slots;
}

// A text of blanks only comes out empty: the first erase removes it all, and npos + 1 is 0 in the
// second.
std::string trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The value text of a slot without its unit, as the report line holds it.
std::string slot_value(Context& cx, u8 slot) {
    auto& st = cx.st;
    st.quiet = kQuietReport;
    st.units_drawn = 1;
    st.report_pos = 0;
    format_field_by_slot(cx, slot);
    std::string text(st.io_block.begin(), st.io_block.begin() + st.report_pos);
    st.report_pos = 0;
    return trim(text);
}

bool needs_quotes(const std::string& s) {
    return s.find_first_of(",\"\r\n") != std::string::npos;
}

}  // namespace

Row header_row(Context& cx) {
    Row row{"Frame"};
    for (const SlotField& s : slot_fields(cx.st)) {
        if (s.field == nullptr) continue;
        std::string title(field_long_name(s.field->name_index));
        const char* unit =
            s.value ? value_unit_text(s.field->conversion_code, cx.st.metric_units) : nullptr;
        const std::string u = unit ? trim(unit) : std::string();
        if (!u.empty()) title += " (" + u + ")";
        row.push_back(title);
    }
    row.push_back("Current Codes");
    return row;
}

Row frame_row(Context& cx, long frame_number) {
    Row row{std::to_string(frame_number)};
    const auto slots = slot_fields(cx.st);
    for (std::size_t slot = 1; slot < slots.size(); ++slot)
        if (slots[slot].field != nullptr) row.push_back(slot_value(cx, static_cast<u8>(slot)));
    row.push_back(current_code_numbers(cx));
    return row;
}

std::string current_code_numbers(Context& cx) {
    auto& st = cx.st;
    std::string out;
    const std::size_t bytes = std::min<std::size_t>(st.frame_length, kMaxFrameLayout);
    for (std::size_t b = 0; b < bytes; ++b) {
        const FrameLayout& e = st.frame_layout[b];
        if (e.kind != kKindCurrentCodes) continue;
        for (int n = 0; n < 8; ++n) {
            const std::size_t i = e.first_field + static_cast<std::size_t>(n);
            if (((st.current_frame[b] >> n) & 1) == 0 || i >= st.field_count) continue;
            const u8 code = st.fields[i].name_index;
            if (code == 0) continue;
            std::string_view text(code_text(cx, code));
            text = text.substr(0, text.find('$'));
            std::string number;
            const std::size_t close = text.find(')');
            // Takes what stands between the opening bracket and the first closing one, so "(24)
            // SPEED" gives 24. A text that does not begin with a bracket, or an empty pair of
            // brackets, gives the index instead.
            if (!text.empty() && text[0] == '(' && close != std::string_view::npos)
                number = std::string(text.substr(1, close - 1));
            if (number.empty()) number = std::to_string(code);
            if (!out.empty()) out += ' ';
            out += number;
        }
    }
    // Whatever status the text lookups left is replaced, so it tells a caller nothing about them.
    st.status = kStatusOk;
    return out;
}

std::string csv_text(const std::vector<Row>& rows) {
    std::string out;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) out += ',';
            std::string utf8;
            // Unsigned, so that characters from 128 up index the table forwards. Testing for
            // quotes after the conversion works because UTF-8 uses no ASCII bytes inside longer
            // sequences.
            for (unsigned char c : row[i]) platform::append_utf8(utf8, platform::kCp437[c]);
            if (needs_quotes(utf8)) {
                out += '"';
                for (char c : utf8) {
                    // A quote inside a quoted cell is doubled: the cell 5" is written as "5""".
                    if (c == '"') out += '"';
                    out += c;
                }
                out += '"';
            } else {
                out += utf8;
            }
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace korvex::export_tool
