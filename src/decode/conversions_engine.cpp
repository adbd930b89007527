// Running a value row: reading its input from the frame, applying its formula
// and laying the result out in its text form.
#include <algorithm>
#include <cstring>

#include "decode/conversions_internal.h"
#include "decode/conversions_math.h"
#include "decode/temperature_tables.h"
#include "decode/text_output.h"

namespace korvex::conv {
namespace {

// Neighbouring bytes outside the frame buffer read as 0.
u8 frame_byte(const ProgramState& st, int i) {
    if (i < 0 || i >= static_cast<int>(st.current_frame.size())) return 0;
    return st.current_frame[static_cast<std::size_t>(i)];
}

Inputs read_inputs(const ProgramState& st, In in, u8 raw, u16 pos) {
    Inputs r{};
    r.x = raw;
    r.next = frame_byte(st, pos + 1);
    r.prev = frame_byte(st, pos - 1);
    switch (in) {
        case In::H:
            r.w = static_cast<u16>(raw << 8 | r.next);
            r.v = r.w;
            break;
        case In::L:
            r.w = static_cast<u16>(r.prev << 8 | raw);
            r.v = r.w;
            break;
        case In::Next:
            r.w = r.next;
            r.v = r.next;
            break;
        case In::X:
            r.w = raw;
            r.v = raw;
            break;
    }
    return r;
}

u32 apply(const Scale& s, u32 v) {
    const std::int64_t n = static_cast<std::int64_t>(s.mul) * v + s.add;
    const u32 q =
        n <= 0 ? 0
               : (s.round ? round_div(static_cast<u32>(n), s.div) : static_cast<u32>(n) / s.div);
    return static_cast<u32>(static_cast<std::int64_t>(q) + s.post);
}

Reading temperature(const ProgramState& st, const ValueRow& row, u8 x, u16 pos, u8 metric) {
    const bool range_set = row.alt_table != 0 && (frame_byte(st, pos + row.range_offset) & 1) != 0;
    int c;
    if (range_set) {
        c = lookup_temperature(temp_table(row.alt_table), x);
    } else {
        const u8 key = x + row.bias <= 0xFF ? static_cast<u8>(x + row.bias) : x;
        c = lookup_temperature(temp_table(row.table), key);
    }
    const ShownTemperature t = shown_temperature(c, metric);
    return {t.digits, t.sign, nullptr, {}};
}

Reading period_rpm(const ValueRow& row, u32 w) {
    if (w == 0xFFFF || w < row.min_period) return {};
    u32 q = row.numerator / w;
    if (row.numerator % w >= w / 2) ++q;
    return {q, ' ', nullptr, {}};
}

// Digits of the number into value_text; numbers beyond 16 bits (code 134)
// show all their digits while last_value holds 65535.
int put_number(Context& cx, u32 n) {
    if (n <= 0xFFFF) return format_decimal(cx, static_cast<u16>(n));
    const int digits = format_decimal(cx, 0xFFFF);
    if (cx.st.value_only) return digits;
    const auto text = format_decimal32(n);
    const int len = static_cast<int>(std::strlen(text.data()));
    const int kept = std::min(len, static_cast<int>(cx.st.value_text.size()) - 2);
    std::memcpy(cx.st.value_text.data() + 1, text.data(), static_cast<std::size_t>(kept));
    cx.st.value_text[static_cast<std::size_t>(kept) + 1] = '$';
    return kept;
}

// Puts a point before the last `decimals` digits, with leading zeros ("0.5", "0.05").
void insert_point(std::array<char, 9>& vt, int n, int decimals) {
    char digits[8];
    std::memcpy(digits, vt.data() + 1, static_cast<std::size_t>(n));
    std::size_t o = 1;
    if (n <= decimals) {
        vt[o++] = '0';
        vt[o++] = '.';
        for (int i = n; i < decimals; ++i) vt[o++] = '0';
        for (int i = 0; i < n; ++i) vt[o++] = digits[i];
    } else {
        for (int i = 0; i < n; ++i) {
            if (i == n - decimals) vt[o++] = '.';
            vt[o++] = digits[i];
        }
    }
    vt[o] = '$';
}

const char* unit_of(Unit u) {
    return u == Unit::None ? nullptr : kUnitTexts[static_cast<std::size_t>(u) - 1];
}

}  // namespace

void show_reading(Context& cx, const Reading& r, Form form, Unit unit) {
    auto& st = cx.st;
    switch (form) {
        case Form::None:
            return;
        case Form::T: {
            if (r.text == nullptr) return;
            const u8 cell = st.cursor_col;
            if (st.quiet == 0) st.cursor_col = static_cast<u8>(cell + 1);
            write_state_text(cx, r.text);
            st.cursor_col = cell;
            return;
        }
        case Form::X:
            write_value_cell(cx, r.hex.data(), unit_of(unit));
            return;
        default:
            break;
    }
    const int n = put_number(cx, r.number);
    const bool signed_form = form == Form::S || form == Form::S1;
    // A number wanted for its value alone (the graph's range search) needs no text.
    if (st.value_only && st.quiet == kQuietDiscard) {
        st.value_text[0] = signed_form ? r.sign : ' ';
        return;
    }
    if (form == Form::D1 || (form == Form::D1n && n > 1) || form == Form::S1)
        insert_point(st.value_text, n, 1);
    if (form == Form::D2 || form == Form::D2r) insert_point(st.value_text, n, 2);
    st.value_text[0] = signed_form ? r.sign : ' ';
    const char* text = signed_form ? st.value_text.data() : st.value_text.data() + 1;
    write_value_cell(cx, text, unit_of(unit), form == Form::D2 ? 1 : -1);
}

void convert_value(Context& cx, const ValueRow& row, u8 raw, u16 pos) {
    const u8 metric = cx.st.metric_units != 0 ? 1 : 0;
    Inputs in = read_inputs(cx.st, row.in, raw, pos);
    if (row.limit != 0) in.v = std::min(in.v, row.limit);
    Reading r;
    switch (row.shape) {
        case Shape::Nothing:
            return;
        case Shape::Scaled:
            if (row.zero_input >= 0 && in.v == static_cast<u32>(row.zero_input)) break;
            r.number = apply(metric && row.has_metric ? row.metric : row.english, in.v);
            break;
        case Shape::Temp:
            r = temperature(cx.st, row, raw, pos, metric);
            break;
        case Shape::Period:
            r = period_rpm(row, in.v);
            break;
        case Shape::Special:
            r = row.special(in, metric);
            break;
    }
    const Form form = metric && row.form_metric != Form::None ? row.form_metric : row.form;
    const Unit unit = metric && row.unit_metric != Unit::None ? row.unit_metric : row.unit;
    show_reading(cx, r, form, unit);
}

}  // namespace korvex::conv
