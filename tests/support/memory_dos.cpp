/*
 * Keeps a DOS file system in maps: dirs_ holds the files by absolute directory path, current_ the
 * directory of each drive, handles_ the open files and searches_ the finds. Names go through
 * absolute() and where(), which turn them into the upper-case keys of dirs_. create, open, read,
 * write, remove and rename ask faulted() before they touch a file; close gives up its handle
 * first. A handle stores a path and a position, not the bytes, so its file is looked up again on
 * each read or write.
 */
#include "support/memory_dos.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace korvex::test {
namespace {

namespace de = platform::dos_error;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One part of a DOS wildcard pattern against a name part: "?" any one
// character (or none at the end), "*" the rest.
bool part_matches(const std::string& pattern, const std::string& name) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*') return true;
        if (pattern[i] == '?') continue;
        if (i >= name.size() || pattern[i] != name[i]) return false;
    }
    return name.size() <= pattern.size();
}

void split(const std::string& name, std::string& base, std::string& ext) {
    // Without a dot the extension is empty. *.* therefore still matches README, since * accepts an
    // empty part, while a bare * matches only names with an empty extension.
    const auto dot = name.find('.');
    base = name.substr(0, dot);
    ext = dot == std::string::npos ? "" : name.substr(dot + 1);
}

bool matches(const std::string& pattern, const std::string& name) {
    std::string pb, pe, nb, ne;
    split(pattern, pb, pe);
    split(name, nb, ne);
    return part_matches(pb, nb) && part_matches(pe, ne);
}

}  // namespace

InMemoryDos::InMemoryDos() {
    dirs_["C:"];
}

