// The readable form of a definition record: parsing a system file and writing
// one back in canonical form.
#include "definition_detail.h"

namespace ddf {
using namespace detail;

// Reads the lines in a fixed order: system, the header numbers, an optional reserved line, frame,
// the numbered bytes and end. The index li marks the next line not yet taken. Syntax and the
// ranges of single numbers are checked on the way, so a message can name the exact line; rules
// between bytes or between header values are left to check_definition.
Rec parse_definition(std::string_view text, std::string_view file) {
    auto split = split_source(text, file);
    if (!split) return Rec::fail(split.error);
    const auto& lines = *split.value;
    DefinitionRecord r;
    std::size_t li = 0;
    auto line_fail = [&](const SourceLine& l, const std::string& why) {
        return Rec::fail(at_line(file, l.number, why));
    };
    // Takes the next line only if it begins with the given word. Otherwise it returns null and
    // leaves li in place, so the caller can report that line or, for reserved, go on without it.
    // It reads words[0], so it relies on split_source giving no line without words.
    auto expect = [&](const char* word) -> const SourceLine* {
        if (li >= lines.size() || lines[li].words[0].text != word) return nullptr;
        return &lines[li++];
    };
    const int last_line = lines.empty() ? 1 : lines.back().number;

    const SourceLine* l = expect("system");
    if (!l)
        return Rec::fail(at_line(file, lines.empty() ? 1 : lines[0].number,
                                 "the file must begin with: system IDENTIFIER"));
    if (l->words.size() != 2) return line_fail(*l, "system takes one identifier");
    r.id = l->words[1].text;
    if (!id_chars_ok(r.id))
        return line_fail(*l, "identifier \"" + r.id + "\" is not GM and 5 letters or digits");

    // The number read for row h of kHeader goes to fields[h], so the two arrays must keep the same
    // order and length. The cast below loses nothing as long as the upper limits in kHeader stay
    // within 255.
    std::uint8_t* fields[] = {&r.link_type, &r.mode_variant,   &r.message_set,
                              &r.has_derm,  &r.codes_erasable, &r.code_text_set};
    for (std::size_t h = 0; h < std::size(kHeader); ++h) {
        l = expect(kHeader[h].word);
        if (!l)
            return Rec::fail(at_line(file, li < lines.size() ? lines[li].number : last_line,
                                     std::string("expected: ") + kHeader[h].word + " NUMBER"));
        auto v = l->words.size() == 2 ? parse_number(l->words[1].text, kHeader[h].lo, kHeader[h].hi)
                                      : std::nullopt;
        if (!v)
            return line_fail(*l, std::string(kHeader[h].word) + " must be a number from " +
                                     std::to_string(kHeader[h].lo) + " to " +
                                     std::to_string(kHeader[h].hi));
        *fields[h] = static_cast<std::uint8_t>(*v);
        // check_definition reports its header rules at this line, since the record keeps no line
        // for the single values.
        if (h == 0) r.header_line = l->number;
    }
    // The line may be left out, which keeps the five bytes at zero; write_definition omits it in
    // just that case.
    if ((l = expect("reserved"))) {
        if (l->words.size() != 6) return line_fail(*l, "reserved takes 5 hex bytes");
        for (std::size_t k = 0; k < 5; ++k) {
            auto v = parse_hex_byte(l->words[k + 1].text);
            if (!v) return line_fail(*l, "reserved takes 5 hex bytes");
            r.reserved[k] = static_cast<std::uint8_t>(*v);
        }
    }
    l = expect("frame");
    if (!l)
        return Rec::fail(at_line(file, li < lines.size() ? lines[li].number : last_line,
                                 "expected: frame LENGTH"));
    auto frame = l->words.size() == 2 ? parse_number(l->words[1].text, 1, 65535) : std::nullopt;
    if (!frame) return line_fail(*l, "frame takes the frame length of the stream");
    r.frame_line = l->number;

    bool ended = false;
    // A pass takes one byte line, and for bits, current and history also the eight bit lines under
    // it. The loop stops as well when the lines run out, and the flag ended tells that from a
    // proper end.
    while (li < lines.size()) {
        const SourceLine& bl = lines[li++];
        const auto& w = bl.words;
        if (w[0].text == "end") {
            if (w.size() != 1) return line_fail(bl, "end takes nothing");
            if (li != lines.size()) return line_fail(lines[li], "nothing may follow end");
            ended = true;
            break;
        }
        if (w[0].text != "byte" || w.size() < 3)
            return line_fail(bl, "expected: byte N KIND ... or end");
        // The number must equal the count of bytes read so far: after bytes 0 and 1 only 2 is
        // accepted, so a gap, a repeat or a swap is caught at its own line.
        auto index = parse_number(w[1].text, 0, 65535);
        if (!index || static_cast<std::size_t>(*index) != r.layout.size())
            return line_fail(bl, "expected byte " + std::to_string(r.layout.size()) +
                                     " (bytes are numbered from 0 without gaps)");
        LayoutByte b;
        b.line = bl.number;
        const std::string& kind = w[2].text;
        if (kind == "value") {
            // The eight words are byte, N, value, code, C, slot, S and the name, so C is w[4], S
            // is w[6] and the name is w[7].
            if (w.size() != 8 || w[3].text != "code" || w[5].text != "slot")
                return line_fail(bl, "expected: byte N value code C slot S \"Field Name\"");
            auto code = parse_number(w[4].text, 0, 255);
            if (!code || *code > kMaxValueCode)
                return line_fail(bl,
                                 "value code " + w[4].text + " is outside the value table (0-138)");
            auto slot = parse_slot(w[6].text);
            if (!slot) return line_fail(bl, "slot " + w[6].text + " is not 0-60 or F0");
            b.kind = kValue;
            b.code = static_cast<std::uint8_t>(*code);
            b.slot = static_cast<std::uint8_t>(*slot);
            // The quotes decide: a quoted word is looked up, and a result of 0 means unknown,
            // while a bare - leaves b.name at 0, the index for no name.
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
            if (w.size() != 3)
                return line_fail(bl, "expected: byte N " + kind + " followed by 8 bit lines");
            b.kind = kind == "bits" ? kBits : kind == "current" ? kCurrent : kHistory;
            // Unused bits must be written too, because the binary form holds an entry for each of
            // the eight.
            for (int k = 0; k < 8; ++k) {
                if (li >= lines.size() || lines[li].words[0].text != "bit")
                    return Rec::fail(at_line(file, li < lines.size() ? lines[li].number : last_line,
                                             "byte " + std::to_string(*index) +
                                                 " needs 8 bit lines, bit 0 first; bit " +
                                                 std::to_string(k) + " is missing"));
                const SourceLine& tl = lines[li++];
                const auto& t = tl.words;
                // parse_number gives an empty optional for a bad number, and that compares unequal
                // to k, so one test covers a bad number as well as a wrong one.
                if (t.size() < 3 || parse_number(t[1].text, 0, 7) != k)
                    return line_fail(tl, "expected: bit " + std::to_string(k) + " ...");
                BitEntry& e = b.bits[static_cast<std::size_t>(k)];
                if (t[2].text == "-" && !t[2].quoted) {
                    if (t.size() != 3) return line_fail(tl, "an empty bit takes nothing after -");
                    // The entry keeps used = false and is encoded as the mark FEh.
                    continue;
                }
                e.used = true;
                if (b.kind == kBits) {
                    if (t.size() != 7 || t[2].text != "code" || t[4].text != "slot")
                        return line_fail(
                            tl, "expected: bit K code C slot S \"Field Name\"  or  bit K -");
                    auto code = parse_number(t[3].text, 0, 255);
                    if (!code || *code > kMaxBitCode)
                        return line_fail(
                            tl, "bit code " + t[3].text + " is outside the bit table (0-31)");
                    auto slot = parse_slot(t[5].text);
                    if (!slot) return line_fail(tl, "slot " + t[5].text + " is not 0-60 or F0");
                    e.code = static_cast<std::uint8_t>(*code);
                    e.slot = static_cast<std::uint8_t>(*slot);
                    if (t[6].quoted) {
                        int n = field_name_index(t[6].text);
                        if (n == 0)
                            return line_fail(tl, "unknown field name \"" + t[6].text + "\"");
                        e.name = static_cast<std::uint8_t>(n);
                    } else if (t[6].text != "-") {
                        return line_fail(tl,
                                         "a field name is written in double quotes, or - for none");
                    }
                } else {
                    if (t.size() != 4 || t[2].text != "text")
                        return line_fail(tl, "expected: bit K text N  or  bit K -");
                    // The limit is worked out from the record, so the header has to be read before
                    // the layout.
                    auto n = parse_number(t[3].text, 1, static_cast<int>(text_count(r)));
                    if (!n)
                        return line_fail(tl, "trouble-code text " + t[3].text +
                                                 " is outside its set (1-" +
                                                 std::to_string(text_count(r)) + ")");
                    e.code = static_cast<std::uint8_t>(*n);
                }
            }
        } else {
            return line_fail(
                bl, "unknown byte kind \"" + kind + "\" (value, prom, bits, current, history)");
        }
        r.layout.push_back(b);
        if (r.layout.size() > 255) return line_fail(bl, "layout is over 100 bytes");
    }
    if (!ended) return Rec::fail(at_line(file, last_line, "the file must end with: end"));
    // The declared length catches lost or added bytes: frame 25 with 24 bytes in the layout is an
    // error at the frame line.
    if (static_cast<std::size_t>(*frame) != r.layout.size())
        return Rec::fail(at_line(file, r.frame_line,
                                 "frame length " + std::to_string(*frame) + " disagrees with the " +
                                     std::to_string(r.layout.size()) + " bytes of the layout"));
    // These rules need the complete record, for instance a slot shared between bytes or a value
    // code that reads its neighbour.
    if (auto e = check_definition(r, file); !e.empty()) return Rec::fail(e);
    return Rec::ok(std::move(r));
}

// Writes the lines in the order parse_definition demands. It checks nothing and uses codes as
// indexes into the note tables, so the record must have passed check_definition.
std::string write_definition(const DefinitionRecord& r) {
    std::string s;
    auto line = [&](std::string text, const std::string& note) {
        if (!note.empty()) {
            // Notes line up after 60 characters: a text of 24 is padded with 36 spaces, while one
            // of 60 or more gets two spaces before the #.
            if (text.size() < 60)
                text.resize(60, ' ');
            else
                text += "  ";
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
                // For an air-bag module record the code is not limited to the value table, so
                // kValueNotes must not be indexed with it.
                line(head + "value code " + std::to_string(b.code) + " slot " + slot_text(b.slot) +
                         " " + name_text(b.name),
                     r.is_derm() ? "" : kValueNotes[b.code]);
                break;
            case kProm:
                line(head + (b.code == 1 ? "prom low" : "prom high"), "");
                break;
            // Bits, current and history bytes share this branch. Unused bits get a line as well,
            // since the parser wants eight lines numbered 0 to 7.
            default:
                line(head + kind_word(b.kind), "");
                for (int k = 0; k < 8; ++k) {
                    const BitEntry& e = b.bits[static_cast<std::size_t>(k)];
                    std::string t = "  bit " + std::to_string(k) + " ";
                    if (!e.used)
                        line(t + "-", "");
                    else if (b.kind == kBits)
                        line(t + "code " + std::to_string(e.code) + " slot " + slot_text(e.slot) +
                                 " " + name_text(e.name),
                             kBitNotes[e.code]);
                    else
                        line(t + "text " + std::to_string(e.code), code_note(r, e.code));
                }
        }
    }
    s += "end\n";
    return s;
}

}  // namespace ddf
