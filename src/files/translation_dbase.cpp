// The dBase III half of the translation: header, descriptors and records.
#include <algorithm>
#include <cstring>
#include <string>

#include "decode/conversions.h"
#include "decode/data_screen.h"
#include "decode/field_names.h"
#include "decode/frame_layout.h"
#include "decode/text_output.h"
#include "decode/trouble_codes.h"
#include "files/translation.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/screen.h"

namespace korvex {
namespace {

// Written as the first header byte; dBase III programs go by it to take the file for a table that
// has no memo file beside it.
constexpr u8 kDbaseTable = 0x03;  // dBase III without memo
constexpr u8 kHeaderEnd = 0x0D;
constexpr u8 kTypeCharacter = 'C';
constexpr u8 kTypeNumber = 'N';
constexpr std::size_t kNameBytes = 11;
// One less than kNameBytes, so the last name byte keeps the zero from the memset and ends the
// name.
constexpr std::size_t kShortNameMax = 10;
constexpr std::size_t kCodesColumnFields = 2;  // entries of the code list looked at

struct Descriptor {
    std::string name;
    u8 type = 0;
    u8 decimals = 0;
};

// Clears the whole descriptor before filling it, so a short name is padded with zeros and the
// bytes not set here are zero as well. A longer name is cut to ten characters.
void put_descriptor(u8* at, const Descriptor& d) {
    std::memset(at, 0, kDbaseDescriptor);
    std::memcpy(at, d.name.data(), std::min(d.name.size(), kShortNameMax));
    at[kNameBytes] = d.type;
    at[16] = static_cast<u8>(kDbaseFieldWidth);
    at[17] = d.decimals;
}

// Walks the frame layout byte by byte and hands each field found to visit, with true for a value
// byte. A bit flag byte with first_field 20 yields fields 20 to 27, a value byte yields one field,
// and other kinds yield none. Indexes beyond the field table are passed over.
template <typename Visit>
void for_each_data_field(const ProgramState& st, Visit visit) {
    const std::size_t bytes = std::min<std::size_t>(st.frame_length, kMaxFrameLayout);
    for (std::size_t b = 0; b < bytes; ++b) {
        const FrameLayout& e = st.frame_layout[b];
        const int width = e.kind == kKindBitFlags ? 8 : e.kind == kKindValueByte ? 1 : 0;
        for (int n = 0; n < width; ++n) {
            const std::size_t index = e.first_field + static_cast<std::size_t>(n);
            if (index < st.field_count && index < kMaxFields)
                visit(st.fields[index], e.kind == kKindValueByte);
        }
    }
}

// Writes the first count bytes of io_block, which the caller has filled. A failure leaves
// kStatusCancelled in status, and both writers below return that status to their callers.
bool write_block(Context& cx, std::size_t count) {
    auto& st = cx.st;
    st.io_count = static_cast<u16>(count);
    st.status = kStatusOk;
    file_write_block(cx);
    if (report_failure(cx) == FileResult::kOk) return true;
    st.status = kStatusCancelled;
    return false;
}

// A sign character (blank or "-") and the digits of the frame number.
void put_frame_number(u8* column, i32 number) {
    const std::string digits = std::to_string(number < 0 ? -number : number);
    column[0] = number < 0 ? '-' : ' ';
    // Digits that do not fit behind the sign are dropped. Places after the last digit keep the
    // blanks already in the column, so -12 becomes "-12" and blanks.
    for (std::size_t i = 0; i < digits.size() && i + 1 < kDbaseFieldWidth; ++i)
        column[i + 1] = static_cast<u8>(digits[i]);
}

// Lifts quiet for this one output, because from the second record on it still holds
// kQuietTranslation from the pass before.
void show_record_counter(Context& cx, u32 n) {
    const u8 saved = cx.st.quiet;
    cx.st.quiet = 0;
    const std::string text = std::to_string(n) + "     ";
    put_string_at(cx, 12, 47, text.c_str());
    cx.st.quiet = saved;
}

}  // namespace

// Gives the highest slot in use, not the number of used slots: fields in slots 3 and 7 alone give
// 7. Header and records both take their column count from here, which keeps descriptors and data
// in step.
u8 dbase_slot_count(const ProgramState& st) {
    u8 m = 0;
    for_each_data_field(st, [&](const FieldDefinition& f, bool) {
        if (f.slot <= kDbaseLastSlot) m = std::max(m, f.slot);
    });
    return m;
}

u8 write_dbase_header(Context& cx, u32 records) {
    auto& st = cx.st;
    const u8 m = dbase_slot_count(st);
    // With m = 5 this is eight descriptor sizes and the end byte: one for the file header, five
    // for the slots and two for the trouble codes and the frame number. The record has seven
    // columns and, in front, the byte dBase keeps for its deletion mark.
    const std::size_t header_length = kDbaseDescriptor * (m + 3u) + 1;
    const std::size_t record_length = kDbaseFieldWidth * (m + 2u) + 1;
    st.io_block.fill(0);
    u8* h = st.io_block.data();
    const platform::DosDate date = cx.pf.dos.date();
    h[0] = kDbaseTable;
    h[1] = static_cast<u8>(std::clamp<int>(date.year - 1900, 0, 255));
    h[2] = date.month;
    h[3] = date.day;
    write_le32(h + 4, records);
    write_le16(h + 8, static_cast<u16>(header_length));
    write_le16(h + 10, static_cast<u16>(record_length));
    // A slot no field holds still gets a column, so the table stays readable.
    for (u8 slot = 1; slot <= m; ++slot)
        put_descriptor(h + kDbaseDescriptor * slot,
                       {"SLOT_" + std::to_string(slot), kTypeCharacter, 0});
    // Runs after the placeholders so that real names replace them. Where two fields share a slot,
    // the one later in the frame wins.
    for_each_data_field(st, [&](const FieldDefinition& f, bool value) {
        if (f.name_index == 0 || f.slot == kSlotNotShown || f.slot > kDbaseLastSlot) return;
        put_descriptor(
            h + kDbaseDescriptor * f.slot,
            {std::string(field_short_name(f.name_index)), value ? kTypeNumber : kTypeCharacter,
             value ? dbase_decimals(f.conversion_code) : u8{0}});
    });
    put_descriptor(h + kDbaseDescriptor * (m + 1u), {"Trbl_Codes", kTypeCharacter, 0});
    put_descriptor(h + kDbaseDescriptor * (m + 2u), {"Frame_num", kTypeNumber, 0});
    h[kDbaseDescriptor * (m + 3u)] = kHeaderEnd;
    write_block(cx, header_length);
    return st.status;
}

void trouble_code_column(Context& cx, u8* column) {
    auto& st = cx.st;
    std::size_t at = 0;
    const std::size_t looked = std::min<std::size_t>(st.current_code_count, kCodesColumnFields);
    for (std::size_t i = 0; i < looked && at < kDbaseFieldWidth; ++i) {
        if (st.current_codes[i] == 0) continue;
        const std::string_view text(code_text(cx, st.current_codes[i]));
        if (text.empty() || text[0] != '(') continue;
        // The search starts behind the bracket: "(12)" has its close at 3 and gives the two
        // characters "12". Without an end mark the number is empty.
        const std::size_t close = text.find_first_of(")$", 1);
        const std::string_view number =
            text.substr(1, close == std::string_view::npos ? 0 : close - 1);
        for (char c : number)
            if (at < kDbaseFieldWidth) column[at++] = static_cast<u8>(c);
        // A number of three characters fills its half and ends the column.
        if (number.size() >= 3) break;
        if (at < kDbaseFieldWidth) column[at++] = ' ';
    }
    st.status = kStatusOk;
}

// Builds each record from one frame of capture memory. This function fills only the last two
// columns itself and leaves the slot columns to show_frame in translation mode. On return
// current_frame and io_block hold what the last pass left there.
u8 write_dbase_records(Context& cx, u32 count) {
    auto& st = cx.st;
    const u8 m = dbase_slot_count(st);
    const std::size_t record_length = kDbaseFieldWidth * (m + 2u) + 1;
    // No link runs, so showing a record neither stores nor triggers a capture.
    st.units_drawn = 1;
    {
        const u8 saved = st.quiet;
        st.quiet = 0;
        put_string_at(cx, 12, 28, "Processing record:");
        st.quiet = saved;
    }
    const std::size_t length = st.frame_length;
    // Counts from the trigger: with prestore_length 5 the first record is -5 and the sixth is 0.
    i32 number = -static_cast<i32>(st.prestore_length);
    st.status = kStatusOk;
    for (u32 i = 0; i < count; ++i, ++number) {
        show_record_counter(cx, i + 1);
        const std::size_t at = static_cast<std::size_t>(i) * length;
        // Ends the records rather than read a frame that would run past the end of capture memory.
        if (at + length > st.capture_memory.size()) break;
        std::copy_n(st.capture_memory.begin() + static_cast<std::ptrdiff_t>(at), length,
                    st.current_frame.begin());
        // Has to come before show_frame and the two column writers, which leave unused places
        // alone. The blank in byte 0 marks the record as not deleted.
        std::fill_n(st.io_block.begin(), record_length, ' ');
        force_redraw(cx);
        st.translation_mode = 1;
        st.quiet = kQuietTranslation;
        show_frame(cx);
        st.translation_mode = 0;
        trouble_code_column(cx, st.io_block.data() + 1 + kDbaseFieldWidth * m);
        put_frame_number(st.io_block.data() + 1 + kDbaseFieldWidth * (m + 1u), number);
        if (!write_block(cx, record_length)) break;
    }
    return st.status;
}

}  // namespace korvex
