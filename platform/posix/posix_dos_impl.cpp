/*
 * Holds the machinery behind the DOS calls: the drive table, name resolution, the retry loop,
 * device sinks and the handle table. A DOS path goes through resolve, which walks real directories
 * without regard to case and yields a Target; open_file or open_device then turns that into a
 * Handle, stored by new_handle. Operations on files and devices run through attempt, which decides
 * between an ordinary error and the critical-error handler. The constructor must settle start_dir
 * and the drive roots first, because placing the start directory and naming default device files
 * both read them.
 */
#include "platform/posix/posix_dos_impl.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/posix/dos_names.h"
#include "platform/posix/errno_map.h"

namespace korvex::platform {

namespace posix_detail {
// Adds a slash only where one is missing: "/" with "home" and "x" gives "/home/x". An empty root
// without parts gives "/".
std::string join(const std::string& root, const std::vector<std::string>& parts) {
    std::string path = root;
    for (const auto& p : parts) {
        if (path.empty() || path.back() != '/') path += '/';
        path += p;
    }
    return path.empty() ? "/" : path;
}

// Empty parts are dropped, so "/" yields no parts at all and counts as a prefix of any path in
// place_start_directory.
std::vector<std::string> split_linux(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// Resolves links so that roots and the start directory can be compared part by part. A path that
// cannot be resolved is kept as given.
std::string real_dir(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) return buf;
    return path;
}

bool is_dir(const std::string& path) {
    struct stat sb {};
    // stat follows symbolic links, so a link to a directory counts as one.
    return ::stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

// An empty result means either that nothing matched or that the directory could not be opened;
// resolve uses list_error to tell these apart for the last component.
std::string find_entry(const std::string& dir, const std::string& name, bool want_dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return {};
    std::vector<std::string> candidates;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (dosname::same_name(entry, name)) candidates.push_back(entry);
    }
    ::closedir(d);
    std::sort(candidates.begin(), candidates.end());
    auto exact = std::find(candidates.begin(), candidates.end(), name);
    // Puts the exact spelling first and keeps the rest sorted. With "README", "Readme" and
    // "readme" on disk, asking for "readme" picks that one, while "ReadMe" picks "README". Sorting
    // makes the choice independent of readdir order.
    if (exact != candidates.end()) std::rotate(candidates.begin(), exact, exact + 1);
    for (const auto& c : candidates)
        if (!want_dir || is_dir(dir + "/" + c)) return c;
    return {};
}

}  // namespace posix_detail

using namespace posix_detail;

PosixDos::Impl::Impl(PosixDosOptions o, std::string& failure)
    : opt(std::move(o)), last_failure(failure) {
    start_dir = opt.start_dir;
    if (start_dir.empty()) {
        char buf[PATH_MAX];
        start_dir = ::getcwd(buf, sizeof buf) ? buf : "/";
    }
    start_dir = real_dir(start_dir);
    // Set before the options are applied, so that a mapping for C: can replace it.
    drives[kDefaultDrive].root = "/";
    for (const auto& [letter, dir] : opt.drives) {
        int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
        if (d >= 0 && d < kDriveCount) drives[d].root = real_dir(dir);
    }
    place_start_directory();
    Handle prn;
    prn.device = "LPT1";
    prn.mode = OpenMode::kWrite;
    // The sink is made but not opened, so a missing printer does not stop the start. The handle is
    // stored directly because new_handle starts at 5.
    prn.sink = make_device_sink(device_target("LPT1"));
    handles.emplace(kPrinterHandle, std::move(prn));
}

// Picks the mapped drive whose root lies deepest above the start directory. With C: at "/" and D:
// at "/home/u", starting in "/home/u/work" gives D: with current directory "work".
void PosixDos::Impl::place_start_directory() {
    auto start = split_linux(start_dir);
    int best = -1;
    std::size_t best_len = 0;
    for (int d = 0; d < kDriveCount; ++d) {
        if (drives[d].root.empty()) continue;
        auto root = split_linux(drives[d].root);
        // Compares whole components, so "/home/a" is no prefix of "/home/ab". The size test comes
        // first because std::equal would otherwise read past the end of start.
        if (root.size() > start.size() || !std::equal(root.begin(), root.end(), start.begin()))
            continue;
        // The strict comparison leaves the lowest letter in place when two drives have equally
        // deep roots.
        if (best < 0 || root.size() > best_len) best = d, best_len = root.size();
    }
    if (best >= 0) {
        std::vector<std::string> rel(start.begin() + static_cast<long>(best_len), start.end());
        std::string text;
        for (const auto& p : rel) text += (text.empty() ? "" : "\\") + p;
        // Room is kept for "\GM_TOOLS" (a backslash and 8 characters), which
        // the program enters below its start directory.
        if (text.size() + kStartRoomChars <= dosname::kMaxDirectoryChars) {
            current = best;
            drives[best].cwd = rel;
            return;
        }
    }
    // No drive contains the start directory, or its path is too long for DOS. The first free
    // letter from D: on is rooted right there, which leaves its current directory empty.
    for (int d = 3; d < kDriveCount; ++d) {
        if (!drives[d].root.empty()) continue;
        drives[d].root = start_dir;
        current = d;
        return;
    }
    current = kDefaultDrive;  // every letter taken: start at C:'s root
}

std::string PosixDos::Impl::device_target(const std::string& device) const {
    auto it = opt.devices.find(device);
    // PRN is reported as LPT1 by device_name, so a mapping given under "PRN" is found here; one
    // given under "LPT1" wins.
    if (it == opt.devices.end() && device == "LPT1") it = opt.devices.find("PRN");
    if (it != opt.devices.end()) return it->second;
    if (device == "NUL") return "";
    return join(start_dir, {device + ".PRN"});
}

// Runs fn, which returns 0 or an errno value, until it succeeds, fails in an ordinary way or is
// aborted. Since fn may run many times, it must be able to go on from where it stopped. Without a
// handler a critical error fails at once.
int PosixDos::Impl::attempt(DosOp op, bool device, int drive, const std::string& path,
                            const std::function<int()>& fn) {
    for (;;) {
        // The hook is asked again on every round, so an injected fault can clear before a Retry.
        int err = fault(op, path);
        if (err == 0) err = fn();
        if (err == 0) return dos_error::kOk;
        last_failure = path + ": " + std::strerror(err);
        int code = critical_code_from_errno(err, device, op);
        if (code < 0) return dos_error_from_errno(err);
        if (!handler) return dos_error::kFail;
        std::uint16_t info =
            device ? critical::kCharacterDevice : static_cast<std::uint16_t>(drive);
        // Any answer other than Abort goes round the loop again.
        if (handler(code, info) == CriticalAction::kAbort) return dos_error::kFail;
    }
}

int PosixDos::Impl::list_error(const std::string& dir) const {
    if (int err = fault(DosOp::kList, dir)) return err;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return errno;
    ::closedir(d);
    return 0;
}

// Walks all components but the last, which must exist as directories, and leaves the last in leaf
// because it may not exist yet. Callers see leaf_real filled only when an entry was found or the
// leaf is "." or "..".
PosixDos::Impl::Target PosixDos::Impl::resolve(const std::string& dos_path) const {
    Target t;
    auto parsed = dosname::parse_path(dos_path);
    t.drive = parsed.drive < 0 ? current : parsed.drive;
    if (t.drive >= kDriveCount || drives[t.drive].root.empty()) {
        t.error = dos_error::kPathNotFound;
        return t;
    }
    const Drive& drive = drives[t.drive];
    t.dir = parsed.absolute ? std::vector<std::string>{} : drive.cwd;
    if (!parsed.parts.empty()) {
        t.leaf = parsed.parts.back();
        parsed.parts.pop_back();
    }
    for (const auto& part : parsed.parts) {
        if (part == ".") continue;
        if (part == "..") {
            // Going above the drive's root is an error, so ".." cannot lead out of the directory
            // the letter is mapped to.
            if (t.dir.empty()) {
                t.error = dos_error::kPathNotFound;
                return t;
            }
            t.dir.pop_back();
            continue;
        }
        // The spelling found on disk is what gets stored, so dir can be joined into a Linux path
        // without another search.
        std::string real = find_entry(join(drive.root, t.dir), part, true);
        if (real.empty()) {
            t.error = dos_error::kPathNotFound;
            return t;
        }
        t.dir.push_back(real);
    }
    t.dir_path = join(drive.root, t.dir);
    // Devices are recognised only after the directory walk: "\NODIR\LPT1" fails with path not
    // found, while "LPT1" under an existing directory opens the printer.
    if (auto dev = dosname::device_name(t.leaf)) {
        t.device = *dev;
        return t;
    }
    if (t.leaf == "." || t.leaf == "..")
        t.leaf_real = t.leaf;
    else if (!t.leaf.empty() && !dosname::has_wildcards(t.leaf)) {
        // A directory that cannot be listed hides its names: access denied, not "not found".
        const int err = list_error(t.dir_path);
        // Other listing errors fall through, and the lookup then leaves leaf_real empty, as for a
        // missing name.
        if (err == EACCES || err == EPERM) {
            t.error = dos_error::kAccessDenied;
            return t;
        }
        t.leaf_real = find_entry(t.dir_path, t.leaf, false);
    }
    return t;
}

// Takes ownership of h and gives it the lowest free number from 5 to 19. When the table is full
// the descriptor is closed here, so callers must not close it again.
int PosixDos::Impl::new_handle(Handle h, std::uint16_t& handle) {
    for (std::uint16_t n = 5; n < kMaxHandles; ++n) {
        if (handles.count(n)) continue;
        handles.emplace(n, std::move(h));
        handle = n;
        return dos_error::kOk;
    }
    if (h.fd >= 0) ::close(h.fd);
    return dos_error::kTooManyOpenFiles;
}

int PosixDos::Impl::open_device(const std::string& device, OpenMode mode, std::uint16_t& handle) {
    Handle h;
    h.device = device;
    h.mode = mode;
    h.sink = make_device_sink(device_target(device));
    DeviceSink* sink = h.sink.get();
    // The drive argument is unused for devices, because attempt passes the character-device flag
    // to the handler in its place.
    int rc = attempt(DosOp::kOpen, true, 0, device, [sink] { return sink->open(); });
    if (rc != dos_error::kOk) return rc;
    return new_handle(std::move(h), handle);
}

int PosixDos::Impl::close_device(Handle& h) {
    DeviceSink* sink = h.sink.get();
    int rc = attempt(DosOp::kClose, true, 0, h.device, [sink] { return sink->close(); });
    // Called once the retries are over and never between them, so a Retry still has the output to
    // deliver.
    if (rc != dos_error::kOk) sink->discard();
    return rc;
}

int PosixDos::Impl::write_device(Handle& h, const std::uint8_t* buffer, std::uint16_t count,
                                 std::uint16_t& done) {
    DeviceSink* sink = h.sink.get();
    // Opened before every write, since the standard printer handle starts with an unopened sink
    // and stays in the table after a job is closed.
    int rc = attempt(DosOp::kOpen, true, 0, h.device, [sink] { return sink->open(); });
    if (rc != dos_error::kOk) return rc;
    std::size_t total = 0;
    rc = attempt(DosOp::kWrite, true, 0, h.device, [&] {
        std::size_t n = 0;
        int err = sink->write(buffer + total, count - total, n);
        // Added before the error is returned, so bytes accepted by a failing write are counted and
        // a Retry does not send them twice.
        total += n;
        return err;
    });
    done = static_cast<std::uint16_t>(total);
    return rc;
}

void PosixDos::Impl::now(DosDate& date, DosTime& time) const {
    if (opt.clock) {
        opt.clock(date, time);
        return;
    }
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    ::localtime_r(&ts.tv_sec, &tm);
    date = {static_cast<std::uint16_t>(tm.tm_year + 1900), static_cast<std::uint8_t>(tm.tm_mon + 1),
            static_cast<std::uint8_t>(tm.tm_mday), static_cast<std::uint8_t>(tm.tm_wday)};
    // Hundredths come from the nanoseconds: 987654321 / 10000000 gives 98.
    time = {static_cast<std::uint8_t>(tm.tm_hour), static_cast<std::uint8_t>(tm.tm_min),
            static_cast<std::uint8_t>(tm.tm_sec),
            static_cast<std::uint8_t>(ts.tv_nsec / 10'000'000)};
}

int PosixDos::Impl::open_file(const std::string& path, int drive, int flags, mode_t perm, DosOp op,
                              OpenMode mode, std::uint16_t& handle) {
    // Reading never needs write access: a file on a read-only medium (a CD, a
    // write-protected folder) opens for reading, and only a write says why not.
    int refused = 0;
    if (op == DosOp::kOpen && mode == OpenMode::kReadWrite) {
        refused = fault(DosOp::kOpenForWriting, path);
        if (refused == 0) {
            // The probe runs outside attempt, so a refusal here does not reach the critical-error
            // handler.
            const int probe = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            if (probe >= 0)
                ::close(probe);
            else
                refused = errno;
        }
        // Other failures are forgotten on purpose: the real open below meets them again and
        // reports them, ENOENT for example.
        if (refused != EROFS && refused != EACCES && refused != EPERM) refused = 0;
        // The handle keeps its read-write mode, so a later write passes the mode check and then
        // reports the errno saved in write_refused.
        if (refused) flags = (flags & ~O_ACCMODE) | O_RDONLY;
    }
    int fd = -1;
    int rc = attempt(op, false, drive, path, [&] {
        // O_NONBLOCK keeps the open from hanging on a FIFO before its type is known; it is cleared
        // again once the file proves regular. O_CLOEXEC keeps the descriptor out of programs
        // started by this process.
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, perm);
        return fd < 0 ? errno : 0;
    });
    if (rc != dos_error::kOk) return rc;
    struct stat sb {};
    // Checks the opened descriptor and not the path, so the object tested is the one that will be
    // used. Directories, FIFOs and device nodes are refused.
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        ::close(fd);
        return dos_error::kAccessDenied;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Handle h;
    h.fd = fd;
    h.path = path;
    h.drive = drive;
    h.mode = mode;
    h.write_refused = refused;
    return new_handle(std::move(h), handle);
}

FindData PosixDos::Impl::entry_data(const std::string& dir, const std::string& real,
                                    const std::string& name, const struct stat& sb) const {
    FindData f;
    f.name = name;
    if (S_ISDIR(sb.st_mode)) {
        f.attributes = attr::kDirectory;
    } else {
        f.attributes = attr::kArchive;
        // Asks whether this process may write, which also covers a read-only file system. It needs
        // the spelling on disk, since name is the DOS form.
        if (::access((dir + "/" + real).c_str(), W_OK) != 0) f.attributes |= attr::kReadOnly;
        // DOS sizes have 32 bits, so a file of 5 GiB is reported as 4294967295 bytes.
        f.size = sb.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sb.st_size);
    }
    std::tm tm{};
    std::time_t mtime = sb.st_mtime;
    ::localtime_r(&mtime, &tm);
    f.time = dosname::pack_time(tm.tm_hour, tm.tm_min, tm.tm_sec);
    f.date = dosname::pack_date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return f;
}

}  // namespace korvex::platform