// Gives the one spelling used as a key: upper case, drive letter, no trailing backslash. A path
// without a leading slash starts at the current directory of its drive. With \KVX current on C:,
// ..\A.DAT becomes C:\A.DAT; a .. at the root is dropped.
std::string InMemoryDos::absolute(const std::string& raw) const {
    std::string path = upper(raw);
    std::uint8_t drive = drive_;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        drive = static_cast<std::uint8_t>(path[0] - 'A');
        path = path.substr(2);
    }
    std::vector<std::string> parts;
    if (path.empty() || (path[0] != '\\' && path[0] != '/')) {
        const auto it = current_.find(drive);
        if (it != current_.end()) path = it->second + "\\" + path;
    }
    std::string part;
    // The added backslash ends the last part, so it is handled like the others.
    for (char c : path + "\\") {
        if (c != '\\' && c != '/') {
            part += c;
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    std::string out(1, static_cast<char>('A' + drive));
    out += ':';
    for (const auto& p : parts) out += "\\" + p;
    return out;
}

InMemoryDos::Where InMemoryDos::where(const std::string& name) const {
    const std::string full = absolute(name);
    const auto cut = full.find_last_of('\\');
    if (cut == std::string::npos) return {full, ""};
    return {full.substr(0, cut), full.substr(cut + 1)};
}

InMemoryDos::Files& InMemoryDos::directory(const std::string& path) {
    const std::string full = absolute(path);
    // Each prefix that ends before a backslash is a parent: for C:\KVX\GM_TOOLS this makes C: and
    // C:\KVX, and the return makes the directory itself.
    for (std::size_t at = full.find('\\'); at != std::string::npos; at = full.find('\\', at + 1))
        dirs_[full.substr(0, at)];
    return dirs_[full];
}

bool InMemoryDos::has_directory(const std::string& path) const {
    return dirs_.count(absolute(path)) != 0;
}

void InMemoryDos::remove_directory(const std::string& path) {
    const std::string full = absolute(path);
    for (auto it = dirs_.begin(); it != dirs_.end();) {
        // The backslash in the prefix keeps C:\KVX2 when C:\KVX is removed.
        const bool below = it->first == full || it->first.rfind(full + "\\", 0) == 0;
        it = below ? dirs_.erase(it) : std::next(it);
    }
}

std::string InMemoryDos::current_path() const {
    return absolute(".");
}

int InMemoryDos::faulted(platform::DosOp op, const std::string& name) {
    // An answer from kCritical up goes to the handler with kCritical taken off; without a handler,
    // or on kAbort, the call fails. Otherwise fault is asked again, so a fault that is retried
    // must return something else in time, or the loop does not end.
    for (;;) {
        const int answer = fault ? fault(op, name) : 0;
        if (answer < kCritical) return answer;
        if (!handler_) return de::kFail;
        if (handler_(answer - kCritical, 0) == platform::CriticalAction::kAbort) return de::kFail;
    }
}

int InMemoryDos::select_drive(std::uint8_t drive) {
    drives_selected.push_back(drive);
    if (drive < 26) drive_ = drive;
    return de::kOk;
}

int InMemoryDos::current_directory(std::uint8_t drive, std::string& path) {
    const auto it = current_.find(drive);
    // current_ keeps the leading backslash, the caller gets the path without it: \KVX gives KVX, a
    // root gives an empty string.
    path = it == current_.end() ? "" : it->second.substr(it->second.empty() ? 0 : 1);
    return de::kOk;
}

int InMemoryDos::change_directory(const std::string& path) {
    directories_changed.push_back(path);
    const std::string full = absolute(path);
    if (dirs_.count(full) == 0) return de::kPathNotFound;
    // Changes the directory of the drive named in the path, which need not be the current drive. A
    // root is stored as an empty string.
    current_[static_cast<std::uint8_t>(full[0] - 'A')] = full.substr(2);
    return de::kOk;
}

int InMemoryDos::create(const std::string& name, std::uint8_t, std::uint16_t& handle) {
    if (const int f = faulted(platform::DosOp::kCreate, absolute(name))) return f;
    const Where w = where(name);
    if (dirs_.count(w.dir) == 0) return de::kPathNotFound;
    if (w.leaf.empty() || w.leaf.find_first_of("*?") != std::string::npos) return de::kAccessDenied;
    ++creates;
    dirs_[w.dir][w.leaf].clear();
    // The lowest free number from 5 up, so a closed handle is given out again.
    std::uint16_t h = 5;
    while (handles_.count(h) != 0) ++h;
    handles_[h] = {w.dir, w.leaf, 0};
    ++open_handles;
    handle = h;
    return de::kOk;
}

int InMemoryDos::open(const std::string& name, platform::OpenMode mode, std::uint16_t& handle) {
    last_mode = mode;
    if (const int f = faulted(platform::DosOp::kOpen, absolute(name))) return f;
    const Where w = where(name);
    const auto dir = dirs_.find(w.dir);
    if (dir == dirs_.end()) return de::kPathNotFound;
    if (dir->second.count(w.leaf) == 0) return de::kFileNotFound;
    ++opens;
    std::uint16_t h = 5;
    while (handles_.count(h) != 0) ++h;
    handles_[h] = {w.dir, w.leaf, 0};
    ++open_handles;
    handle = h;
    return de::kOk;
}

int InMemoryDos::read(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t count,
                      std::uint16_t& done) {
    const auto it = handles_.find(handle);
    if (it == handles_.end()) return de::kInvalidHandle;
    if (const int f = faulted(platform::DosOp::kRead, it->second.dir + "\\" + it->second.leaf))
        return f;
    const auto& bytes = dirs_[it->second.dir][it->second.leaf];
    // A seek or a new create of the same file can leave the position past the end; without the
    // clamp the subtraction below would wrap. At the end of the file done is 0 and the answer
    // still kOk.
    const std::size_t pos = std::min(it->second.pos, bytes.size());
    done = static_cast<std::uint16_t>(std::min<std::size_t>(count, bytes.size() - pos));
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), done, buffer);
    it->second.pos = pos + done;
    return de::kOk;
}

int InMemoryDos::write(std::uint16_t handle, const std::uint8_t* buffer, std::uint16_t count,
                       std::uint16_t& done) {
    ++writes;
    const auto it = handles_.find(handle);
    if (it == handles_.end()) return de::kInvalidHandle;
    if (const int f = faulted(platform::DosOp::kWrite, it->second.dir + "\\" + it->second.leaf))
        return f;
    // A full disk stores what fits and answers success, as DOS does.
    done = free_bytes < 0 ? count : static_cast<std::uint16_t>(std::min<long>(count, free_bytes));
    // With 100 bytes free and a count of 300, done is 100 and nothing is left.
    if (free_bytes >= 0) free_bytes -= done;
    auto& bytes = dirs_[it->second.dir][it->second.leaf];
    // After a seek past the end the gap is filled with zeros.
    if (bytes.size() < it->second.pos + done) bytes.resize(it->second.pos + done);
    std::copy_n(buffer, done, bytes.begin() + static_cast<std::ptrdiff_t>(it->second.pos));
    it->second.pos += done;
    return de::kOk;
}

int InMemoryDos::close(std::uint16_t handle) {
    const auto it = handles_.find(handle);
    if (it == handles_.end()) return de::kInvalidHandle;
    // Copied first, since erase destroys the entry. The handle is gone even when the fault answers
    // an error.
    const std::string name = it->second.dir + "\\" + it->second.leaf;
    handles_.erase(it);
    --open_handles;
    return faulted(platform::DosOp::kClose, name);
}

