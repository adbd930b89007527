/*
 * Finds and measures records in a master image and turns their layout lists into tables, working
 * only on the spans passed in and answering with a ParseOutcome. Each layout entry stands for one
 * frame byte and holds the index of its first field; the field table holds one or eight
 * consecutive entries for that byte. Both parsers check the header first, which proves the record
 * long enough for the fixed positions, then walk the list up to FAh. The system parser builds full
 * fields, the DERM parser only code names.
 */
#include "vehicle/definition_record.h"

#include <algorithm>

#include "decode/frame_layout.h"

namespace korvex {

namespace {

constexpr u8 kLayoutEndByte = kLayoutEnd;
constexpr std::size_t kBitsPerByte = 8;
constexpr std::size_t kMaxFirstField = 255;  // first_field is one byte

ParseOutcome damaged(const char* reason) {
    return parse_invalid(err::kDataError, reason);
}

// Reads the layout list of a record with bounds, so that a list without its
// FAh end never reads past the record.
class LayoutReader {
  public:
    LayoutReader(std::span<const u8> record, std::size_t pos) : record_(record), pos_(pos) {}
    // next and peek do not check the bounds themselves, so has must confirm the bytes before they
    // are taken.
    bool has(std::size_t n) const { return pos_ + n <= record_.size(); }
    u8 next() { return record_[pos_++]; }
    u8 peek() const { return record_[pos_]; }

