/*
 * Splits source text into numbered lines of words and supplies the number, hex and error helpers
 * used with them. Lines without words are dropped, so a caller may read words[0] of each returned
 * line without checking. The first bad line ends the split with an error built by at_line. The
 * number parsers return nothing on bad input and leave the wording of the error to the caller.
 */
#include "source_text.h"

#include <charconv>

namespace ddf {

std::string at_line(std::string_view file, int line, std::string_view reason) {
    std::string s(file);
    if (line > 0) s += ":" + std::to_string(line);
    s += ": ";
    s += reason;
    return s;
}

Outcome<std::vector<SourceLine>> split_source(std::string_view text, std::string_view file) {
    std::vector<SourceLine> lines;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines are counted too, so numbers agree with an editor.
        ++number;
        // Files with CR LF line ends read the same as those with LF alone.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!is_printable_ascii(line))
            return Outcome<std::vector<SourceLine>>::fail(
                at_line(file, number, "only printable ASCII characters are allowed"));
        SourceLine sl;
        sl.number = number;
        sl.raw = std::string(line);
        // An information text line keeps '#' and everything else verbatim.
        std::size_t first = line.find_first_not_of(' ');
        if (first != std::string_view::npos && line[first] == '|') {
            sl.words.push_back(Word{"|", false});
            lines.push_back(std::move(sl));
            continue;
        }
        std::size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            // A # inside quotes never gets here, because the quote branch steps over the whole
            // quoted text.
            if (c == '#') break;
            if (c == '"') {
                std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos)
                    return Outcome<std::vector<SourceLine>>::fail(
                        at_line(file, number, "a quoted name is not closed"));
                // The quotes are dropped and there is no escape for one inside. "" gives an empty
                // word that still counts as a word.
                sl.words.push_back(Word{std::string(line.substr(i + 1, close - i - 1)), true});
                i = close + 1;
                continue;
            }
            std::size_t j = i;
            // A quote or # also ends a plain word, so ab"c d" yields the two words ab and c d.
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '#' &&
                   line[j] != '"')
                ++j;
            sl.words.push_back(Word{std::string(line.substr(i, j - i)), false});
            i = j;
        }
        if (!sl.words.empty()) lines.push_back(std::move(sl));
    }
    return Outcome<std::vector<SourceLine>>::ok(std::move(lines));
}

std::optional<int> parse_number(std::string_view s, int lo, int hi) {
    // Six characters at most keep the value well inside an int.
    if (s.empty() || s.size() > 6) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Requiring p at the end refuses input such as 12x, where the conversion stops early.
    if (ec != std::errc{} || p != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<int> parse_hex_byte(std::string_view s) {
    if (s.size() != 2) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + 2, v, 16);
    if (ec != std::errc{} || p != s.data() + 2) return std::nullopt;
    return v;
}

std::string hex_byte(std::uint8_t b) {
    static const char digits[] = "0123456789ABCDEF";
    // 3Ah splits into 3 and 10, which index the digits 3 and A.
    return std::string{digits[b >> 4], digits[b & 15]};
}

bool is_printable_ascii(std::string_view s) {
    // Taking the bytes as unsigned makes those above 7Fh compare as large, not negative, where
    // char is signed.
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\t' && c != '\r') || c > 0x7E) return false;
    return true;
}

}  // namespace ddf
