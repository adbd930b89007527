/*
 * Converts VIN reference data between an editable text form and a packed byte form. Parsing and
 * decoding each build a list of records and end in the same check, so a list handed back by either
 * has passed the same rules; encoding and writing check nothing and rely on that. List order
 * matters, because a choice list is simply a run of neighbouring records with the same year and
 * engine. Nothing is kept between calls.
 */
#include "vin_reference.h"

#include <set>

#include "vehicle/vin_tables.h"

namespace ddf {
namespace {
// Entry 31 is the dashes the program shows for a damaged number.
bool displacement_entry_known(int n) {
    return (n >= 1 && n <= korvex::kDisplacementCount) ||
           (n > korvex::kDisplacementCount + 1 && n <= korvex::kDisplacementLast);
}

using Refs = Outcome<std::vector<ReferenceRecord>>;
constexpr char kIdentity[] = "GMVINREF";

bool code_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string two_digits(int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

// B to P give 1 and R to T give 2. I, O and Q give 0 like everything outside B to T, which is how
// check_reference finds characters that name no year.
int reference_file_of_year(char year) {
    if (year < 'B' || year > 'T' || year == 'I' || year == 'O' || year == 'Q') return 0;
    return year >= 'R' ? 2 : 1;
}

char year_code(char c) {
    if (c >= 'B' && c <= 'H') return static_cast<char>(c - 0x41 + '0');
    if (c == 'J' || c == 'K') return static_cast<char>(c - 0x42 + '0');
    if (c >= 'L' && c <= 'N') return static_cast<char>(c - 0x0B);
    // P gives D but R gives F: the gap at Q is not closed, so no valid year gives E.
    return static_cast<char>(c - 0x0C);
}

// Returns the first fault as a message, or an empty string when the list is good. Each record is
// tested on its own, then against the records before it; the size of the whole list comes last.
std::string check_reference(const std::vector<ReferenceRecord>& records, std::string_view file,
                            int which) {
    std::set<std::pair<char, char>> seen;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        auto fail = [&](const std::string& why) { return at_line(file, r.line, why); };
        if (reference_file_of_year(r.year) == 0)
            return fail(std::string("'") + r.year + "' is not a model-year character");
        if (reference_file_of_year(r.year) != which)
            return fail(std::string("model year '") + r.year + "' belongs in GMVN" +
                        std::to_string(reference_file_of_year(r.year)) + ".REF");
        if (!code_char(r.engine)) return fail("the engine code is one letter or digit");
        if (r.system.size() != 4 || !code_char(r.system[0]) || !code_char(r.system[1]) ||
            !code_char(r.system[2]) || !code_char(r.system[3]))
            return fail("the system code is 4 letters or digits");
        if (!displacement_entry_known(r.displacement))
            return fail("the displacement entry is 01 to 30 or 32 to 34");
        // A single record leaves maker at 0, so only choices are tested. The digit 0 is refused
        // here although code_char would let it through.
        if (r.choice && !((r.maker >= '1' && r.maker <= '9') || (r.maker >= 'A' && r.maker <= 'Z')))
            return fail("the maker code is 1 to 9 or a letter");
        // The same year and engine as the record just before means one more entry of a choice
        // list. Only the first record of a run goes into seen, so a pair that turns up again after
        // a different one counts as a repeat.
        bool continues =
            i > 0 && records[i - 1].year == r.year && records[i - 1].engine == r.engine;
        if (continues) {
            if (!r.choice || !records[i - 1].choice)
                return fail(std::string("year '") + r.year + "' engine '" + r.engine +
                            "' is listed twice");
            // Counts back to the start of the run, this record included: a fifth entry gives run 5
            // and fails.
            std::size_t run = 1;
            for (std::size_t k = i;
                 k > 0 && records[k - 1].year == r.year && records[k - 1].engine == r.engine; --k)
                ++run;
            if (run > kMaxChoices) return fail("a choice list holds at most 4 engines");
        } else if (!seen.insert({r.year, r.engine}).second) {
            return fail(std::string("year '") + r.year + "' engine '" + r.engine +
                        "' is listed twice");
        }
    }
    // Comes after the loop because encoding relies on a displacement of two digits. With 9 fixed
    // bytes and 10 for a single record, 511 singles make 5119 bytes and fit; one more does not.
    if (encode_reference(records).size() > kMaxReferenceBytes)
        return at_line(file, 0, "the reference file is over 5120 bytes");
    return {};
}

Refs parse_reference(std::string_view text, std::string_view file, int which) {
    auto split = split_source(text, file);
    if (!split) return Refs::fail(split.error);
    std::vector<ReferenceRecord> out;
    for (const auto& l : *split.value) {
        const auto& w = l.words;
        ReferenceRecord r;
        r.line = l.number;
        auto fail = [&](const std::string& why) {
            return Refs::fail(at_line(file, l.number, why));
        };
        std::size_t n = 0;
        if (w[0].text == "single")
            n = 5;
        else if (w[0].text == "choice")
            n = 6, r.choice = true;
        else
            return fail(
                "expected: single YEAR ENGINE SYSTEM DISP  or  choice YEAR ENGINE MAKER SYSTEM "
                "DISP");
        std::size_t reserved_count = r.choice ? 3 : 1;
        if (w.size() != n && !(w.size() == n + 1 + reserved_count && w[n].text == "reserved"))
            return fail(std::string("wrong number of words for ") + w[0].text);
        // Words 1 to n - 3 are the year, the engine and, in a choice, the maker. The length of the
        // system code is left to check_reference.
        for (std::size_t k = 1; k < n - 2; ++k)
            if (w[k].text.size() != 1) return fail("year, engine and maker are one character each");
        r.year = w[1].text[0];
        r.engine = w[2].text[0];
        if (r.choice) r.maker = w[3].text[0];
        r.system = w[n - 2].text;
        // Entry 5 must be written 05. 31 lies inside the parsed range and is refused by the test
        // that follows.
        auto d = w[n - 1].text.size() == 2
                     ? parse_number(w[n - 1].text, 1, korvex::kDisplacementLast)
                     : std::nullopt;
        if (!d || !displacement_entry_known(*d))
            return fail("the displacement entry is two digits 01 to 30 or 32 to 34");
        r.displacement = *d;
        if (w.size() > n) {
            for (std::size_t k = 0; k < reserved_count; ++k) {
                auto v = parse_hex_byte(w[n + 1 + k].text);
                if (!v) return fail("reserved takes hex bytes");
                r.reserved[k] = static_cast<std::uint8_t>(*v);
            }
        }
        out.push_back(std::move(r));
    }
    if (auto e = check_reference(out, file, which); !e.empty()) return Refs::fail(e);
    return Refs::ok(std::move(out));
}

// A single record takes 10 bytes: @, year, engine, four system characters, one reserved byte and
// two displacement digits. A choice puts m, the maker and two more reserved bytes before the
// system code, which makes 14. decode_reference steps by these sizes, so the two must change
// together.
Bytes encode_reference(const std::vector<ReferenceRecord>& records) {
    Bytes b(kIdentity, kIdentity + 8);
    for (const auto& r : records) {
        b.push_back('@');
        b.push_back(static_cast<std::uint8_t>(r.year));
        b.push_back(static_cast<std::uint8_t>(r.engine));
        if (r.choice) {
            b.push_back('m');
            b.push_back(static_cast<std::uint8_t>(r.maker));
            b.push_back(r.reserved[0]);
            b.push_back(r.reserved[1]);
        }
        for (char c : r.system) b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(r.choice ? r.reserved[2] : r.reserved[0]);
        for (char c : two_digits(r.displacement)) b.push_back(static_cast<std::uint8_t>(c));
    }
    b.push_back('*');
    return b;
}

Refs decode_reference(const Bytes& b, std::string_view file, int which) {
    auto at = [&](std::size_t off, const std::string& why) {
        return Refs::fail(std::string(file) + ": offset " + std::to_string(off) + ": " + why);
    };
    // Nine bytes is the smallest file, the identity and the end mark; it decodes to an empty list.
    if (b.size() < 9 || !std::equal(kIdentity, kIdentity + 8, b.begin()))
        return at(0, "the file does not begin with GMVINREF");
    std::vector<ReferenceRecord> out;
    std::size_t p = 8;
    while (true) {
        if (p >= b.size()) return at(p, "the record list has no end mark *");
        if (b[p] == '*') break;
        if (b[p] != '@') return at(p, "a record begins with @");
        ReferenceRecord r;
        // A lower-case m cannot be the start of a system code, since those hold only capitals and
        // digits.
        r.choice = p + 3 < b.size() && b[p + 3] == 'm';
        std::size_t size = r.choice ? 14 : 10;
        // One test covers every index used below, the highest being p + 9 or p + 13.
        if (p + size > b.size()) return at(p, "record cut short");
        r.year = static_cast<char>(b[p + 1]);
        r.engine = static_cast<char>(b[p + 2]);
        std::size_t s = p + 3;
        if (r.choice) {
            r.maker = static_cast<char>(b[p + 4]);
            r.reserved[0] = b[p + 5];
            r.reserved[1] = b[p + 6];
            s = p + 7;
        }
        r.system.assign(b.begin() + static_cast<std::ptrdiff_t>(s),
                        b.begin() + static_cast<std::ptrdiff_t>(s + 4));
        (r.choice ? r.reserved[2] : r.reserved[0]) = b[s + 4];
        char d1 = static_cast<char>(b[s + 5]), d2 = static_cast<char>(b[s + 6]);
        if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9')
            return at(s + 5, "the displacement entry is two digits");
        // 00 and 31 get this far as digits and are refused by check_reference.
        r.displacement = (d1 - '0') * 10 + (d2 - '0');
        out.push_back(std::move(r));
        p += size;
    }
    if (p + 1 != b.size()) return at(p + 1, "bytes follow the end mark *");
    if (auto e = check_reference(out, file, which); !e.empty()) return Refs::fail(e);
    return Refs::ok(std::move(out));
}

std::string write_reference(const std::vector<ReferenceRecord>& records) {
    std::string s;
    for (const auto& r : records) {
        std::string t = r.choice ? "choice " : "single ";
        t += r.year;
        t += ' ';
        t += r.engine;
        t += ' ';
        if (r.choice) {
            t += r.maker;
            t += ' ';
        }
        t += r.system + " " + two_digits(r.displacement);
        std::size_t n = r.choice ? 3 : 1;
        // Reserved bytes are written only when one of them is not a blank. Blanks are what a new
        // record starts with, so parse_reference restores the same bytes either way.
        bool plain = true;
        for (std::size_t k = 0; k < n; ++k) plain = plain && r.reserved[k] == ' ';
        if (!plain) {
            t += " reserved";
            for (std::size_t k = 0; k < n; ++k) t += " " + hex_byte(r.reserved[k]);
        }
        s += t + "\n";
    }
    return s;
}

}  // namespace ddf