  private:
    std::span<const u8> record_;
    std::size_t pos_;
};

// Reachable although check_header has found an FAh: that byte may be consumed as a name or slot
// inside an entry, leaving the list without an end.
ParseOutcome cut_off() {
    return damaged("layout list runs past the end of the record");
}

ParseOutcome check_header(std::span<const u8> record, u8& link_type, u8& mode_variant,
                          u8& message_set) {
    // The header takes positions 0 to 18, so this test also covers the bytes 16 to 18 that
    // parse_system_record reads directly.
    if (record.size() < kLayoutStart) return damaged("record shorter than its header");
    // Stored before they are checked, so the caller's definition is changed even by a rejected
    // header.
    link_type = record[13];
    mode_variant = record[14];
    message_set = record[15];
    if (link_type < kLinkTypeFirst || link_type > kLinkTypeLast)
        return damaged("link type outside 1 to 5");
    if (mode_variant > kModeVariantLast) return damaged("mode variant above 8");
    if (message_set > kMessageSetLast) return damaged("message set past the table");
    const auto layout = record.subspan(kLayoutStart);
    if (std::find(layout.begin(), layout.end(), kLayoutEndByte) == layout.end()) {
        return damaged("no FAh after the header");
    }
    return parse_valid();
}

}  // namespace

const char* master_file_name(char year_code) {
    // The cast keeps characters above 7Fh on the high side where char is signed. Digits and the
    // letters A to E sort below 'F' and give the first file.
    return static_cast<u8>(year_code) >= 'F' ? "GMMASTR2.DDF" : "GMMASTR1.DDF";
}

// Returns the first match. Only the first 7 characters of a longer identifier count, and a shorter
// one is never found.
std::optional<std::size_t> find_record_in_image(std::span<const u8> image,
                                                std::string_view identifier) {
    if (identifier.size() < kIdentifierLength) return std::nullopt;
    // A match needs 8 bytes, the marker and the identifier; in an image of exactly 8 bytes only
    // position 0 is tried.
    for (std::size_t p = 0; p + kIdentifierLength < image.size(); ++p) {
        // E7h is also a kind byte within layout lists, so the marker alone does not prove the
        // start of a record.
        if (image[p] != kRecordStart) continue;
        if (std::equal(identifier.begin(), identifier.begin() + kIdentifierLength,
                       image.begin() + static_cast<std::ptrdiff_t>(p + 1),
                       [](char c, u8 b) { return static_cast<u8>(c) == b; })) {
            return p;
        }
    }
    return std::nullopt;
}

RecordExtent record_extent(std::span<const u8> image, std::size_t position) {
    RecordExtent r;
    std::size_t end = image.size();
    for (std::size_t i = position; i < image.size(); ++i) {
        // FAh can occur as data, hence the test for a following record. With position 100 and the
        // closing FAh at 149, end is 150 and the length 50. The last record has no follower and
        // takes everything up to the end of the image.
        if (image[i] == kLayoutEndByte && i + 3 < image.size() && image[i + 1] == kRecordStart &&
            image[i + 2] == 'G' && image[i + 3] == 'M') {
            end = i + 1;
            break;
        }
    }
    r.length = end > position ? end - position : 0;
    if (r.length > kDefinitionRecordLimit) {
        r.outcome = damaged("record longer than 5120 bytes");
        r.length = 0;
    }
    return r;
}

ParseOutcome parse_system_record(std::span<const u8> record, SystemDefinition& out) {
    if (auto h = check_header(record, out.link_type, out.mode_variant, out.message_set); !h.ok())
        return h;
    out.has_derm = record[16];
    out.codes_erasable = record[17];
    out.code_text_set = record[18];
    // Cleared here because only a history-code byte in the list sets it.
    out.has_history_codes = 0;

    LayoutReader in(record, kLayoutStart);
    std::size_t entries = 0;
    std::size_t fields = 0;
    // Writes without a check; the test of fields + width below has already made room for all
    // fields of the byte.
    auto add_field = [&](FieldFormatter f, u8 name, u8 slot, u8 code) {
        out.fields[fields++] = FieldDefinition{f, name, slot, code};
    };
    for (;;) {
        if (!in.has(1)) return cut_off();
        const u8 kind = in.next();
        if (kind == kLayoutEndByte) break;
        // Tested after the end byte, so a list that fills the table exactly is accepted.
        if (entries == kMaxFrameLayout) return damaged("frame layout longer than 100 bytes");
        const std::size_t width =
            (kind == kKindValueByte || kind == kKindPromIdByte) ? 1 : kBitsPerByte;
        if (kind != kKindBitFlags && kind != kKindValueByte && kind != kKindCurrentCodes &&
            kind != kKindHistoryCodes && kind != kKindPromIdByte) {
            return damaged("kind byte outside E1h, E3h, E5h, E7h, E9h");
        }
        if (fields + width > kMaxFields) return damaged("more than 300 fields");
        // A byte may start at field 255 and run to 262, but a start of 256 would become 0 in the
        // cast below.
        if (fields > kMaxFirstField) return damaged("first field of a byte above 255");
        // For a bit-flag byte, a value byte and a code byte in that order, the first fields are 0,
        // 8 and 9.
        out.frame_layout[entries++] = FrameLayout{kind, static_cast<u8>(fields)};

        switch (kind) {
            case kKindBitFlags:
                for (std::size_t bit = 0; bit < kBitsPerByte; ++bit) {
                    if (!in.has(1)) return cut_off();
                    // An unused bit takes one list byte, a used one three. It still gets a field,
                    // so that bit n of the byte stays at first_field + n.
                    if (in.peek() == kEmptyBit) {
                        in.next();
                        add_field(lookup_formatter(FormatterTable::kBit, 0), 0, kSlotNotShown, 0);
                        continue;
                    }
                    if (!in.has(3)) return cut_off();
                    const u8 code = in.next();
                    const u8 name = in.next();
                    const u8 slot = in.next();
                    const Formatter f = lookup_formatter(FormatterTable::kBit, code);
                    if (f == nullptr) return damaged("bit conversion code above 31");
                    add_field(f, name, slot, 0);
                }
                break;
            case kKindValueByte: {
                if (!in.has(3)) return cut_off();
                // The order here is code, slot, name, while a bit flag has code, name, slot.
                const u8 code = in.next();
                const u8 slot = in.next();
                const u8 name = in.next();
                const Formatter f = lookup_formatter(FormatterTable::kValue, code);
                if (f == nullptr) return damaged("value conversion code above 138");
                add_field(f, name, slot, code);
                break;
            }
            case kKindHistoryCodes:
                // History codes are listed just like current codes; only this flag differs.
                out.has_history_codes = 1;
                [[fallthrough]];
            case kKindCurrentCodes:
                for (std::size_t bit = 0; bit < kBitsPerByte; ++bit) {
                    if (!in.has(1)) return cut_off();
                    const u8 code = in.next();
                    // Code bits get no formatter. Their name is the code's list byte, with 0 for
                    // an unused bit.
                    add_field(nullptr, code == kEmptyBit ? 0 : code, kSlotNotShown, 0);
                }
                break;
            case kKindPromIdByte: {
                if (!in.has(1)) return cut_off();
                // The list gives only the name; formatter and slot are fixed.
                add_field(lookup_formatter(FormatterTable::kPromId, 0), in.next(), kSlotPromId, 0);
                break;
            }
        }
    }
    // The counts are set once the whole list has been read. Entries past them may remain from an
    // earlier definition, so readers must stop at the counts.
    out.frame_length = static_cast<u16>(entries);
    out.field_count = static_cast<u16>(fields);
    return parse_valid();
}

ParseOutcome parse_derm_record(std::span<const u8> record, SystemDefinition& out) {
    if (auto h =
            check_header(record, out.derm_link_type, out.derm_mode_variant, out.derm_message_set);
        !h.ok()) {
        return h;
    }
    LayoutReader in(record, kLayoutStart);
    std::size_t entries = 0;
    std::size_t fields = 0;
    for (;;) {
        if (!in.has(1)) return cut_off();
        const u8 kind = in.next();
        if (kind == kLayoutEndByte) break;
        if (kind != kKindValueByte && kind != kKindCurrentCodes && kind != kKindHistoryCodes) {
            return damaged("DERM kind byte other than E3h, E5h, E7h");
        }
        if (entries == kMaxDermLayout) return damaged("DERM layout longer than 40 bytes");
        const std::size_t width = kind == kKindValueByte ? 1 : kBitsPerByte;
        if (fields + width > kMaxDermFields) return damaged("more than 120 DERM fields");
        out.derm_layout[entries++] = DermLayout{kind, static_cast<u8>(fields)};
        if (kind == kKindValueByte) {
            if (!in.has(3)) return cut_off();
            // The three bytes of a value entry are stepped over to stay in step with the list. Its
            // field is stored as 0, which keeps the numbering right for the bytes after it.
            in.next();
            in.next();
            in.next();
            out.derm_code_names[fields++] = 0;
            continue;
        }
        for (std::size_t bit = 0; bit < kBitsPerByte; ++bit) {
            if (!in.has(1)) return cut_off();
            const u8 code = in.next();
            out.derm_code_names[fields++] = code == kEmptyBit ? 0 : code;
        }
    }
    out.derm_frame_length = static_cast<u16>(entries);
    out.derm_field_count = static_cast<u16>(fields);
    return parse_valid();
}

}  // namespace korvex
