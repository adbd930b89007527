// DOS file names on a POSIX file system: the pure rules, without any file access.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvex::platform::dosname {

// Longest current directory DOS keeps (without drive and leading "\"), so that
// "\" + directory + NUL fits the 65 bytes a program keeps for it.
inline constexpr std::size_t kMaxDirectoryChars = 63;

struct ParsedPath {
    int drive = -1;  // 0 = A; -1 when the path names none
    bool absolute = false;
    std::vector<std::string> parts;  // between "\" or "/"; empty parts dropped
};
ParsedPath parse_path(std::string_view path);

std::string upper(std::string_view s);
bool same_name(std::string_view a, std::string_view b);  // ASCII, ignoring case

// True for a name DOS can hold: 1 to 8 characters, optionally "." and 1 to 3
// more, none of them a blank, a wildcard or a character DOS forbids.
bool is_8_3(std::string_view name);
// What DOS makes of a typed name: upper case, name cut to 8 and extension to 3.
std::string to_8_3(std::string_view name);

// The 11-character pattern DOS searches with: "*.GDF" -> "????????GDF".
std::string expand_pattern(std::string_view pattern);
// Whether an 8.3 name matches an expanded pattern; "?" also matches the blank
// padding, so "A?.*" finds "A" and "AB".
bool pattern_matches(std::string_view expanded, std::string_view name);
bool has_wildcards(std::string_view name);

// The entries of a directory listing that a DOS search with an expanded
// pattern may find, in DOS name order (of names that differ only in case the
// exact upper-case one first): names DOS can hold that match, and "." and ".."
// when `dots` allows them and the pattern matches everything. Pairs of the
// entry as listed and its DOS name (upper case).
std::vector<std::pair<std::string, std::string>> search_candidates(std::vector<std::string> listing,
                                                                   std::string_view expanded,
                                                                   bool dots);

// The device a name opens ("LPT1", "lpt1.txt", "PRN:"), upper case, PRN given
// as LPT1; nullopt for the names of files.
std::optional<std::string> device_name(std::string_view name);

// DOS packed time and date of a local time; years outside 1980..2107 clamp.
std::uint16_t pack_time(int hour, int minute, int second);
std::uint16_t pack_date(int year, int month, int day);

}  // namespace korvex::platform::dosname
