#include "definition_record.h"

#include <algorithm>
#include <map>

#include "tables.h"

namespace ddf {
namespace {

using Rec = Outcome<DefinitionRecord>;

std::optional<int> parse_slot(std::string_view s) {
    if (s == "F0") return kSlotMode;
    return parse_number(s, 0, 60);
}

std::string slot_text(std::uint8_t slot) {
    return slot == kSlotMode ? std::string("F0") : std::to_string(slot);
}

std::string name_text(std::uint8_t name) {
    if (name == 0) return "-";
    return "\"" + long_name(name) + "\"";
}

bool valid_slot(std::uint8_t slot) { return slot <= 60 || slot == kSlotMode; }

std::size_t text_count(const DefinitionRecord& r) {
    if (r.is_derm()) return kDermTextCount;
    return static_cast<std::size_t>(code_text_count(r.code_text_set));
}

std::string code_note(const DefinitionRecord& r, std::uint8_t n) {
    if (r.is_derm()) return n <= kDermTextCount ? kDermTexts[n] : "";
    return code_text(r.code_text_set, n);
}

const char* kind_word(std::uint8_t kind) {
    switch (kind) {
        case kBits: return "bits";
        case kValue: return "value";
        case kCurrent: return "current";
        case kHistory: return "history";
        case kProm: return "prom";
        default: return "?";
    }
}

// Value codes that read a neighbouring frame byte: the high byte of a pair reads
// the next byte, the low byte the previous one; the range-bit temperature codes
// read bit 0 of a byte further on.
bool reads_next(std::uint8_t c) {
    static constexpr std::uint8_t codes[] = {27, 30, 31, 47, 73, 76, 80, 83, 88, 98, 100, 103, 108,
                                             112, 114, 116, 122, 127, 129, 132, 134, 135};
    return std::find(std::begin(codes), std::end(codes), c) != std::end(codes);
}
bool reads_previous(std::uint8_t c) {
    static constexpr std::uint8_t codes[] = {42, 43, 44, 48, 74, 77, 81, 84, 89, 99, 104, 109,
                                             113, 115, 117, 123, 128, 130, 133, 134, 136};
    return std::find(std::begin(codes), std::end(codes), c) != std::end(codes);
}
int range_bit_distance(std::uint8_t c) {
    switch (c) {
        case 38: case 69: return 45;
        case 46: return 53;
        case 75: return 52;
        case 95: return 37;
        case 97: case 110: return 36;
        default: return 0;
    }
}

bool has_bit_lines(std::uint8_t kind) { return kind == kBits || kind == kCurrent || kind == kHistory; }

// Header statements in the order a system file gives them.
struct HeaderWord {
    const char* word;
    int lo, hi;
};
constexpr HeaderWord kHeader[] = {{"link", 1, 5},     {"modes", 0, 8},    {"messages", 0, 17},
                                  {"derm", 0, 9},     {"erasable", 0, 255}, {"texts", 0, 255}};

bool id_chars_ok(std::string_view id) {
    if (id.size() != 7 || id.substr(0, 2) != "GM") return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

std::size_t DefinitionRecord::field_count() const {
    std::size_t n = 0;
    for (const auto& b : layout) n += has_bit_lines(b.kind) ? 8 : 1;
    return n;
}

std::string check_definition(const DefinitionRecord& r, std::string_view file) {
    auto fail_at = [&](const LayoutByte* b, std::size_t index, const std::string& why) {
        return at_line(file, b ? b->line : 0, "byte " + std::to_string(index) + ": " + why);
    };
    if (!id_chars_ok(r.id)) return at_line(file, 0, "identifier \"" + r.id + "\" is not GM and 5 letters or digits");
    if (r.is_derm() && (r.id[6] < '1' || r.id[6] > '9'))
        return at_line(file, 0, "an air-bag module record is named GMADRM and a digit 1 to 9");
    if (r.link_type < 1 || r.link_type > 5) return at_line(file, r.header_line, "link type must be 1 to 5");
    if (r.mode_variant > 8) return at_line(file, r.header_line, "mode variant must be 0 to 8");
    if (r.message_set > 17) return at_line(file, r.header_line, "message set must be 0 to 17");
    if (!r.is_derm()) {
        if (r.has_derm > 9) return at_line(file, r.header_line, "derm must be 0 or a digit 1 to 9");
        // Only the silence polls send the clear command; any other dialogue would
        // report an erase as done without sending it.
        const bool clears = r.link_type == 5 && (r.message_set == 4 || r.message_set == 6 || r.message_set == 8 ||
                                                 r.message_set == 14 || r.message_set == 17);
        if (r.codes_erasable && !clears)
            return at_line(file, r.header_line, "erasable needs an 8192-baud message set that sends the clear command (4, 6, 8, 14 or 17)");
        if ((r.link_type == 3 || r.link_type == 4) && r.mode_variant != 5 && r.mode_variant != 8)
            return at_line(file, r.header_line, "link type 3 or 4 needs mode variant 5 or 8, or the mode lines cannot be set");
    }
    const std::size_t max_bytes = r.is_derm() ? kMaxDermBytes : kMaxLayoutBytes;
    const std::size_t max_fields = r.is_derm() ? kMaxDermFields : kMaxLayoutFields;
    if (r.layout.size() > max_bytes)
        return at_line(file, r.frame_line, "layout of " + std::to_string(r.layout.size()) + " bytes is over " +
                                               std::to_string(max_bytes));
    if (r.field_count() > max_fields)
        return at_line(file, r.frame_line, "layout of " + std::to_string(r.field_count()) + " fields is over " +
                                               std::to_string(max_fields));
    if (r.layout.empty()) return at_line(file, r.frame_line, "the layout has no bytes");

    std::map<int, std::pair<bool, std::size_t>> slot_users;  // slot -> (has value field, count)
    std::size_t first_field = 0;
    for (std::size_t i = 0; i < r.layout.size(); ++i) {
        const LayoutByte& b = r.layout[i];
        if (first_field > 255) return fail_at(&b, i, "its first field number " + std::to_string(first_field) + " is over 255");
        first_field += has_bit_lines(b.kind) ? 8 : 1;
        if (r.is_derm() && (b.kind == kBits || b.kind == kProm))
            return fail_at(&b, i, std::string("an air-bag module record has no ") + kind_word(b.kind) + " bytes");
        auto use_slot = [&](std::uint8_t slot, bool value) -> std::string {
            if (!valid_slot(slot)) return fail_at(&b, i, "slot " + std::to_string(slot) + " is not 0-60 or F0");
            if (slot == 0 || slot == kSlotMode || r.is_derm()) return {};
            auto& u = slot_users[slot];
            if ((u.second > 0 && (value || u.first)))
                return fail_at(&b, i, "slot " + std::to_string(slot) + " already holds a field; a value field shares its slot with none");
            u.first = u.first || value;
            ++u.second;
            return {};
        };
        switch (b.kind) {
            case kValue:
                if (r.is_derm()) break;
                if (b.code > kMaxValueCode)
                    return fail_at(&b, i, "value code " + std::to_string(b.code) + " is outside the value table (0-138)");
                if (b.name > kFieldNameCount) return fail_at(&b, i, "field name index " + std::to_string(b.name) + " is over 227");
                if (auto e = use_slot(b.slot, true); !e.empty()) return e;
                if (reads_next(b.code) && (i + 1 >= r.layout.size() || r.layout[i + 1].kind != kValue))
                    return fail_at(&b, i, "value code " + std::to_string(b.code) + " reads the next byte, which must be a value byte");
                if (reads_previous(b.code) && (i == 0 || r.layout[i - 1].kind != kValue))
                    return fail_at(&b, i, "value code " + std::to_string(b.code) + " reads the previous byte, which must be a value byte");
                if (int d = range_bit_distance(b.code); d && i + static_cast<std::size_t>(d) >= r.layout.size())
                    return fail_at(&b, i, "value code " + std::to_string(b.code) + " reads a range bit " + std::to_string(d) +
                                              " bytes further on, beyond the frame");
                break;
            case kProm:
                if (b.code != 1 && b.code != 2) return fail_at(&b, i, "a PROM byte is the low (1) or high (2) half");
                break;
            case kBits:
                for (int k = 0; k < 8; ++k) {
                    const BitEntry& e = b.bits[static_cast<std::size_t>(k)];
                    if (!e.used) continue;
                    if (e.code > kMaxBitCode)
                        return fail_at(&b, i, "bit " + std::to_string(k) + ": bit code " + std::to_string(e.code) +
                                                  " is outside the bit table (0-31)");
                    if (e.name > kFieldNameCount)
                        return fail_at(&b, i, "bit " + std::to_string(k) + ": field name index over 227");
                    if (auto s = use_slot(e.slot, false); !s.empty()) return s;
                }
                break;
            case kCurrent:
            case kHistory:
                for (int k = 0; k < 8; ++k) {
                    const BitEntry& e = b.bits[static_cast<std::size_t>(k)];
                    if (e.used && (e.code == 0 || e.code > text_count(r)))
                        return fail_at(&b, i, "bit " + std::to_string(k) + ": trouble-code text " + std::to_string(e.code) +
                                                  " is outside its set (1-" + std::to_string(text_count(r)) + ")");
                }
                break;
            default:
                return fail_at(&b, i, "unknown byte kind");
        }
    }
    if (encode_definition(r).size() > kMaxRecordBytes) return at_line(file, 0, "the record is over 5120 bytes");
    return {};
}

Rec parse_definition(std::string_view text, std::string_view file) {
    auto split = split_source(text, file);
    if (!split) return Rec::fail(split.error);
    const auto& lines = *split.value;
    DefinitionRecord r;
    std::size_t li = 0;
    auto line_fail = [&](const SourceLine& l, const std::string& why) { return Rec::fail(at_line(file, l.number, why)); };
    auto expect = [&](const char* word) -> const SourceLine* {
        if (li >= lines.size() || lines[li].words[0].text != word) return nullptr;
        return &lines[li++];
    };
    const int last_line = lines.empty() ? 1 : lines.back().number;

    const SourceLine* l = expect("system");
    if (!l) return Rec::fail(at_line(file, lines.empty() ? 1 : lines[0].number, "the file must begin with: system IDENTIFIER"));
    if (l->words.size() != 2) return line_fail(*l, "system takes one identifier");
    r.id = l->words[1].text;
    if (!id_chars_ok(r.id)) return line_fail(*l, "identifier \"" + r.id + "\" is not GM and 5 letters or digits");

    std::uint8_t* fields[] = {&r.link_type, &r.mode_variant, &r.message_set, &r.has_derm, &r.codes_erasable, &r.code_text_set};
    for (std::size_t h = 0; h < std::size(kHeader); ++h) {
        l = expect(kHeader[h].word);
        if (!l) return Rec::fail(at_line(file, li < lines.size() ? lines[li].number : last_line,
                                          std::string("expected: ") + kHeader[h].word + " NUMBER"));
        auto v = l->words.size() == 2 ? parse_number(l->words[1].text, kHeader[h].lo, kHeader[h].hi) : std::nullopt;
        if (!v) return line_fail(*l, std::string(kHeader[h].word) + " must be a number from " + std::to_string(kHeader[h].lo) +
                                         " to " + std::to_string(kHeader[h].hi));
        *fields[h] = static_cast<std::uint8_t>(*v);
        if (h == 0) r.header_line = l->number;
    }
    if ((l = expect("reserved"))) {
        if (l->words.size() != 6) return line_fail(*l, "reserved takes 5 hex bytes");
        for (std::size_t k = 0; k < 5; ++k) {
            auto v = parse_hex_byte(l->words[k + 1].text);
            if (!v) return line_fail(*l, "reserved takes 5 hex bytes");
            r.reserved[k] = static_cast<std::uint8_t>(*v);
        }
    }
    l = expect("frame");
    if (!l) return Rec::fail(at_line(file, li < lines.size() ? lines[li].number : last_line, "expected: frame LENGTH"));
    auto frame = l->words.size() == 2 ? parse_number(l->words[1].text, 1, 65535) : std::nullopt;
    if (!frame) return line_fail(*l, "frame takes the frame length of the stream");
    r.frame_line = l->number;

    bool ended = false;
    while (li < lines.size()) {
        const SourceLine& bl = lines[li++];
        const auto& w = bl.words;
        if (w[0].text == "end") {
            if (w.size() != 1) return line_fail(bl, "end takes nothing");
            if (li != lines.size()) return line_fail(lines[li], "nothing may follow end");
            ended = true;
            break;
        }
        if (w[0].text != "byte" || w.size() < 3) return line_fail(bl, "expected: byte N KIND ... or end");
        auto index = parse_number(w[1].text, 0, 65535);
        if (!index || static_cast<std::size_t>(*index) != r.layout.size())
            return line_fail(bl, "expected byte " + std::to_string(r.layout.size()) + " (bytes are numbered from 0 without gaps)");
        LayoutByte b;
        b.line = bl.number;
        const std::string& kind = w[2].text;
        if (kind == "value") {
            if (w.size() != 8 || w[3].text != "code" || w[5].text != "slot")
                return line_fail(bl, "expected: byte N value code C slot S \"Field Name\"");
            auto code = parse_number(w[4].text, 0, 255);
            if (!code || *code > kMaxValueCode)
                return line_fail(bl, "value code " + w[4].text + " is outside the value table (0-138)");
            auto slot = parse_slot(w[6].text);
            if (!slot) return line_fail(bl, "slot " + w[6].text + " is not 0-60 or F0");
            b.kind = kValue;
            b.code = static_cast<std::uint8_t>(*code);
            b.slot = static_cast<std::uint8_t>(*slot);
            if (w[7].quoted) {
                int n = field_name_index(w[7].text);
                if (n == 0) return line_fail(bl, "unknown field name \"" + w[7].text + "\"");
                b.name = static_cast<std::uint8_t>(n);
            } else if (w[7].text != "-") {
                return line_fail(bl, "a field name is written in double quotes, or - for none");
            }
        } else if (kind == "prom") {
            if (w.size() != 4 || (w[3].text != "high" && w[3].text != "low"))
                return line_fail(bl, "expected: byte N prom high|low");
            b.kind = kProm;
            b.code = w[3].text == "low" ? 1 : 2;
        } else if (kind == "bits" || kind == "current" || kind == "history") {
            if (w.size() != 3) return line_fail(bl, "expected: byte N " + kind + " followed by 8 bit lines");
            b.kind = kind == "bits" ? kBits : kind == "current" ? kCurrent : kHistory;
            for (int k = 0; k < 8; ++k) {
                if (li >= lines.size() || lines[li].words[0].text != "bit")
                    return Rec::fail(at_line(file, li < lines.size() ? lines[li].number : last_line,
                                             "byte " + std::to_string(*index) + " needs 8 bit lines, bit 0 first; bit " +
                                                 std::to_string(k) + " is missing"));
                const SourceLine& tl = lines[li++];
                const auto& t = tl.words;
                if (t.size() < 3 || parse_number(t[1].text, 0, 7) != k)
                    return line_fail(tl, "expected: bit " + std::to_string(k) + " ...");
                BitEntry& e = b.bits[static_cast<std::size_t>(k)];
                if (t[2].text == "-" && !t[2].quoted) {
                    if (t.size() != 3) return line_fail(tl, "an empty bit takes nothing after -");
                    continue;
                }
                e.used = true;
                if (b.kind == kBits) {
                    if (t.size() != 7 || t[2].text != "code" || t[4].text != "slot")
                        return line_fail(tl, "expected: bit K code C slot S \"Field Name\"  or  bit K -");
                    auto code = parse_number(t[3].text, 0, 255);
                    if (!code || *code > kMaxBitCode)
                        return line_fail(tl, "bit code " + t[3].text + " is outside the bit table (0-31)");
                    auto slot = parse_slot(t[5].text);
                    if (!slot) return line_fail(tl, "slot " + t[5].text + " is not 0-60 or F0");
                    e.code = static_cast<std::uint8_t>(*code);
                    e.slot = static_cast<std::uint8_t>(*slot);
                    if (t[6].quoted) {
                        int n = field_name_index(t[6].text);
                        if (n == 0) return line_fail(tl, "unknown field name \"" + t[6].text + "\"");
                        e.name = static_cast<std::uint8_t>(n);
                    } else if (t[6].text != "-") {
                        return line_fail(tl, "a field name is written in double quotes, or - for none");
                    }
                } else {
                    if (t.size() != 4 || t[2].text != "text") return line_fail(tl, "expected: bit K text N  or  bit K -");
                    auto n = parse_number(t[3].text, 1, static_cast<int>(text_count(r)));
                    if (!n)
                        return line_fail(tl, "trouble-code text " + t[3].text + " is outside its set (1-" +
                                                 std::to_string(text_count(r)) + ")");
                    e.code = static_cast<std::uint8_t>(*n);
                }
            }
        } else {
            return line_fail(bl, "unknown byte kind \"" + kind + "\" (value, prom, bits, current, history)");
        }
        r.layout.push_back(b);
        if (r.layout.size() > 255) return line_fail(bl, "layout is over 100 bytes");
    }
    if (!ended) return Rec::fail(at_line(file, last_line, "the file must end with: end"));
    if (static_cast<std::size_t>(*frame) != r.layout.size())
        return Rec::fail(at_line(file, r.frame_line, "frame length " + std::to_string(*frame) + " disagrees with the " +
                                                         std::to_string(r.layout.size()) + " bytes of the layout"));
    if (auto e = check_definition(r, file); !e.empty()) return Rec::fail(e);
    return Rec::ok(std::move(r));
}

Bytes encode_definition(const DefinitionRecord& r) {
    Bytes out;
    out.push_back(kRecordStart);
    for (char c : r.id) out.push_back(static_cast<std::uint8_t>(c));
    out.insert(out.end(), r.reserved.begin(), r.reserved.end());
    for (std::uint8_t v : {r.link_type, r.mode_variant, r.message_set, r.has_derm, r.codes_erasable, r.code_text_set})
        out.push_back(v);
    for (const auto& b : r.layout) {
        out.push_back(b.kind);
        switch (b.kind) {
            case kValue:
                out.insert(out.end(), {b.code, b.slot, b.name});
                break;
            case kProm:
                out.push_back(b.code);
                break;
            case kBits:
                for (const auto& e : b.bits) {
                    if (e.used) out.insert(out.end(), {e.code, e.name, e.slot});
                    else out.push_back(kEmpty);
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

Rec decode_definition(const Bytes& b, std::string_view file) {
    auto at = [&](std::size_t off, const std::string& why) {
        return Rec::fail(std::string(file) + ": offset " + std::to_string(off) + ": " + why);
    };
    if (b.size() < 20 || b[0] != kRecordStart) return at(0, "a definition record begins with E7h and a 19-byte header");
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
        std::uint8_t kind = b[p];
        if (kind == kEnd) { ++p; break; }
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
                    if (b[p] == kEmpty) { ++p; continue; }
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
                    if (b[p] != kEmpty) { e.used = true; e.code = b[p]; }
                    ++p;
                }
                break;
            default:
                return at(p - 1, "byte kind " + hex_byte(kind) + "h is not E1h, E3h, E5h, E7h or E9h");
        }
        r.layout.push_back(lb);
        if (r.layout.size() > 255) return at(p, "layout is over 100 bytes");
    }
    if (p != b.size()) return at(p, "bytes follow the layout's end byte");
    if (auto e = check_definition(r, std::string(file) + " (" + r.id + ")"); !e.empty()) return Rec::fail(e);
    return Rec::ok(std::move(r));
}

std::string write_definition(const DefinitionRecord& r) {
    std::string s;
    auto line = [&](std::string text, const std::string& note) {
        if (!note.empty()) {
            if (text.size() < 60) text.resize(60, ' ');
            else text += "  ";
            text += "# " + note;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        s += text + "\n";
    };
    line("system " + r.id, "");
    line("link " + std::to_string(r.link_type), "");
    line("modes " + std::to_string(r.mode_variant), "");
    line("messages " + std::to_string(r.message_set), "");
    line("derm " + std::to_string(r.has_derm), "");
    line("erasable " + std::to_string(r.codes_erasable), "");
    line("texts " + std::to_string(r.code_text_set), "");
    if (r.reserved != std::array<std::uint8_t, 5>{}) {
        std::string t = "reserved";
        for (auto v : r.reserved) t += " " + hex_byte(v);
        line(t, "");
    }
    line("frame " + std::to_string(r.layout.size()), "");
    for (std::size_t i = 0; i < r.layout.size(); ++i) {
        const LayoutByte& b = r.layout[i];
        std::string head = "byte " + std::to_string(i) + " ";
        switch (b.kind) {
            case kValue:
                line(head + "value code " + std::to_string(b.code) + " slot " + slot_text(b.slot) + " " + name_text(b.name),
                     r.is_derm() ? "" : kValueNotes[b.code]);
                break;
            case kProm:
                line(head + (b.code == 1 ? "prom low" : "prom high"), "");
                break;
            default:
                line(head + kind_word(b.kind), "");
                for (int k = 0; k < 8; ++k) {
                    const BitEntry& e = b.bits[static_cast<std::size_t>(k)];
                    std::string t = "  bit " + std::to_string(k) + " ";
                    if (!e.used) line(t + "-", "");
                    else if (b.kind == kBits)
                        line(t + "code " + std::to_string(e.code) + " slot " + slot_text(e.slot) + " " + name_text(e.name),
                             kBitNotes[e.code]);
                    else
                        line(t + "text " + std::to_string(e.code), code_note(r, e.code));
                }
        }
    }
    s += "end\n";
    return s;
}

Outcome<std::vector<Bytes>> split_master(const Bytes& image, std::string_view file) {
    std::vector<Bytes> records;
    std::size_t p = 0;
    while (p < image.size()) {
        if (image[p] != kRecordStart)
            return Outcome<std::vector<Bytes>>::fail(std::string(file) + ": offset " + std::to_string(p) +
                                                     ": a record must begin with E7h");
        std::size_t q = p + 1;
        std::size_t end = image.size();
        for (; q < image.size(); ++q) {
            if (image[q] != kEnd) continue;
            if (q + 1 == image.size() ||
                (q + 3 < image.size() && image[q + 1] == kRecordStart && image[q + 2] == 'G' && image[q + 3] == 'M')) {
                end = q + 1;
                break;
            }
        }
        records.emplace_back(image.begin() + static_cast<std::ptrdiff_t>(p), image.begin() + static_cast<std::ptrdiff_t>(end));
        p = end;
    }
    return Outcome<std::vector<Bytes>>::ok(std::move(records));
}

}  // namespace ddf
