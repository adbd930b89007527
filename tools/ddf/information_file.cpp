/*
 * Turns the information texts from source lines into InformationRecord values and on into stored
 * bytes, and back again. parse_information prepares what encode_information stores, and
 * decode_information prepares what write_information prints. The stored form carries no field
 * numbers: a record's place in the file is its number, so both reading directions insist on a full
 * set in order. The two writing functions check nothing themselves and rely on their input having
 * passed one of the readers.
 */
#include "information_file.h"

#include "tables.h"
#include "vehicle/information_scramble.h"

namespace ddf {
namespace {

using Infos = Outcome<std::vector<InformationRecord>>;
// The array also ends in a 0 of its own, so the code works with its first 10 characters only.
constexpr char kIdentity[] = "GMSYST.INF";
constexpr std::uint8_t kRecordMark = 0xFE;
constexpr std::uint8_t kLineEnd = 0x00;
// The reader skips the byte after each line's 0; we store a line feed there.
constexpr std::uint8_t kLineSeparator = 0x0A;

}  // namespace

// Source texts are printable ASCII, which the stored form always carries.
std::uint8_t scramble_byte(std::uint8_t c) {
    return korvex::scramble_info_byte(c).value_or(' ');
}

std::uint8_t unscramble_byte(std::uint8_t s) {
    return korvex::unscramble_info_byte(s);
}

Infos parse_information(std::string_view text, std::string_view file) {
    auto split = split_source(text, file);
    if (!split) return Infos::fail(split.error);
    std::vector<InformationRecord> out;
    for (const auto& l : *split.value) {
        auto fail = [&](const std::string& why) {
            return Infos::fail(at_line(file, l.number, why));
        };
        if (l.words[0].text == "|") {
            if (out.empty()) return fail("a text line must follow a field line");
            // The text is cut from raw because split_source gives a text line just the single word
            // "|". Blanks inside and at the end of the text survive this way: "|  two  words"
            // becomes " two  words".
            std::size_t bar = l.raw.find('|');
            std::string t = l.raw.substr(bar + 1);
            if (!t.empty()) {
                if (t[0] != ' ')
                    return fail("a text line is written as | and one blank before the text");
                t.erase(0, 1);
            }
            // split_source lets tabs through as printable, so they have to be refused here.
            if (t.find('\t') != std::string::npos)
                return fail("tabs are not allowed in information texts");
            if (t.size() > kMaxInformationLine) return fail("a line holds at most 180 characters");
            out.back().lines.push_back(t);
            continue;
        }
        const auto& w = l.words;
        if (w[0].text != "field" || w.size() != 3 || !w[2].quoted)
            return fail("expected: field N \"Field Name\"  or  | text");
        // The number follows from the records already read: with two in out, the next field line
        // must say 3. A skipped, repeated or swapped field therefore stops at its own line.
        int expected = static_cast<int>(out.size()) + 1;
        auto n = parse_number(w[1].text, 1, kFieldNameCount);
        if (!n || *n != expected)
            return fail("expected field " + std::to_string(expected) +
                        " (fields run from 1 to 227 in order)");
        // The name is only a cross-check on the number and is not kept in the record.
        if (w[2].text != long_name(*n))
            return fail("field " + std::to_string(*n) + " is named \"" + long_name(*n) + "\"");
        out.push_back(InformationRecord{*n, {}});
    }
    if (out.size() != kFieldNameCount)
        return Infos::fail(at_line(
            file, 0, "all 227 fields need a record; the source has " + std::to_string(out.size())));
    return Infos::ok(std::move(out));
}

Bytes encode_information(const std::vector<InformationRecord>& records) {
    Bytes b(kIdentity, kIdentity + 10);
    for (const auto& r : records) {
        // A record without lines is stored as this mark alone. A line "AB" adds four bytes: the
        // two scrambled letters, 00h and 0Ah.
        b.push_back(kRecordMark);
        for (const auto& line : r.lines) {
            for (unsigned char c : line) b.push_back(scramble_byte(c));
            b.push_back(kLineEnd);
            b.push_back(kLineSeparator);
        }
    }
    return b;
}

Infos decode_information(const Bytes& b, std::string_view file) {
    auto at = [&](std::size_t off, const std::string& why) {
        return Infos::fail(std::string(file) + ": offset " + std::to_string(off) + ": " + why);
    };
    // The size test comes first so that the comparison cannot read past the end of a short file.
    if (b.size() < 10 || !std::equal(kIdentity, kIdentity + 10, b.begin()))
        return at(0, "the file does not begin with GMSYST.INF");
    std::vector<InformationRecord> out;
    std::size_t p = 10;
    while (p < b.size()) {
        if (b[p] != kRecordMark) return at(p, "a record begins with FEh");
        ++p;
        InformationRecord r{static_cast<int>(out.size()) + 1, {}};
        while (p < b.size() && b[p] != kRecordMark) {
            std::string line;
            while (p < b.size() && b[p] != kLineEnd) {
                // This test must precede the one for F0h and above, which FEh would also meet and
                // then be reported with the wrong reason.
                if (b[p] == kRecordMark) return at(p, "a line is not ended by a 0 byte");
                if (b[p] >= 0xF0)
                    return at(p, "a text byte the program shows as a blank cannot be read back");
                line.push_back(static_cast<char>(unscramble_byte(b[p])));
                ++p;
            }
            // The loop above stops at a 0 or at the end of the data. One test covers a missing 0,
            // a 0 as the very last byte and a wrong byte after it.
            if (p + 1 >= b.size() || b[p + 1] != kLineSeparator)
                return at(p, "a line's 0 byte must be followed by 0Ah");
            p += 2;
            r.lines.push_back(line);
        }
        out.push_back(std::move(r));
    }
    if (out.size() != kFieldNameCount)
        return at(p, "the file holds " + std::to_string(out.size()) + " records, not 227");
    return Infos::ok(std::move(out));
}

std::string write_information(const std::vector<InformationRecord>& records) {
    std::string s;
    for (const auto& r : records) {
        s += "field " + std::to_string(r.index) + " \"" + long_name(r.index) + "\"\n";
        // An empty line is written without a trailing blank; parse_information reads "|" and "| "
        // alike as empty.
        for (const auto& line : r.lines)
            s += line.empty() ? std::string("|\n") : "| " + line + "\n";
    }
    return s;
}

}  // namespace ddf
