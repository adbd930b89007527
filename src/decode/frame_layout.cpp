/*
 * Walks frame_layout byte by byte to find the fields that belong to a slot, then runs their
 * formatters on the matching bytes of current_frame or appends their long name to the report. An
 * entry's first_field leads to one definition for a value byte and to eight consecutive ones for a
 * flag byte, one per bit. The two remaining functions make the next frame comparison see changes
 * and give free disk space as text.
 */
#include "decode/frame_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "decode/conversions.h"
#include "decode/field_names.h"
#include "decode/text_output.h"

namespace korvex {

namespace {

constexpr int kBitsPerByte = 8;

// Checks the index against both the loaded count and the array size, so callers can add a bit
// number to first_field and just test for nullptr.
const FieldDefinition* field_at(const ProgramState& st, std::size_t index) {
    return index < st.field_count && index < kMaxFields ? &st.fields[index] : nullptr;
}

// Runs one bit field of a shared slot into the report buffer; when it writes
// nothing, the text an earlier bit of that slot left stays.
void format_shared_bit(Context& cx, const FieldDefinition& f, u8 bit, u16 pos, u16 mark) {
    auto& st = cx.st;
    // Taking the larger position keeps the saved range from running backwards, and clamping both
    // ends to the buffer size keeps the iterators inside io_block.
    const u16 before_end = std::max(st.report_pos, mark);
    const auto from = st.io_block.begin() + std::min<std::size_t>(mark, st.io_block.size());
    const auto to = st.io_block.begin() + std::min<std::size_t>(before_end, st.io_block.size());
    const std::vector<u8> saved(from, to);
    // Each bit starts again at mark, so a later bit that writes replaces the earlier text instead
    // of following it. If one bit moved report_pos from 100 to 103 and the next writes nothing,
    // the position returns to 103 with the text intact.
    st.report_pos = mark;
    f.formatter(cx, bit, 0, pos);
    if (st.report_pos == mark) {
        std::copy(saved.begin(), saved.end(), from);
        st.report_pos = before_end;
    }
}

}  // namespace

// The PROM ID table has a single routine, so code is ignored there. For the other two, code is
// checked against the table size before indexing.
Formatter lookup_formatter(FormatterTable table, u8 code) {
    switch (table) {
        case FormatterTable::kValue:
            return code < kValueFormatters.size() ? kValueFormatters[code] : nullptr;
        case FormatterTable::kBit:
            return code < kBitFormatters.size() ? kBitFormatters[code] : nullptr;
        case FormatterTable::kPromId:
            return format_prom_id;
    }
    return nullptr;
}

void format_field_by_slot(Context& cx, u8 slot) {
    auto& st = cx.st;
    // Remembers where the slot's text begins; bits of one slot may lie in several bytes, and each
    // of them starts from here.
    const u16 mark = st.report_pos;
    const std::size_t bytes = std::min<std::size_t>(st.frame_length, kMaxFrameLayout);
    for (std::size_t b = 0; b < bytes; ++b) {
        const FrameLayout& entry = st.frame_layout[b];
        const u8 raw = st.current_frame[b];
        const u16 pos = static_cast<u16>(b);
        switch (entry.kind) {
            case kKindBitFlags:
                for (int n = 0; n < kBitsPerByte; ++n) {
                    const FieldDefinition* f =
                        field_at(st, entry.first_field + static_cast<std::size_t>(n));
                    if (f == nullptr || f->slot != slot || f->formatter == nullptr) continue;
                    // Bit n belongs to definition first_field + n, lowest bit first: raw 05h
                    // passes 1 for bits 0 and 2 and 0 for the rest.
                    format_shared_bit(cx, *f, static_cast<u8>((raw >> n) & 1), pos, mark);
                }
                break;
            case kKindValueByte: {
                const FieldDefinition* f = field_at(st, entry.first_field);
                if (f == nullptr || f->slot != slot || f->formatter == nullptr) break;
                f->formatter(cx, raw, 0, pos);
                // A value byte ends the walk at the first match, whereas flag and PROM bytes let
                // it go on to later bytes.
                return;
            }
            case kKindPromIdByte: {
                const FieldDefinition* f = field_at(st, entry.first_field);
                if (slot != kSlotPromId || f == nullptr || f->formatter == nullptr) break;
                // The second byte's call writes the whole number over the first's.
                st.report_pos = mark;
                f->formatter(cx, raw, 0, pos);
                break;
            }
            default:
                break;
        }
    }
}

u8 append_field_name(Context& cx, u8 slot) {
    const auto& st = cx.st;
    const std::size_t bytes = std::min<std::size_t>(st.frame_length, kMaxFrameLayout);
    for (std::size_t b = 0; b < bytes; ++b) {
        const FrameLayout& entry = st.frame_layout[b];
        // Only data fields carry a field name; code bits and PROM bytes use
        // name_index for other numbers.
        const int width = entry.kind == kKindBitFlags    ? kBitsPerByte
                          : entry.kind == kKindValueByte ? 1
                                                         : 0;
        for (int n = 0; n < width; ++n) {
            const FieldDefinition* f =
                field_at(st, entry.first_field + static_cast<std::size_t>(n));
            if (f == nullptr || f->slot != slot) continue;
            const std::string_view name = field_long_name(f->name_index);
            // An empty name also counts as not found and ends the search at once.
            if (name.empty()) return 0xFF;
            // Only the pointer is passed on, so the text behind the view must itself end in '$' or
            // NUL.
            append_report_text(cx, name.data(), 0);
            return 0;
        }
    }
    return 0xFF;
}

void force_redraw(Context& cx) {
    auto& st = cx.st;
    const std::size_t bytes = std::min<std::size_t>(st.frame_length, kFrameBufferSize);
    // Inverting all bits gives a different byte whatever the value: 3Ch becomes C3h.
    for (std::size_t i = 0; i < bytes; ++i)
        st.previous_frame[i] = static_cast<u8>(~st.current_frame[i]);
}

std::string free_disk_space_text(Context& cx, char drive) {
    const u8 letter = static_cast<u8>(std::toupper(static_cast<unsigned char>(drive)));
    platform::DiskSpace space;
    // Drives are numbered from 1, so 'c' or 'C' (43h) gives 3. A failed query reads as "0", the
    // same as a full disk.
    if (cx.pf.dos.disk_space(static_cast<u8>(letter - 0x40), space) != platform::dos_error::kOk)
        return "0";
    // The product of three 16-bit counts can pass 32 bits; the text then shows the largest 32-bit
    // number.
    const std::uint64_t bytes = static_cast<std::uint64_t>(space.free_clusters) *
                                space.sectors_per_cluster * space.bytes_per_sector;
    const u32 free = static_cast<u32>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu));
    if (free == 0) return "0";
    return format_decimal32(free).data();
}

}  // namespace korvex
