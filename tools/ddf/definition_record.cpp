// The binary form of a definition record: the checks every record passes, the
// encoding in the master files, decoding a record and splitting a master image.
#include "definition_record.h"

#include <map>

#include "definition_detail.h"
#include "link/message_sets.h"
#include "vehicle/definition_record.h"

namespace ddf {
using namespace detail;

// A byte with bit lines counts as eight fields whether or not its bits are used, so one value byte
// and two bytes with bit lines make 1 + 8 + 8 = 17.
std::size_t DefinitionRecord::field_count() const {
    std::size_t n = 0;
    for (const auto& b : layout) n += has_bit_lines(b.kind) ? 8 : 1;
    return n;
}

// Returns an empty string for a record that passes, otherwise the message for the first rule it
// breaks. Both parse_definition and decode_definition finish with this call. A record decoded from
// binary has no source lines, so its line numbers here are 0.
std::string check_definition(const DefinitionRecord& r, std::string_view file) {
    auto fail_at = [&](const LayoutByte* b, std::size_t index, const std::string& why) {
        return at_line(file, b ? b->line : 0, "byte " + std::to_string(index) + ": " + why);
    };
    // This has to come first: the next test reads id[6], and is_derm() has matched just the six
    // characters before it.
    if (!id_chars_ok(r.id))
        return at_line(file, 0, "identifier \"" + r.id + "\" is not GM and 5 letters or digits");
    if (r.is_derm() && (r.id[6] < '1' || r.id[6] > '9'))
        return at_line(file, 0, "an air-bag module record is named GMADRM and a digit 1 to 9");
    if (r.link_type < 1 || r.link_type > 5)
        return at_line(file, r.header_line, "link type must be 1 to 5");
    if (r.mode_variant > 8) return at_line(file, r.header_line, "mode variant must be 0 to 8");
    // The bound protects the lookup below, which uses message_set as an index into
    // kMessageSetTable.
    if (r.message_set > korvex::kMessageSetLast)
        return at_line(file, r.header_line,
                       "message set must be 0 to " + std::to_string(korvex::kMessageSetLast));
    if (!r.is_derm()) {
        if (r.has_derm > 9) return at_line(file, r.header_line, "derm must be 0 or a digit 1 to 9");
        // Only the silence polls send the clear command; any other dialogue would
        // report an erase as done without sending it.
        const bool clears = r.link_type == 5 && korvex::kMessageSetTable[r.message_set].dialogue ==
                                                    korvex::Dialogue::kSilencePoll;
        if (r.codes_erasable && !clears)
            return at_line(file, r.header_line,
                           "erasable needs an 8192-baud message set that sends the clear command "
                           "(a silence poll: 4, 6, 8, 14, 17 to 20)");
        if ((r.link_type == 3 || r.link_type == 4) && r.mode_variant != 5 && r.mode_variant != 8)
            return at_line(
                file, r.header_line,
                "link type 3 or 4 needs mode variant 5 or 8, or the mode lines cannot be set");
    }
    // The two limits catch different layouts: for a system, 38 bytes with bit lines are well under
    // 100 bytes but make 304 fields, over 300.
    const std::size_t max_bytes = r.is_derm() ? kMaxDermBytes : kMaxLayoutBytes;
    const std::size_t max_fields = r.is_derm() ? kMaxDermFields : kMaxLayoutFields;
    if (r.layout.size() > max_bytes)
        return at_line(file, r.frame_line,
                       "layout of " + std::to_string(r.layout.size()) + " bytes is over " +
                           std::to_string(max_bytes));
    if (r.field_count() > max_fields)
        return at_line(file, r.frame_line,
                       "layout of " + std::to_string(r.field_count()) + " fields is over " +
                           std::to_string(max_fields));
    if (r.layout.empty()) return at_line(file, r.frame_line, "the layout has no bytes");

    std::map<int, std::pair<bool, std::size_t>> slot_users;  // slot -> (has value field, count)
    // The number, counted from 0, of the field that byte i begins with. It must not pass 255 even
    // though a system may have 300 fields: after 32 bytes with bit lines it is 256, so a 33rd byte
    // is refused whatever its kind.
    std::size_t first_field = 0;
    for (std::size_t i = 0; i < r.layout.size(); ++i) {
        const LayoutByte& b = r.layout[i];
        if (first_field > 255)
            return fail_at(
                &b, i, "its first field number " + std::to_string(first_field) + " is over 255");
        first_field += has_bit_lines(b.kind) ? 8 : 1;
        if (r.is_derm() && (b.kind == kBits || b.kind == kProm))
            return fail_at(
                &b, i,
                std::string("an air-bag module record has no ") + kind_word(b.kind) + " bytes");
        // Slots 0 and F0, and the slots of an air-bag module record, may repeat freely. Elsewhere
        // bit fields may share a slot but a value field must be alone in it, in either order: two
        // bits in slot 12 give (false, 2), after which a value there is refused; a value first
        // gives (true, 1), after which a bit is refused.
        auto use_slot = [&](std::uint8_t slot, bool value) -> std::string {
            if (!valid_slot(slot))
                return fail_at(&b, i, "slot " + std::to_string(slot) + " is not 0-60 or F0");
            if (slot == 0 || slot == kSlotMode || r.is_derm()) return {};
            auto& u = slot_users[slot];
            if ((u.second > 0 && (value || u.first)))
                return fail_at(
                    &b, i,
                    "slot " + std::to_string(slot) +
                        " already holds a field; a value field shares its slot with none");
            u.first = u.first || value;
            ++u.second;
            return {};
        };
        switch (b.kind) {
            case kValue:
                // A value byte of an air-bag module record leaves here, so its code is not held to
                // the value table and must not be used to index it.
                if (r.is_derm()) break;
                if (b.code > kMaxValueCode)
                    return fail_at(&b, i,
                                   "value code " + std::to_string(b.code) +
                                       " is outside the value table (0-138)");
                // Index 0 stands for no name, so the highest index equals the count and the test
                // is > and not >=.
                if (b.name > kFieldNameCount)
                    return fail_at(&b, i,
                                   "field name index " + std::to_string(b.name) + " is over 227");
                if (auto e = use_slot(b.slot, true); !e.empty()) return e;
                // The neighbour must exist and be a value byte too, so such a code cannot stand
                // last in the layout.
                if (reads_next(b.code) &&
                    (i + 1 >= r.layout.size() || r.layout[i + 1].kind != kValue))
                    return fail_at(&b, i,
                                   "value code " + std::to_string(b.code) +
                                       " reads the next byte, which must be a value byte");
                if (reads_previous(b.code) && (i == 0 || r.layout[i - 1].kind != kValue))
                    return fail_at(&b, i,
                                   "value code " + std::to_string(b.code) +
                                       " reads the previous byte, which must be a value byte");
                // A distance of 0 means the code reads no range bit. With a distance of 3 in a
                // 10-byte layout, byte 6 reaches byte 9 and passes, while byte 7 would reach byte
                // 10 and is refused.
                if (int d = range_bit_distance(b.code);
                    d && i + static_cast<std::size_t>(d) >= r.layout.size())
                    return fail_at(&b, i,
                                   "value code " + std::to_string(b.code) + " reads a range bit " +
                                       std::to_string(d) + " bytes further on, beyond the frame");
                break;
            case kProm:
                if (b.code != 1 && b.code != 2)
                    return fail_at(&b, i, "a PROM byte is the low (1) or high (2) half");
                break;
            case kBits:
                for (int k = 0; k < 8; ++k) {
                    const BitEntry& e = b.bits[static_cast<std::size_t>(k)];
                    if (!e.used) continue;
                    if (e.code > kMaxBitCode)
                        return fail_at(&b, i,
                                       "bit " + std::to_string(k) + ": bit code " +
                                           std::to_string(e.code) +
                                           " is outside the bit table (0-31)");
                    if (e.name > kFieldNameCount)
                        return fail_at(&b, i,
                                       "bit " + std::to_string(k) + ": field name index over 227");
                    if (auto s = use_slot(e.slot, false); !s.empty()) return s;
                }
                break;
            case kCurrent:
            case kHistory:
                for (int k = 0; k < 8; ++k) {
                    const BitEntry& e = b.bits[static_cast<std::size_t>(k)];
                    // Text numbers start at 1, so 0 in a used bit is an error; an empty bit is
                    // marked by e.used and not by its code.
                    if (e.used && (e.code == 0 || e.code > text_count(r)))
                        return fail_at(&b, i,
                                       "bit " + std::to_string(k) + ": trouble-code text " +
                                           std::to_string(e.code) + " is outside its set (1-" +
                                           std::to_string(text_count(r)) + ")");
                }
                break;
            default:
                return fail_at(&b, i, "unknown byte kind");
        }
    }
    if (encode_definition(r).size() > kMaxRecordBytes)
        return at_line(file, 0, "the record is over 5120 bytes");
    return {};
}

// Does no checking of its own. The header takes 1 + 7 + 5 + 6 = 19 bytes, which holds only for a
// 7-character identifier, and decode_definition reads the header values at those fixed offsets.
Bytes encode_definition(const DefinitionRecord& r) {
    Bytes out;
    out.push_back(kRecordStart);
    for (char c : r.id) out.push_back(static_cast<std::uint8_t>(c));
    out.insert(out.end(), r.reserved.begin(), r.reserved.end());
    for (std::uint8_t v : {r.link_type, r.mode_variant, r.message_set, r.has_derm, r.codes_erasable,
                           r.code_text_set})
        out.push_back(v);
    for (const auto& b : r.layout) {
        out.push_back(b.kind);
        switch (b.kind) {
            case kValue:
                // Slot comes before name here, but name before slot in the bit entries below; the
                // decoder relies on both orders.
                out.insert(out.end(), {b.code, b.slot, b.name});
                break;
            case kProm:
                out.push_back(b.code);
                break;
            case kBits:
                // A used bit takes three bytes and an unused one the single mark FEh, so the
                // length varies: with two bits used it is 1 + 2 * 3 + 6 = 13 bytes. The mark
                // cannot be mistaken for a bit code, since those end at 31.
                for (const auto& e : b.bits) {
                    if (e.used)
                        out.insert(out.end(), {e.code, e.name, e.slot});
                    else
                        out.push_back(kEmpty);
                }
                break;
            default:
                for (const auto& e : b.bits) out.push_back(e.used ? e.code : kEmpty);
                break;
        }
    }
    out.push_back(kEnd);
    return out;
}

// Walks the layout with one offset p and tests the remaining length before reading. The end is
// found by position: FAh ends the layout only where a byte kind is due, and the same value inside
// an entry is data. The finished record still has to pass check_definition.
Rec decode_definition(const Bytes& b, std::string_view file) {
    auto at = [&](std::size_t off, const std::string& why) {
        return Rec::fail(std::string(file) + ": offset " + std::to_string(off) + ": " + why);
    };
    // The shortest accepted length is the 19-byte header and an end byte, which keeps the fixed
    // offsets below inside the buffer.
    if (b.size() < 20 || b[0] != kRecordStart)
        return at(0, "a definition record begins with E7h and a 19-byte header");
    DefinitionRecord r;
    r.id.assign(b.begin() + 1, b.begin() + 8);
    for (std::size_t k = 0; k < 5; ++k) r.reserved[k] = b[8 + k];
    r.link_type = b[13];
    r.mode_variant = b[14];
    r.message_set = b[15];
    r.has_derm = b[16];
    r.codes_erasable = b[17];
    r.code_text_set = b[18];
    std::size_t p = 19;
    auto need = [&](std::size_t n) { return p + n <= b.size(); };
    while (true) {
        if (!need(1)) return at(p, "the layout has no end byte FAh");
        // E7h at this position is a history byte, although the same value at offset 0 starts the
        // record.
        std::uint8_t kind = b[p];
        if (kind == kEnd) {
            ++p;
            break;
        }
        LayoutByte lb;
        lb.kind = kind;
        ++p;
        switch (kind) {
            case kValue:
                if (!need(3)) return at(p, "value entry cut short");
                lb.code = b[p];
                lb.slot = b[p + 1];
                lb.name = b[p + 2];
                p += 3;
                break;
            case kProm:
                if (!need(1)) return at(p, "PROM entry cut short");
                lb.code = b[p++];
                break;
            case kBits:
                for (auto& e : lb.bits) {
                    if (!need(1)) return at(p, "bit entry cut short");
                    // Test for the mark before asking for three bytes: an unused last bit may have
                    // just the end byte after it, and the longer test would refuse it.
                    if (b[p] == kEmpty) {
                        ++p;
                        continue;
                    }
                    if (!need(3)) return at(p, "bit entry cut short");
                    e.used = true;
                    e.code = b[p];
                    e.name = b[p + 1];
                    e.slot = b[p + 2];
                    p += 3;
                }
                break;
            case kCurrent:
            case kHistory:
                if (!need(8)) return at(p, "code entry cut short");
                for (auto& e : lb.bits) {
                    if (b[p] != kEmpty) {
                        e.used = true;
                        e.code = b[p];
                    }
                    ++p;
                }
                break;
            default:
                return at(p - 1,
                          "byte kind " + hex_byte(kind) + "h is not E1h, E3h, E5h, E7h or E9h");
        }
        r.layout.push_back(lb);
        if (r.layout.size() > 255) return at(p, "layout is over 100 bytes");
    }
    // One record is decoded at a time; a master image has to go through split_master first, or its
    // second record is reported here.
    if (p != b.size()) return at(p, "bytes follow the layout's end byte");
    if (auto e = check_definition(r, std::string(file) + " (" + r.id + ")"); !e.empty())
        return Rec::fail(e);
    return Rec::ok(std::move(r));
}

// An FAh inside a record is passed over unless E7h "GM" follows it. For records of 30 and 40
// bytes, the FAh at 29 has the E7h at 30 behind it and gives the first cut, and the FAh at 69 is
// the last byte and gives the second. An empty image yields an empty list.
Outcome<std::vector<Bytes>> split_master(const Bytes& image, std::string_view file) {
    std::vector<Bytes> records;
    std::size_t p = 0;
    while (p < image.size()) {
        // A cut falls just before an E7h or at the end of the image, so this can fail only at
        // offset 0.
        if (image[p] != kRecordStart)
            return Outcome<std::vector<Bytes>>::fail(std::string(file) + ": offset " +
                                                     std::to_string(p) +
                                                     ": a record must begin with E7h");
        std::size_t q = p + 1;
        // If no end is found, the last piece runs to the end of the image and decode_definition
        // refuses it.
        std::size_t end = image.size();
        for (; q < image.size(); ++q) {
            if (image[q] != kEnd) continue;
            if (q + 1 == image.size() || (q + 3 < image.size() && image[q + 1] == kRecordStart &&
                                          image[q + 2] == 'G' && image[q + 3] == 'M')) {
                end = q + 1;
                break;
            }
        }
        records.emplace_back(image.begin() + static_cast<std::ptrdiff_t>(p),
                             image.begin() + static_cast<std::ptrdiff_t>(end));
        p = end;
    }
    return Outcome<std::vector<Bytes>>::ok(std::move(records));
}

}  // namespace ddf
