// Searches, free disk space, date and time of the POSIX DOS services.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/posix/dos_names.h"
#include "platform/posix/errno_map.h"
#include "platform/posix/posix_dos_impl.h"

namespace korvex::platform {

using namespace posix_detail;

// Gathers every match up front and stores the list under a search id; find_next only steps through
// that list, so files created or deleted in between do not change a running search.
int PosixDos::find_first(const std::string& pattern, std::uint8_t attributes, FindData& found) {
    auto t = impl_->resolve(pattern);
    if (t.error) return t.error;
    if (t.leaf.empty()) return dos_error::kNoMoreFiles;
    const std::string expanded = dosname::expand_pattern(t.leaf);
    Impl::Search search;
    std::vector<std::string> names;
    // Only a refused listing is told apart. If opendir fails for another reason, names stays empty
    // and the search ends as kNoMoreFiles.
    if (const int err = impl_->list_error(t.dir_path); err == EACCES || err == EPERM)
        return dos_error::kAccessDenied;
    if (DIR* d = ::opendir(t.dir_path.c_str())) {
        while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::vector<std::string> seen;
    bool want_dirs = (attributes & attr::kDirectory) != 0;
    // A drive's root has no "." and ".." entries on DOS.
    for (const auto& [real, name] :
         dosname::search_candidates(std::move(names), expanded, !t.dir.empty() && want_dirs)) {
        // Two Linux names can come out as the same DOS name, and the first usable one wins. A name
        // joins seen only after the stat and type checks, so a skipped entry does not hide a later
        // one.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        struct stat sb {};
        if (::stat((t.dir_path + "/" + real).c_str(), &sb) != 0) continue;
        if (S_ISDIR(sb.st_mode) ? !want_dirs : !S_ISREG(sb.st_mode)) continue;
        seen.push_back(name);
        search.entries.push_back(impl_->entry_data(t.dir_path, real, name, sb));
    }
    if (search.entries.empty()) return dos_error::kNoMoreFiles;
    // Ids count up and the map is sorted, so begin() is the oldest search. Dropping it bounds the
    // searches that callers abandon; a later find_next on it gets kNoMoreFiles.
    if (impl_->searches.size() >= kMaxSearches) impl_->searches.erase(impl_->searches.begin());
    std::uint32_t id = impl_->next_search++;
    // Each entry carries the id because find_next overwrites the caller's whole record and the
    // following call reads the id from there.
    for (auto& e : search.entries) e.search_id = id;
    found = search.entries[0];
    search.next = 1;
    impl_->searches.emplace(id, std::move(search));
    return dos_error::kOk;
}

int PosixDos::find_next(FindData& found) {
    auto it = impl_->searches.find(found.search_id);
    if (it == impl_->searches.end()) return dos_error::kNoMoreFiles;
    Impl::Search& s = it->second;
    if (s.next >= s.entries.size()) {
        impl_->searches.erase(it);
        return dos_error::kNoMoreFiles;
    }
    found = s.entries[s.next++];
    return dos_error::kOk;
}

int PosixDos::disk_space(std::uint8_t drive, DiskSpace& space) {
    int d = drive == 0 ? impl_->current : drive - 1;
    if (d >= kDriveCount || impl_->drives[d].root.empty()) return dos_error::kInvalidDrive;
    struct statvfs vfs {};
    // Measures the drive's current directory rather than its root, so a filesystem mounted below
    // the root reports its own space.
    std::string dir = join(impl_->drives[d].root, impl_->drives[d].cwd);
    if (::statvfs(dir.c_str(), &vfs) != 0) return dos_error::kInvalidDrive;
    constexpr std::uint64_t kSector = 512;
    std::uint64_t total = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    std::uint64_t free = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    // The smallest cluster of up to 64 sectors that lets 16 bits count the disk.
    std::uint64_t per_cluster = 1;
    while (per_cluster < 64 && total / (kSector * per_cluster) > 0xFFFF) per_cluster *= 2;
    // With 1 GiB there are 2097152 sectors: 32 per cluster still gives 65536 clusters, one too
    // many, so 64 are used, giving 32768 clusters. From 2 GiB up the counts are capped at 65535.
    std::uint64_t cluster = kSector * per_cluster;
    space.bytes_per_sector = static_cast<std::uint16_t>(kSector);
    space.sectors_per_cluster = static_cast<std::uint16_t>(per_cluster);
    space.total_clusters =
        static_cast<std::uint16_t>(std::min<std::uint64_t>(total / cluster, 0xFFFF));
    space.free_clusters =
        static_cast<std::uint16_t>(std::min<std::uint64_t>(free / cluster, 0xFFFF));
    return dos_error::kOk;
}

DosDate PosixDos::date() {
    DosDate d;
    DosTime t;
    impl_->now(d, t);
    return d;
}

DosTime PosixDos::time() {
    DosDate d;
    DosTime t;
    impl_->now(d, t);
    return t;
}

void PosixDos::set_critical_error_handler(CriticalErrorHandler handler) {
    impl_->handler = std::move(handler);
}

}  // namespace korvex::platform
