// DOS name matching over directory listings: the input is a pattern, then the
// names of a directory, each ended by a newline. What a search may find are
// names DOS can hold that match the pattern, in DOS order; what a typed name
// becomes is a DOS name again.
#include "platform/posix/dos_names.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace dn = korvex::platform::dosname;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        parts.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    const std::string pattern = parts.front();
    const std::vector<std::string> listing(parts.begin() + 1, parts.end());
    const std::string expanded = dn::expand_pattern(pattern);
    if (expanded.size() != 11) __builtin_trap();
    for (bool dots : {false, true}) {
        const auto found = dn::search_candidates(listing, expanded, dots);
        for (std::size_t i = 0; i < found.size(); ++i) {
            const auto& [real, name] = found[i];
            if (real == "." || real == "..") continue;
            if (!dn::is_8_3(name) || name != dn::upper(real) || !dn::same_name(real, name) ||
                !dn::pattern_matches(expanded, name))
                __builtin_trap();
            if (i > 0 && found[i - 1].second != "." && found[i - 1].second != ".." &&
                found[i - 1].second > name)
                __builtin_trap();
        }
    }
    (void)dn::parse_path(pattern);
    (void)dn::device_name(pattern);
    const std::string typed = dn::to_8_3(pattern);
    if (dn::is_8_3(typed) && dn::to_8_3(typed) != typed) __builtin_trap();
    return 0;
}
