/*
 * Sends text to the screen, the report buffer or a dBase column, as the quiet state selects, and
 * converts between numbers and decimal digits. Formatters reach it through write_value_cell and
 * write_state_text, which both end in emit_text. Report and dBase text share io_block, but the
 * report appends at report_pos while a dBase column has a fixed place.
 */
#include "decode/text_output.h"

#include <algorithm>

#include "shell/screen.h"

namespace korvex {
namespace {

bool at_end(char c) {
    return c == '$' || c == '\0';
}

int text_length(const char* text) {
    int n = 0;
    while (!at_end(text[n])) ++n;
    return n;
}

// The dBase column of translation_slot; slot 0 and F0h and above have none.
void write_translation_text(Context& cx, const char* text) {
    const u8 slot = cx.st.translation_slot;
    if (slot == 0 || slot >= 0xF0) return;
    // Slot 1 starts at byte 1, so byte 0 of io_block stays outside the columns.
    const std::size_t start = static_cast<std::size_t>(slot - 1) * kTranslationFieldWidth + 1;
    // A text longer than the column is cut so that it never runs into the next field.
    for (int i = 0; i < kTranslationFieldWidth && !at_end(text[i]); ++i)
        if (start + i < cx.st.io_block.size()) cx.st.io_block[start + i] = static_cast<u8>(text[i]);
}

}  // namespace

// pad counts only for the report; the other targets ignore it.
int emit_text(Context& cx, const char* text, int pad) {
    switch (cx.st.quiet) {
        case kQuietScreen:
            return cx.st.link_active ? put_text_only(cx, text) : put_string(cx, text);
        case kQuietReport:
            append_report_text(cx, text, pad);
            return 0;
        case kQuietTranslation:
            write_translation_text(cx, text);
            return 0;
        default:
            return 0;
    }
}

void append_report_text(Context& cx, const char* text, int pad) {
    auto& buf = cx.st.io_block;
    u16& pos = cx.st.report_pos;
    // Text that does not fit is dropped at the buffer's end, and report_pos stops there.
    for (int i = 0; i < pad && pos < buf.size(); ++i) buf[pos++] = ' ';
    for (int i = 0; !at_end(text[i]) && pos < buf.size(); ++i)
        buf[pos++] = static_cast<u8>(text[i]);
}

int format_decimal(Context& cx, u16 value) {
    cx.st.last_value = value;
    // Digits start at element 1; element 0 is left untouched.
    char* out = cx.st.value_text.data() + 1;
    // In this mode the text is just "0", while last_value already holds the real number.
    if (cx.st.value_only) {
        out[0] = '0';
        out[1] = '$';
        return 1;
    }
    char rev[5];
    int n = 0;
    do {
        rev[n++] = static_cast<char>('0' + value % 10);
        value = static_cast<u16>(value / 10);
    } while (value != 0);
    for (int i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
    out[n] = '$';
    return n;
}

std::array<char, 11> format_decimal32(u32 value) {
    char rev[10];
    int n = 0;
    do {
        rev[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // A u32 has at most ten digits, so the zeroed eleventh element always ends the text.
    std::array<char, 11> out{};
    for (int i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
    return out;
}

u32 digits_to_number(const char* digits, int count) {
    u32 sum = 0;
    u32 weight = 1;
    for (int i = count - 1; i >= 0; --i) {
        // The low four bits of an ASCII digit are its value, and a space (20h) counts as 0.
        sum += (static_cast<u8>(digits[i]) & 0x0F) * weight;
        weight *= 10;
    }
    return sum;
}

// A negative lead right-aligns the text in the cell; otherwise lead is the number of columns
// before it.
void write_value_cell(Context& cx, const char* text, const char* unit, int lead) {
    const int len = text_length(text);
    const bool with_unit = cx.st.units_drawn == 0 && unit != nullptr;
    if (cx.st.quiet != kQuietScreen) {
        emit_text(cx, text, lead >= 0 ? lead : std::max(0, kValueCellWidth - len));
        // The dBase column holds the number alone.
        if (with_unit && cx.st.quiet != kQuietTranslation) emit_text(cx, unit, 1);
        return;
    }
    const u8 cell = cx.st.cursor_col;
    // Blanks the old value first, so that a shorter one leaves no digits behind.
    emit_text(cx, "     ", 0);
    const int start = cell + (lead >= 0 ? lead : kValueCellWidth - len);
    cx.st.cursor_col = static_cast<u8>(std::max(0, start));
    emit_text(cx, text, 0);
    if (with_unit) {
        cx.st.cursor_col = static_cast<u8>(cell + kUnitColumn);
        emit_text(cx, unit, 0);
    }
    // The caller gets the cursor column back at the cell's start.
    cx.st.cursor_col = cell;
}

void write_state_text(Context& cx, const char* text) {
    emit_text(cx, text, 1);
}

}  // namespace korvex
