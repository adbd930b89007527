/*
 * Turns the frame in current_frame into printable lines by walking the frame layout byte by byte,
 * the kind of each byte deciding how its bits or value are read. Text comes from the field
 * formatters, which write into a shared report buffer that is rewound before each call and copied
 * out after it. Codes are collected on the way and follow the field lines. The output mode in the
 * program state is changed and not put back.
 */
#include "frame_lines.h"

#include <algorithm>

#include "decode/code_texts.h"
#include "decode/field_names.h"
#include "decode/text_output.h"

namespace korvex::decode_tool {

namespace {

constexpr int kBitsPerByte = 8;
constexpr const char* kPromIdName = "ECM PROM ID";

std::string slot_label(u8 slot) {
    if (slot == kSlotEcmMode) return "F0";
    if (slot == kSlotPromId) return "F1";
    return std::to_string(slot);
}

// Runs a formatter into the report buffer and returns what it wrote there.
std::string report_text(Context& cx, const FieldDefinition& f, u8 raw, u16 pos) {
    // report_pos is the write position, so it starts at 0 and afterwards gives the length.
    // frame_lines has to set kQuietReport first. A field without a formatter gives an empty text.
    auto& st = cx.st;
    st.report_pos = 0;
    if (f.formatter != nullptr) f.formatter(cx, raw, 0, pos);
    return std::string(
        st.io_block.begin(),
        st.io_block.begin() + std::min<std::size_t>(st.report_pos, st.io_block.size()));
}

std::string line(u8 slot, std::string_view name, const std::string& text) {
    return slot_label(slot) + "\t" + std::string(name) + "\t" + text;
}

// "CODE<TAB>current<TAB>24<TAB>VEHICLE SPEED SENSOR CIRCUIT MALFUNCTION": the
// number a technician reads off the lamp leads the text, as "(24) ..." or
// " 107 ..."; a text without one is given under its index.
std::string code_line(const char* set, u8 code_text_set, u8 index) {
    std::string_view text = code_text_of_set(code_text_set, index);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const bool bracketed = !text.empty() && text.front() == '(';
    std::string_view rest = bracketed ? text.substr(1) : text;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    std::string number = std::to_string(index);
    // A bracketed number counts only when the bracket closes right after it: "(24) X" gives 24 and
    // "X", while "(24 X" keeps its whole text under the index. Without a bracket, leading digits
    // are enough.
    if (digits > 0 && (!bracketed || (digits < rest.size() && rest[digits] == ')'))) {
        number = std::string(rest.substr(0, digits));
        text = rest.substr(digits + (bracketed ? 1 : 0));
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return std::string("CODE\t") + set + "\t" + number + "\t" + std::string(text);
}

}  // namespace

std::vector<std::string> frame_lines(Context& cx) {
    auto& st = cx.st;
    const std::size_t bytes = std::min<std::size_t>(st.frame_length, kMaxFrameLayout);
    std::vector<std::string> out;
    std::string current = "CURRENT";
    std::string history = "HISTORY";
    std::vector<std::string> codes;

    // Both PROM ID bytes first, so that the number is whole wherever it is printed.
    st.quiet = kQuietDiscard;
    for (std::size_t b = 0; b < bytes; ++b) {
        const FrameLayout& e = st.frame_layout[b];
        const FieldDefinition& f = st.fields[e.first_field];
        if (e.kind == kKindPromIdByte && f.formatter != nullptr)
            f.formatter(cx, st.current_frame[b], 0, static_cast<u16>(b));
    }

    st.quiet = kQuietReport;
    bool prom_shown = false;
    for (std::size_t b = 0; b < bytes; ++b) {
        const FrameLayout& e = st.frame_layout[b];
        const u8 raw = st.current_frame[b];
        const u16 pos = static_cast<u16>(b);
        switch (e.kind) {
            case kKindBitFlags:
                for (int n = 0; n < kBitsPerByte; ++n) {
                    // Bit n, lowest first, belongs to field first_field + n, and its formatter
                    // receives 0 or 1 instead of the whole byte.
                    const FieldDefinition& f = st.fields[e.first_field + n];
                    if (f.slot == kSlotNotShown) continue;
                    out.push_back(line(f.slot, field_long_name(f.name_index),
                                       report_text(cx, f, static_cast<u8>((raw >> n) & 1), pos)));
                }
                break;
            case kKindValueByte: {
                const FieldDefinition& f = st.fields[e.first_field];
                if (f.slot == kSlotNotShown) break;
                out.push_back(
                    line(f.slot, field_long_name(f.name_index), report_text(cx, f, raw, pos)));
                break;
            }
            case kKindPromIdByte: {
                const FieldDefinition& f = st.fields[e.first_field];
                // The formatter runs for each PROM ID byte, but only the first one yields a line;
                // the pass above has made the number whole by then.
                const std::string text = report_text(cx, f, raw, pos);
                if (!prom_shown) out.push_back(line(kSlotPromId, kPromIdName, text));
                prom_shown = true;
                break;
            }
            case kKindCurrentCodes:
            case kKindHistoryCodes:
                for (int n = 0; n < kBitsPerByte; ++n) {
                    // In a code byte name_index is the index of a code text, and 0 marks a bit
                    // without a code. A raw byte of 0x05 has bits 0 and 2 set, so it lists the
                    // codes of first_field and first_field + 2.
                    const u8 code = st.fields[e.first_field + n].name_index;
                    if (code == 0 || ((raw >> n) & 1) == 0) continue;
                    (e.kind == kKindCurrentCodes ? current : history) += " " + std::to_string(code);
                    codes.push_back(code_line(e.kind == kKindCurrentCodes ? "current" : "history",
                                              st.code_text_set, code));
                }
                break;
            default:
                break;
        }
    }
    // Both lists are given even when no code is set, then as the bare word.
    out.push_back(current);
    out.push_back(history);
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

}  // namespace korvex::decode_tool
