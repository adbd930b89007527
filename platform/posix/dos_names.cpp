/*
 * Turns DOS paths, names and search patterns into normalised forms and back into yes/no answers,
 * and packs timestamps. A search expands its pattern once into eleven columns; search_candidates
 * then lays each listed name out in the same columns and compares position by position. The
 * functions keep no state between calls. Validity is a separate step from shaping: the functions
 * that cut or pad do not reject bad characters, so callers combine them with is_8_3.
 */
#include "platform/posix/dos_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace korvex::platform::dosname {
namespace {

// The cast matters because toupper is undefined for negative values other than EOF, and plain char
// may be signed.
char up(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The dot is not in this list, so callers that must exclude it test for it themselves. Bytes from
// 0x80 up are accepted.
bool forbidden(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return true;
    return std::string_view(" \"*+,/:;<=>?[\\]|").find(c) != std::string_view::npos;
}

// Splits "NAME.EXT" at its first dot.
void split(std::string_view name, std::string_view& base, std::string_view& ext) {
    // Without a dot, npos makes substr take the whole name. "A.B.C" gives "A" and "B.C", so a
    // second dot always ends up in the extension, where is_8_3 rejects it.
    auto dot = name.find('.');
    base = name.substr(0, dot);
    ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

std::string pad(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, n));
    out.resize(n, ' ');
    return out;
}

}  // namespace

ParsedPath parse_path(std::string_view path) {
    ParsedPath p;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        // "C:FOO" gives drive 2 and stays relative, since only a separator right after the colon
        // makes the path absolute.
        p.drive = up(path[0]) - 'A';
        path.remove_prefix(2);
    }
    p.absolute = !path.empty() && (path.front() == '\\' || path.front() == '/');
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            // Skipping empty parts makes leading, doubled and trailing separators harmless:
            // "\A\\B\" gives "A" and "B". The clear afterwards is needed because a moved-from
            // string has unspecified contents.
            if (!part.empty()) p.parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) p.parts.push_back(std::move(part));
    return p;
}

std::string upper(std::string_view s) {
    std::string out;
    for (char c : s) out += up(c);
    return out;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (up(a[i]) != up(b[i])) return false;
    return true;
}

bool is_8_3(std::string_view name) {
    std::string_view base, ext;
    split(name, base, ext);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    // Refuses a trailing dot such as "NAME.", which would otherwise pass as a name without
    // extension.
    if (name.find('.') != std::string_view::npos && ext.empty()) return false;
    for (char c : base)
        if (forbidden(c) || c == '.') return false;
    for (char c : ext)
        if (forbidden(c) || c == '.') return false;
    return true;
}

// Cuts only and never checks: "longfilename.text" becomes "LONGFILE.TEX", but "a b" becomes "A B",
// which is_8_3 still refuses.
std::string to_8_3(std::string_view name) {
    std::string_view base, ext;
    split(name, base, ext);
    std::string out = upper(base.substr(0, 8));
    if (!ext.empty()) out += "." + upper(ext.substr(0, 3));
    return out;
}

std::string expand_pattern(std::string_view pattern) {
    std::string_view base, ext;
    split(pattern, base, ext);
    auto field = [](std::string_view s, std::size_t n) {
        std::string out;
        for (char c : s) {
            if (out.size() == n) break;
            if (c == '*') {
                out.resize(n, '?');
                break;
            }
            out += up(c);
        }
        out.resize(n, ' ');
        return out;
    };
    return field(base, 8) + field(ext, 3);
}

bool pattern_matches(std::string_view expanded, std::string_view name) {
    std::string_view base, ext;
    split(name, base, ext);
    std::string fcb = upper(pad(base, 8) + pad(ext, 3));
    // A pattern that did not come from expand_pattern matches nothing unless it is also eleven
    // characters long, which keeps the loop in bounds.
    if (expanded.size() != 11) return false;
    for (std::size_t i = 0; i < 11; ++i)
        if (expanded[i] != '?' && expanded[i] != fcb[i]) return false;
    return true;
}

bool has_wildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

std::optional<std::string> device_name(std::string_view name) {
    static constexpr std::array<std::string_view, 8> kDevices = {"PRN",  "LPT1", "LPT2", "LPT3",
                                                                 "COM1", "COM2", "NUL",  "AUX"};
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    std::string_view base, ext;
    split(name, base, ext);
    for (auto d : kDevices) {
        if (!same_name(base, d)) continue;
        if (d == "PRN") return "LPT1";
        if (d == "AUX") return "COM1";
        return std::string(d);
    }
    return std::nullopt;
}

std::uint16_t pack_time(int hour, int minute, int second) {
    // Seconds are stored in units of two: 13:45:30 packs as 13<<11 | 45<<5 | 15 = 0x6DAF, and
    // 13:45:31 gives the same value.
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

std::uint16_t pack_date(int year, int month, int day) {
    if (year < 1980) return static_cast<std::uint16_t>((1 << 5) | 1);
    if (year > 2107) return static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
    // The year offset has seven bits, hence the clamps above. 15 March 2024 packs as 44<<9 | 3<<5
    // | 15 = 0x586F.
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

std::vector<std::pair<std::string, std::string>> search_candidates(std::vector<std::string> listing,
                                                                   std::string_view expanded,
                                                                   bool dots) {
    std::sort(listing.begin(), listing.end(), [](const std::string& a, const std::string& b) {
        auto ua = upper(a), ub = upper(b);
        // The tie-break on the raw bytes makes the order total, so the result does not depend on
        // the order of the listing.
        return ua != ub ? ua < ub : a < b;
    });
    const bool match_all = expanded == std::string(11, '?');
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& real : listing) {
        const bool is_dots = real == "." || real == "..";
        if (is_dots) {
            if (dots && match_all) found.emplace_back(real, real);
            continue;
        }
        if (!is_8_3(real)) continue;  // DOS cannot name it
        std::string name = upper(real);
        // Entries that differ only in case are all kept, each with the same DOS name, so the first
        // element of the pair is what tells them apart.
        if (pattern_matches(expanded, name)) found.emplace_back(real, std::move(name));
    }
    return found;
}

}  // namespace korvex::platform::dosname
