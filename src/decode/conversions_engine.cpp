// Running a value row: reading its input from the frame, applying its formula
// and laying the result out in its text form, or working out the number alone.
#include <algorithm>
#include <cstring>

#include "decode/conversions_internal.h"
#include "decode/conversions_math.h"
#include "decode/temperature_tables.h"
#include "decode/text_output.h"

namespace korvex::conv {
namespace {

// The frame a routine reads: the first `length` bytes at `data`, the rest of
// the frame buffer in current_frame; bytes outside the buffer read as 0.
struct FrameBytes {
    const ProgramState& st;
    const u8* data;
    std::size_t length;

    u8 at(int i) const {
        if (i < 0 || i >= static_cast<int>(st.current_frame.size())) return 0;
        const auto k = static_cast<std::size_t>(i);
        return k < length ? data[k] : st.current_frame[k];
    }
};

FrameBytes current_frame_bytes(const ProgramState& st) {
    return {st, st.current_frame.data(), st.current_frame.size()};
}

Inputs read_inputs(const FrameBytes& frame, In in, u8 raw, u16 pos) {
    Inputs r{};
    r.x = raw;
    r.next = frame.at(pos + 1);
    r.prev = frame.at(pos - 1);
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

// A number and its sign character, all that the Temp and Period shapes show.
struct Number {
    u32 value = 0;
    char sign = ' ';
};

Number temperature(const FrameBytes& frame, const ValueRow& row, u8 x, u16 pos, u8 metric) {
    const bool range_set = row.alt_table != 0 && (frame.at(pos + row.range_offset) & 1) != 0;
    int c;
    if (range_set) {
        c = lookup_temperature(temp_table(row.alt_table), x);
    } else {
        const u8 key = x + row.bias <= 0xFF ? static_cast<u8>(x + row.bias) : x;
        c = lookup_temperature(temp_table(row.table), key);
    }
    const ShownTemperature t = shown_temperature(c, metric);
    return {t.digits, t.sign};
}

u32 period_rpm(const ValueRow& row, u32 w) {
    if (w == 0xFFFF || w < row.min_period) return 0;
    u32 q = row.numerator / w;
    if (row.numerator % w >= w / 2) ++q;
    return q;
}

// Numbers beyond 16 bits (code 134) leave 65535 in last_value.
u16 held_value(u32 n) {
    return static_cast<u16>(std::min<u32>(n, 0xFFFF));
}

bool signed_form(Form form) {
    return form == Form::S || form == Form::S1;
}

// The forms that write a number through format_decimal and so set last_value.
bool numeric_form(Form form) {
    return form != Form::None && form != Form::T && form != Form::X;
}

// Digits of the number into value_text; numbers beyond 16 bits show all
// their digits.
int put_number(Context& cx, u32 n) {
    const int digits = format_decimal(cx, held_value(n));
    if (n <= 0xFFFF || cx.st.value_only) return digits;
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

Inputs inputs_of(const FrameBytes& frame, const ValueRow& row, u8 raw, u16 pos) {
    Inputs in = read_inputs(frame, row.in, raw, pos);
    if (row.limit != 0) in.v = std::min(in.v, row.limit);
    return in;
}

// The number of a row of any shape but Special (whose routine gives a whole
// Reading); Nothing rows have none.
Number plain_number(const FrameBytes& frame, const ValueRow& row, const Inputs& in, u16 pos,
                    u8 metric) {
    switch (row.shape) {
        case Shape::Scaled:
            if (row.zero_input >= 0 && in.v == static_cast<u32>(row.zero_input)) return {};
            return {apply(metric && row.has_metric ? row.metric : row.english, in.v), ' '};
        case Shape::Temp:
            return temperature(frame, row, in.x, pos, metric);
        case Shape::Period:
            return {period_rpm(row, in.v), ' '};
        case Shape::Nothing:
        case Shape::Special:
            break;
    }
    return {};
}

Reading reading_of(const FrameBytes& frame, const ValueRow& row, u8 raw, u16 pos, u8 metric) {
    const Inputs in = inputs_of(frame, row, raw, pos);
    if (row.shape == Shape::Special) return row.special(in, metric);
    const Number n = plain_number(frame, row, in, pos, metric);
    Reading r;
    r.number = n.value;
    r.sign = n.sign;
    return r;
}

Number number_of(const FrameBytes& frame, const ValueRow& row, u8 raw, u16 pos, u8 metric) {
    const Inputs in = inputs_of(frame, row, raw, pos);
    if (row.shape != Shape::Special) return plain_number(frame, row, in, pos, metric);
    const Reading r = row.special(in, metric);
    return {r.number, r.sign};
}

Form chosen_form(const ValueRow& row, u8 metric) {
    return metric && row.form_metric != Form::None ? row.form_metric : row.form;
}

Unit chosen_unit(const ValueRow& row, u8 metric) {
    return metric && row.unit_metric != Unit::None ? row.unit_metric : row.unit;
}

// Rows whose number depends on the field's byte alone, or on it and the
// range bit of a Temp row with two tables; special routines may read any
// byte around it.
bool reads_byte_and_range(const ValueRow& row) {
    if (row.in != In::X) return false;
    switch (row.shape) {
        case Shape::Scaled:
        case Shape::Period:
            return true;
        case Shape::Temp:
            return row.alt_table == 0 || row.range_offset != 0;
        default:
            return false;
    }
}

// The value of last_value, negated when value_text starts with '-', as
// show_reading leaves them for a row that shows a number.
i32 signed_value(const FrameBytes& frame, const ValueRow& row, u8 metric, bool with_sign, u8 raw,
                 u16 pos) {
    const Number n = number_of(frame, row, raw, pos, metric);
    const i32 held = held_value(n.value);
    return with_sign && n.sign == '-' ? -held : held;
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
    const bool with_sign = signed_form(form);
    // A number wanted for its value alone (the graph's range search) needs no text.
    if (st.value_only && st.quiet == kQuietDiscard) {
        st.value_text[0] = with_sign ? r.sign : ' ';
        return;
    }
    if (form == Form::D1 || (form == Form::D1n && n > 1) || form == Form::S1)
        insert_point(st.value_text, n, 1);
    if (form == Form::D2 || form == Form::D2r) insert_point(st.value_text, n, 2);
    st.value_text[0] = with_sign ? r.sign : ' ';
    const char* text = with_sign ? st.value_text.data() : st.value_text.data() + 1;
    write_value_cell(cx, text, unit_of(unit), form == Form::D2 ? 1 : -1);
}

void convert_value(Context& cx, const ValueRow& row, u8 raw, u16 pos) {
    if (row.shape == Shape::Nothing) return;
    const u8 metric = cx.st.metric_units != 0 ? 1 : 0;
    const Reading r = reading_of(current_frame_bytes(cx.st), row, raw, pos, metric);
    show_reading(cx, r, chosen_form(row, metric), chosen_unit(row, metric));
}

}  // namespace korvex::conv

namespace korvex {

int value_code_of(Formatter f) {
    for (std::size_t code = 0; code < kValueFormatters.size(); ++code)
        if (kValueFormatters[code] == f) return static_cast<int>(code);
    return -1;
}

ValueReader::ValueReader(const ProgramState& st, u8 code) : st_(st), kept_(st.last_value) {
    using namespace conv;
    if (code >= kValueRows.size()) return;
    const ValueRow& row = kValueRows[code];
    metric_ = st.metric_units != 0 ? 1 : 0;
    const Form form = chosen_form(row, metric_);
    if (row.shape == Shape::Nothing || !numeric_form(form)) return;
    row_ = &row;
    with_sign_ = signed_form(form);
    tabled_ = reads_byte_and_range(row);
    if (!tabled_) return;
    range_offset_ = row.shape == Shape::Temp && row.alt_table != 0 ? row.range_offset : 0;
    // The field at byte 0 of a frame that holds only the range bit.
    std::array<u8, kFrameBufferSize> frame{};
    const FrameBytes bytes{st, frame.data(), frame.size()};
    const std::size_t ranges = range_offset_ != 0 ? 2 : 1;
    for (std::size_t range = 0; range < ranges; ++range) {
        frame[range_offset_] = static_cast<u8>(range);
        for (std::size_t x = 0; x < 256; ++x)
            by_input_[range << 8 | x] =
                conv::signed_value(bytes, row, metric_, with_sign_, static_cast<u8>(x), 0);
    }
}

i32 ValueReader::read_frame(const u8* frame, std::size_t length, u16 pos) const {
    if (row_ == nullptr) return kept_;
    const conv::FrameBytes bytes{st_, frame, length};
    return conv::signed_value(bytes, *row_, metric_, with_sign_, bytes.at(pos), pos);
}

}  // namespace korvex
