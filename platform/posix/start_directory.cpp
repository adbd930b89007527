/*
 * Picks the directory the program starts in and, when that is the user's own, fills it with the
 * installed data. choose_start_directory records its decision in a StartDirectory, and
 * fill_start_directory then acts on that record, so they are called in that order. Both rely on
 * holds_tools to tell whether a directory is already usable.
 */
#include "platform/posix/start_directory.h"

#include <filesystem>
#include <system_error>

#include "platform/posix/posix_dos_impl.h"

namespace fs = std::filesystem;

namespace korvex::platform {
namespace {

constexpr const char* kTools = "GM_TOOLS";
constexpr const char* kInfoFile = "KVXINFO.TXT";

// XDG: a relative or empty value is to be ignored.
std::string user_data_home(const EnvLookup& env) {
    const char* xdg = env("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    // HOME has to be absolute as well; otherwise the empty result makes choose_start_directory
    // stay in the current directory.
    const char* home = env("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share";
    return {};
}

std::string copy_tools(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // The installed directory may be spelled in another case, such as gm_tools; the copy is named
    // GM_TOOLS regardless.
    const fs::path source = fs::path(from) / posix_detail::find_entry(from.string(), kTools, true);
    // Built beside the final name and renamed into place, so a start that is
    // stopped half-way leaves no half-filled GM_TOOLS behind.
    const fs::path staging = to / ".GM_TOOLS.filling";
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    if (ec) return staging.string() + ": " + ec.message();
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        if (!entry.is_regular_file(ec)) continue;  // follows links: their contents are copied
        const fs::path target = staging / entry.path().filename();
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
        if (ec) return entry.path().string() + ": " + ec.message();
        // copy_file carries the source's mode over, so a read-only installed file would otherwise
        // give a copy the program could not rewrite.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, ec);
    }
    // A source that cannot be opened yields an end iterator: the loop body does not run and the
    // error is caught here, before an empty staging directory is renamed into place.
    if (ec) return source.string() + ": " + ec.message();
    fs::rename(staging, to / kTools, ec);
    if (ec) return (to / kTools).string() + ": " + ec.message();
    const fs::path info = fs::path(from) / kInfoFile;
    if (fs::is_regular_file(info, ec) && !fs::exists(to / kInfoFile, ec)) {
        fs::copy_file(info, to / kInfoFile, ec);
        if (!ec)
            fs::permissions(to / kInfoFile, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, ec);
    }
    return {};
}

}  // namespace

bool holds_tools(const std::string& dir) {
    return !posix_detail::find_entry(dir, kTools, true).empty();
}

StartDirectory choose_start_directory(const std::string& cwd, const EnvLookup& env,
                                      const std::vector<std::string>& installed) {
    StartDirectory start;
    start.path = cwd;
    if (holds_tools(cwd)) return start;
    const std::string home = user_data_home(env);
    if (home.empty()) return start;  // nowhere of the user's own: DOS's rule stands
    const std::string own = home + "/korvex";
    std::string from;
    for (const auto& dir : installed)
        if (from.empty() && !dir.empty() && holds_tools(dir)) from = dir;
    if (!holds_tools(own) && from.empty()) {
        // Nothing to fill it with: start here, where the program says what it misses.
        start.missing_data = own;
        return start;
    }
    start.path = own;
    start.per_user = true;
    // When the directory is already filled, fill_from stays empty and fill_start_directory copies
    // nothing.
    if (!holds_tools(own)) start.fill_from = from;
    return start;
}

std::string fill_start_directory(const StartDirectory& start) {
    if (!start.per_user) return {};
    std::error_code ec;
    fs::create_directories(start.path, ec);
    if (ec) return start.path + ": " + ec.message();
    // Looks again just before copying, because the rename in copy_tools cannot replace a GM_TOOLS
    // that has files in it.
    if (start.fill_from.empty() || holds_tools(start.path)) return {};
    return copy_tools(start.fill_from, start.path);
}

}  // namespace korvex::platform