int InMemoryDos::remove(const std::string& name) {
    if (const int f = faulted(platform::DosOp::kRemove, absolute(name))) return f;
    const Where w = where(name);
    const auto dir = dirs_.find(w.dir);
    if (dir == dirs_.end()) return de::kPathNotFound;
    return dir->second.erase(w.leaf) == 1 ? de::kOk : de::kFileNotFound;
}

int InMemoryDos::rename(const std::string& from, const std::string& to) {
    if (!has_rename) return de::kInvalidFunction;
    if (renames_that_work == 0) return de::kAccessDenied;
    if (renames_that_work > 0) --renames_that_work;
    // A rename counts as a removal of its old name.
    if (const int f = faulted(platform::DosOp::kRemove, absolute(from))) return f;
    const Where a = where(from), b = where(to);
    if (a.dir[0] != b.dir[0]) return de::kNotSameDevice;
    const auto da = dirs_.find(a.dir);
    if (da == dirs_.end() || dirs_.count(b.dir) == 0) return de::kPathNotFound;
    if (da->second.count(a.leaf) == 0) return de::kFileNotFound;
    if (dirs_[b.dir].count(b.leaf) != 0) return de::kAccessDenied;
    auto bytes = std::move(da->second[a.leaf]);
    da->second.erase(a.leaf);
    dirs_[b.dir][b.leaf] = std::move(bytes);
    return de::kOk;
}

int InMemoryDos::seek(std::uint16_t handle, std::int32_t offset, platform::SeekOrigin origin,
                      std::uint32_t& position) {
    const auto it = handles_.find(handle);
    if (it == handles_.end()) return de::kInvalidHandle;
    const auto size = static_cast<std::int64_t>(dirs_[it->second.dir][it->second.leaf].size());
    std::int64_t base = 0;
    if (origin == platform::SeekOrigin::kCurrent) base = static_cast<std::int64_t>(it->second.pos);
    if (origin == platform::SeekOrigin::kEnd) base = size;
    const std::int64_t at = base + offset;
    // A position before the start is refused and the old one kept. One past the end is accepted;
    // the file grows only on a write.
    if (at < 0) return de::kInvalidData;
    it->second.pos = static_cast<std::size_t>(at);
    position = static_cast<std::uint32_t>(at);
    return de::kOk;
}

int InMemoryDos::find_first(const std::string& pattern, std::uint8_t attributes,
                            platform::FindData& found) {
    const Where w = where(pattern);
    const auto dir = dirs_.find(w.dir);
    if (dir == dirs_.end()) return de::kPathNotFound;
    // The matches are collected now, so files made or removed later do not change what find_next
    // gives.
    Search search;
    for (const auto& [name, bytes] : dir->second) {
        if (!matches(w.leaf, name)) continue;
        platform::FindData f;
        f.name = name;
        f.size = static_cast<std::uint32_t>(bytes.size());
        search.found.push_back(f);
    }
    if ((attributes & platform::attr::kDirectory) != 0) {
        const std::string prefix = w.dir + "\\";
        for (const auto& [path, files] : dirs_) {
            // Keeps direct children only: with the prefix C:\, C:\KVX is listed but
            // C:\KVX\GM_TOOLS has a further backslash and is passed over.
            if (path.rfind(prefix, 0) != 0 || path.find('\\', prefix.size()) != std::string::npos)
                continue;
            const std::string name = path.substr(prefix.size());
            if (!matches(w.leaf, name)) continue;
            platform::FindData f;
            f.name = name;
            f.attributes = platform::attr::kDirectory;
            search.found.push_back(f);
        }
    }
    if (search.found.empty()) return de::kNoMoreFiles;
    const std::uint32_t id = next_search_++;
    searches_[id] = std::move(search);
    found.search_id = id;
    return find_next(found);
}

int InMemoryDos::find_next(platform::FindData& found) {
    const auto it = searches_.find(found.search_id);
    if (it == searches_.end() || it->second.next >= it->second.found.size())
        return de::kNoMoreFiles;
    // The next line overwrites the whole of found, so the search id is saved here and put back
    // after it.
    const std::uint32_t id = found.search_id;
    found = it->second.found[it->second.next++];
    found.search_id = id;
    return de::kOk;
}

int InMemoryDos::disk_space(std::uint8_t, platform::DiskSpace& space) {
    const long free = free_bytes < 0 ? 32L * 1024 * 1024 : free_bytes;
    // A cluster is 8 sectors of 512 bytes, so 10000 free bytes count as 2 clusters. Without a
    // limit 32 MB are reported, 8192 clusters.
    space = {8, static_cast<std::uint16_t>(std::min<long>(free / 4096, 0xFFFF)), 512, 0xFFFF};
    return de::kOk;
}

}  // namespace korvex::test
