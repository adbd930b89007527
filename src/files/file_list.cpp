/*
 * Fills the shared file list from a DOS search and draws it in eight columns. The names are
 * gathered in a vector, sorted by a rank table instead of character codes, then copied into
 * nine-byte slots of the program state, from which the display reads them back. The caller must
 * already be in the data directory, because the search pattern has no path.
 */
#include "files/file_list.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "files/data_file.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/screen.h"

namespace korvex {
namespace {

constexpr std::string_view kKeyOrder =
    "1234567890"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "&#@!%`'()-_/";

// Rank of one position; the end of a name (0) sorts first.
int key_rank(char c) {
    if (c == '\0') return 0;
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto at = kKeyOrder.find(up);
    if (at != std::string_view::npos) return static_cast<int>(at) + 1;
    // Characters missing from the table rank after its 48 entries: '$', code 36, gets 49 + 36 =
    // 85, while '/' has 48.
    return static_cast<int>(kKeyOrder.size()) + 1 + static_cast<unsigned char>(c);
}

// The shorter name is padded with zeros, so RUN comes before RUN1. Names that differ only in case
// are equal here and keep their search order through the stable sort.
bool key_less(const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < 8; ++i) {
        const int ra = key_rank(i < a.size() ? a[i] : '\0');
        const int rb = key_rank(i < b.size() ? b[i] : '\0');
        if (ra != rb) return ra < rb;
    }
    return false;
}

void show_names(Context& cx) {
    auto& st = cx.st;
    for (int i = 0; i < st.file_list_count; ++i) {
        char name[9] = {};
        std::copy_n(&st.file_list[static_cast<std::size_t>(i) * 9], 8, name);
        // Index 9 lands on row 2, column 10; index 151, the last possible, on row 19, column 70.
        put_string_at(cx, 1 + i / 8, (i % 8) * 10, name);
    }
}

}  // namespace

std::vector<std::string> sort_file_names(std::vector<std::string> names) {
    std::stable_sort(names.begin(), names.end(), key_less);
    return names;
}

void clear_screen_rows(Context& cx, int first, int last) {
    CursorKeeper keep(cx);
    for (int r = first; r <= last; ++r) {
        cx.st.cursor_row = static_cast<u8>(r);
        cx.st.cursor_col = 0;
        clear_line(cx);
    }
}

u8 list_data_files(Context& cx) {
    namespace de = platform::dos_error;
    auto& st = cx.st;
    // Cleared first, so a cancelled or failed search leaves an empty list.
    st.file_list_count = 0;
    set_current_filename(cx, "*");
    add_data_extension(cx);
    platform::FindData found;
    st.status = kStatusOk;
    int result = cx.pf.dos.find_first(st.current_filename.data(), platform::attr::kNormal, found);
    if (st.status == kStatusCancelled) return st.status;
    if (result == de::kNoMoreFiles || result == de::kFileNotFound) {
        put_string_at(cx, 0, 0, "No Data Files Available In This Directory");
        return kStatusOk;
    }
    std::vector<std::string> names;
    // At the cap the loop ends with result still kOk, which the check below accepts.
    while (result == de::kOk && names.size() < kMaxListedFiles) {
        names.push_back(found.name.substr(0, std::min<std::size_t>(found.name.find('.'), 8)));
        result = cx.pf.dos.find_next(found);
        if (st.status == kStatusCancelled) return st.status;
    }
    if (result != de::kOk && result != de::kNoMoreFiles) {
        st.status = de::kPathNotFound;
        report_error(cx);
        return st.status;
    }
    names = sort_file_names(std::move(names));
    st.file_list.fill(0);
    for (std::size_t i = 0; i < names.size(); ++i)
        std::copy(names[i].begin(), names[i].end(), &st.file_list[i * 9]);
    st.file_list_count = static_cast<u8>(names.size());
    write_inverse_at(cx, 0, 0, "Available Data Files:");
    show_names(cx);
    st.status = kStatusOk;
    return kStatusOk;
}

}  // namespace korvex
