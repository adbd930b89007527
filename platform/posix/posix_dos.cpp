#include "platform/posix/posix_dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/posix/device_sink.h"
#include "platform/posix/dos_names.h"
#include "platform/posix/errno_map.h"

namespace korvex::platform {

namespace {

constexpr int kDriveCount = 26;
constexpr int kDefaultDrive = 2;  // C:
constexpr std::size_t kMaxSearches = 16;

std::string join(const std::string& root, const std::vector<std::string>& parts) {
    std::string path = root;
    for (const auto& p : parts) {
        if (path.empty() || path.back() != '/') path += '/';
        path += p;
    }
    return path.empty() ? "/" : path;
}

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

std::string real_dir(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) return buf;
    return path;
}

bool is_dir(const std::string& path) {
    struct stat sb {};
    return ::stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

// The entry of a directory that a DOS name means: the exact name if present,
// else the first in sorted order that matches ignoring case.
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
    if (exact != candidates.end()) std::rotate(candidates.begin(), exact, exact + 1);
    for (const auto& c : candidates)
        if (!want_dir || is_dir(dir + "/" + c)) return c;
    return {};
}

}  // namespace

struct PosixDos::Impl {
    struct Drive {
        std::string root;  // empty: not mapped
        std::vector<std::string> cwd;
    };
    struct Handle {
        int fd = -1;  // files
        std::string path;
        int drive = 0;
        OpenMode mode = OpenMode::kRead;
        std::string device;  // devices: "LPT1" ...
        std::unique_ptr<DeviceSink> sink;
        bool raw = false;
    };
    struct Search {
        std::vector<FindData> entries;
        std::size_t next = 0;
    };
    // Where a DOS path leads.
    struct Target {
        int error = 0;
        int drive = 0;
        std::vector<std::string> dir;
        std::string dir_path;
        std::string leaf;       // last part as given
        std::string leaf_real;  // the existing entry it names, if any
        std::string device;     // device name when the leaf names one
        std::string path() const { return dir_path + "/" + leaf_real; }
    };

    PosixDosOptions opt;
    std::string start_dir;
    std::array<Drive, kDriveCount> drives{};
    int current = kDefaultDrive;
    std::map<std::uint16_t, Handle> handles;
    std::map<std::uint32_t, Search> searches;
    std::uint32_t next_search = 1;
    CriticalErrorHandler handler;
    std::string& last_failure;

    Impl(PosixDosOptions o, std::string& failure) : opt(std::move(o)), last_failure(failure) {
        start_dir = opt.start_dir;
        if (start_dir.empty()) {
            char buf[PATH_MAX];
            start_dir = ::getcwd(buf, sizeof buf) ? buf : "/";
        }
        start_dir = real_dir(start_dir);
        drives[kDefaultDrive].root = "/";
        for (const auto& [letter, dir] : opt.drives) {
            int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
            if (d >= 0 && d < kDriveCount) drives[d].root = real_dir(dir);
        }
        place_start_directory();
        Handle prn;
        prn.device = "LPT1";
        prn.mode = OpenMode::kWrite;
        prn.sink = make_device_sink(device_target("LPT1"));
        handles.emplace(kPrinterHandle, std::move(prn));
    }

    // The start drive is the one whose root holds the start directory most
    // closely; a directory deeper than DOS can name gets a drive of its own.
    void place_start_directory() {
        auto start = split_linux(start_dir);
        int best = -1;
        std::size_t best_len = 0;
        for (int d = 0; d < kDriveCount; ++d) {
            if (drives[d].root.empty()) continue;
            auto root = split_linux(drives[d].root);
            if (root.size() > start.size() || !std::equal(root.begin(), root.end(), start.begin())) continue;
            if (best < 0 || root.size() > best_len) best = d, best_len = root.size();
        }
        if (best >= 0) {
            std::vector<std::string> rel(start.begin() + static_cast<long>(best_len), start.end());
            std::string text;
            for (const auto& p : rel) text += (text.empty() ? "" : "\\") + p;
            if (text.size() <= dosname::kMaxDirectoryChars) {
                current = best;
                drives[best].cwd = rel;
                return;
            }
        }
        for (int d = 3; d < kDriveCount; ++d) {
            if (!drives[d].root.empty()) continue;
            drives[d].root = start_dir;
            current = d;
            return;
        }
        current = kDefaultDrive;  // every letter taken: start at C:'s root
    }

    std::string device_target(const std::string& device) const {
        auto it = opt.devices.find(device);
        if (it == opt.devices.end() && device == "LPT1") it = opt.devices.find("PRN");
        if (it != opt.devices.end()) return it->second;
        if (device == "NUL") return "";
        return join(start_dir, {device + ".PRN"});
    }

    int fault(DosOp op, const std::string& path) const { return opt.fault ? opt.fault(op, path) : 0; }

    // Runs an operation (returning 0 or an errno) until it succeeds, fails in
    // an ordinary way, or the critical-error handler answers Abort.
    int attempt(DosOp op, bool device, int drive, const std::string& path, const std::function<int()>& fn) {
        for (;;) {
            int err = fault(op, path);
            if (err == 0) err = fn();
            if (err == 0) return dos_error::kOk;
            last_failure = path + ": " + std::strerror(err);
            int code = critical_code_from_errno(err, device, op);
            if (code < 0) return dos_error_from_errno(err);
            if (!handler) return dos_error::kFail;
            std::uint16_t info = device ? critical::kCharacterDevice : static_cast<std::uint16_t>(drive);
            if (handler(code, info) == CriticalAction::kAbort) return dos_error::kFail;
        }
    }

    Target resolve(const std::string& dos_path) const {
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
                if (t.dir.empty()) {
                    t.error = dos_error::kPathNotFound;
                    return t;
                }
                t.dir.pop_back();
                continue;
            }
            std::string real = find_entry(join(drive.root, t.dir), part, true);
            if (real.empty()) {
                t.error = dos_error::kPathNotFound;
                return t;
            }
            t.dir.push_back(real);
        }
        t.dir_path = join(drive.root, t.dir);
        if (auto dev = dosname::device_name(t.leaf)) {
            t.device = *dev;
            return t;
        }
        if (t.leaf == "." || t.leaf == "..") t.leaf_real = t.leaf;
        else if (!t.leaf.empty() && !dosname::has_wildcards(t.leaf)) t.leaf_real = find_entry(t.dir_path, t.leaf, false);
        return t;
    }

    int new_handle(Handle h, std::uint16_t& handle) {
        for (std::uint16_t n = 5; n < kMaxHandles; ++n) {
            if (handles.count(n)) continue;
            handles.emplace(n, std::move(h));
            handle = n;
            return dos_error::kOk;
        }
        if (h.fd >= 0) ::close(h.fd);
        return dos_error::kTooManyOpenFiles;
    }

    int open_device(const std::string& device, OpenMode mode, std::uint16_t& handle) {
        Handle h;
        h.device = device;
        h.mode = mode;
        h.sink = make_device_sink(device_target(device));
        DeviceSink* sink = h.sink.get();
        int rc = attempt(DosOp::kOpen, true, 0, device, [sink] { return sink->open(); });
        if (rc != dos_error::kOk) return rc;
        return new_handle(std::move(h), handle);
    }

    int open_file(const std::string& path, int drive, int flags, mode_t perm, DosOp op, OpenMode mode,
                  std::uint16_t& handle) {
        int fd = -1;
        int rc = attempt(op, false, drive, path, [&] {
            fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, perm);
            return fd < 0 ? errno : 0;
        });
        if (rc != dos_error::kOk) return rc;
        struct stat sb {};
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
        return new_handle(std::move(h), handle);
    }

    // Delivers a device's bytes, asking the user while the device fails.
    int close_device(Handle& h) {
        DeviceSink* sink = h.sink.get();
        int rc = attempt(DosOp::kClose, true, 0, h.device, [sink] { return sink->close(); });
        if (rc != dos_error::kOk) sink->discard();
        return rc;
    }

    int write_device(Handle& h, const std::uint8_t* buffer, std::uint16_t count, std::uint16_t& done) {
        DeviceSink* sink = h.sink.get();
        int rc = attempt(DosOp::kOpen, true, 0, h.device, [sink] { return sink->open(); });
        if (rc != dos_error::kOk) return rc;
        std::size_t total = 0;
        rc = attempt(DosOp::kWrite, true, 0, h.device, [&] {
            std::size_t n = 0;
            int err = sink->write(buffer + total, count - total, n);
            total += n;
            return err;
        });
        done = static_cast<std::uint16_t>(total);
        return rc;
    }

    FindData entry_data(const std::string& dir, const std::string& real, const std::string& name,
                        const struct stat& sb) const {
        FindData f;
        f.name = name;
        if (S_ISDIR(sb.st_mode)) {
            f.attributes = attr::kDirectory;
        } else {
            f.attributes = attr::kArchive;
            if (::access((dir + "/" + real).c_str(), W_OK) != 0) f.attributes |= attr::kReadOnly;
            f.size = sb.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sb.st_size);
        }
        std::tm tm{};
        std::time_t mtime = sb.st_mtime;
        ::localtime_r(&mtime, &tm);
        f.time = dosname::pack_time(tm.tm_hour, tm.tm_min, tm.tm_sec);
        f.date = dosname::pack_date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        return f;
    }

    void now(DosDate& date, DosTime& time) const {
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
        time = {static_cast<std::uint8_t>(tm.tm_hour), static_cast<std::uint8_t>(tm.tm_min),
                static_cast<std::uint8_t>(tm.tm_sec), static_cast<std::uint8_t>(ts.tv_nsec / 10'000'000)};
    }
};

PosixDos::PosixDos(PosixDosOptions options) : impl_(std::make_unique<Impl>(std::move(options), last_failure_)) {}

PosixDos::~PosixDos() { close_all(); }

std::uint8_t PosixDos::current_drive() { return static_cast<std::uint8_t>(impl_->current); }

int PosixDos::select_drive(std::uint8_t drive) {
    if (drive >= kDriveCount || impl_->drives[drive].root.empty()) return dos_error::kInvalidDrive;
    impl_->current = drive;
    return dos_error::kOk;
}

int PosixDos::current_directory(std::uint8_t drive, std::string& path) {
    if (drive >= kDriveCount || impl_->drives[drive].root.empty()) return dos_error::kInvalidDrive;
    path.clear();
    for (const auto& p : impl_->drives[drive].cwd) path += (path.empty() ? "" : "\\") + p;
    return dos_error::kOk;
}

int PosixDos::change_directory(const std::string& path) {
    if (path.empty()) return dos_error::kPathNotFound;
    auto t = impl_->resolve(path);
    if (t.error) return t.error;
    if (!t.device.empty()) return dos_error::kPathNotFound;
    auto dir = t.dir;
    if (t.leaf == "..") {
        if (dir.empty()) return dos_error::kPathNotFound;
        dir.pop_back();
    } else if (!t.leaf.empty() && t.leaf != ".") {
        std::string real = find_entry(t.dir_path, t.leaf, true);
        if (real.empty()) return dos_error::kPathNotFound;
        dir.push_back(real);
    }
    std::size_t length = 0;
    for (const auto& p : dir) length += p.size() + (length ? 1 : 0);
    if (length > dosname::kMaxDirectoryChars) return dos_error::kPathNotFound;
    impl_->drives[t.drive].cwd = dir;
    return dos_error::kOk;
}

int PosixDos::create(const std::string& name, std::uint8_t attributes, std::uint16_t& handle) {
    auto t = impl_->resolve(name);
    if (t.error) return t.error;
    if (!t.device.empty()) return impl_->open_device(t.device, OpenMode::kReadWrite, handle);
    if (t.leaf.empty() || t.leaf == "." || t.leaf == ".." || dosname::has_wildcards(t.leaf))
        return dos_error::kPathNotFound;
    if (t.leaf_real.empty()) {
        t.leaf_real = dosname::to_8_3(t.leaf);
        if (!dosname::is_8_3(t.leaf_real)) return dos_error::kPathNotFound;
    }
    mode_t perm = (attributes & attr::kReadOnly) ? 0444 : 0666;
    return impl_->open_file(t.path(), t.drive, O_RDWR | O_CREAT | O_TRUNC, perm, DosOp::kCreate,
                            OpenMode::kReadWrite, handle);
}

int PosixDos::open(const std::string& name, OpenMode mode, std::uint16_t& handle) {
    auto t = impl_->resolve(name);
    if (t.error) return t.error;
    if (!t.device.empty()) return impl_->open_device(t.device, mode, handle);
    if (t.leaf_real.empty()) return dos_error::kFileNotFound;
    int flags = mode == OpenMode::kRead ? O_RDONLY : mode == OpenMode::kWrite ? O_WRONLY : O_RDWR;
    return impl_->open_file(t.path(), t.drive, flags, 0, DosOp::kOpen, mode, handle);
}

int PosixDos::read(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t count, std::uint16_t& done) {
    done = 0;
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    Impl::Handle& h = it->second;
    if (h.mode == OpenMode::kWrite) return dos_error::kAccessDenied;
    if (h.sink) return dos_error::kOk;  // printers and serial lines give no input here
    std::size_t total = 0;
    int rc = impl_->attempt(DosOp::kRead, false, h.drive, h.path, [&] {
        while (total < count) {
            ssize_t n = ::read(h.fd, buffer + total, count - total);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (n == 0) break;
            total += static_cast<std::size_t>(n);
        }
        return 0;
    });
    done = static_cast<std::uint16_t>(total);
    return rc;
}

int PosixDos::write(std::uint16_t handle, const std::uint8_t* buffer, std::uint16_t count, std::uint16_t& done) {
    done = 0;
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    Impl::Handle& h = it->second;
    if (h.mode == OpenMode::kRead) return dos_error::kAccessDenied;
    if (h.sink) return impl_->write_device(h, buffer, count, done);
    if (count == 0) {
        // A write of nothing sets the file's end at the current position.
        off_t pos = ::lseek(h.fd, 0, SEEK_CUR);
        if (pos < 0 || ::ftruncate(h.fd, pos) != 0) return dos_error_from_errno(errno);
        return dos_error::kOk;
    }
    std::size_t total = 0;
    int rc = impl_->attempt(DosOp::kWrite, false, h.drive, h.path, [&] {
        while (total < count) {
            ssize_t n = ::write(h.fd, buffer + total, count - total);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            total += static_cast<std::size_t>(n);
        }
        return 0;
    });
    done = static_cast<std::uint16_t>(total);
    return rc;
}

int PosixDos::close(std::uint16_t handle) {
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    Impl::Handle& h = it->second;
    int rc = dos_error::kOk;
    if (h.sink) {
        if (h.sink->is_open()) rc = impl_->close_device(h);
        // The standard printer handle stays usable, so a later print starts a new job.
        if (handle == kPrinterHandle) return rc;
    } else {
        rc = impl_->attempt(DosOp::kClose, false, h.drive, h.path, [&] { return 0; });
        ::close(h.fd);
    }
    impl_->handles.erase(it);
    return rc;
}

int PosixDos::remove(const std::string& name) {
    auto t = impl_->resolve(name);
    if (t.error) return t.error;
    if (!t.device.empty()) return dos_error::kAccessDenied;
    if (t.leaf_real.empty()) return dos_error::kFileNotFound;
    std::string path = t.path();
    if (is_dir(path)) return dos_error::kAccessDenied;
    return impl_->attempt(DosOp::kRemove, false, t.drive, path,
                          [&] { return ::unlink(path.c_str()) == 0 ? 0 : errno; });
}

// DOS 56h: within one drive, and never over an existing name.
int PosixDos::rename(const std::string& from, const std::string& to) {
    auto f = impl_->resolve(from);
    if (f.error) return f.error;
    if (!f.device.empty()) return dos_error::kAccessDenied;
    if (f.leaf_real.empty()) return dos_error::kFileNotFound;
    auto t = impl_->resolve(to);
    if (t.error) return t.error;
    if (!t.device.empty() || !t.leaf_real.empty()) return dos_error::kAccessDenied;
    if (t.drive != f.drive) return dos_error::kNotSameDevice;
    if (t.leaf.empty() || dosname::has_wildcards(t.leaf)) return dos_error::kPathNotFound;
    t.leaf_real = dosname::to_8_3(t.leaf);
    if (!dosname::is_8_3(t.leaf_real)) return dos_error::kPathNotFound;
    const std::string old_path = f.path();
    const std::string new_path = t.path();
    if (is_dir(old_path)) return dos_error::kAccessDenied;
    return impl_->attempt(DosOp::kRemove, false, f.drive, old_path,
                          [&] { return ::rename(old_path.c_str(), new_path.c_str()) == 0 ? 0 : errno; });
}

int PosixDos::seek(std::uint16_t handle, std::int32_t offset, SeekOrigin origin, std::uint32_t& position) {
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    Impl::Handle& h = it->second;
    if (h.sink) {
        position = 0;
        return dos_error::kOk;
    }
    int whence = origin == SeekOrigin::kStart ? SEEK_SET : origin == SeekOrigin::kCurrent ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(h.fd, offset, whence);
    if (pos < 0) return dos_error_from_errno(errno);
    if (pos > 0xFFFFFFFFll) return dos_error::kInvalidFunction;
    position = static_cast<std::uint32_t>(pos);
    return dos_error::kOk;
}

int PosixDos::device_info(std::uint16_t handle, std::uint16_t& info) {
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    const Impl::Handle& h = it->second;
    if (h.sink)
        info = static_cast<std::uint16_t>(critical::kCharacterDevice | (h.raw ? 0x20 : 0) |
                                          (h.device == "NUL" ? 0x04 : 0));
    else
        info = static_cast<std::uint16_t>(h.drive & 0x3F);
    return dos_error::kOk;
}

int PosixDos::set_device_info(std::uint16_t handle, std::uint16_t info) {
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    Impl::Handle& h = it->second;
    if (!h.sink) return dos_error::kInvalidFunction;
    h.raw = (info & 0x20) != 0;
    return dos_error::kOk;
}

int PosixDos::find_first(const std::string& pattern, std::uint8_t attributes, FindData& found) {
    auto t = impl_->resolve(pattern);
    if (t.error) return t.error;
    if (t.leaf.empty()) return dos_error::kNoMoreFiles;
    std::string expanded = dosname::expand_pattern(t.leaf);
    bool match_all = expanded == std::string(11, '?');
    Impl::Search search;
    std::vector<std::string> names;
    if (DIR* d = ::opendir(t.dir_path.c_str())) {
        while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
        ::closedir(d);
    }
    // In DOS name order; of names that differ only in case the exact upper-case one wins.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        auto ua = dosname::upper(a), ub = dosname::upper(b);
        return ua != ub ? ua < ub : a < b;
    });
    std::vector<std::string> seen;
    bool want_dirs = (attributes & attr::kDirectory) != 0;
    for (const auto& real : names) {
        bool dots = real == "." || real == "..";
        // A drive's root has no "." and ".." entries on DOS.
        if (dots && (t.dir.empty() || !want_dirs)) continue;
        if (!dots && !dosname::is_8_3(real)) continue;  // DOS cannot name it
        std::string name = dots ? real : dosname::upper(real);
        if (dots ? !match_all : !dosname::pattern_matches(expanded, name)) continue;
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        struct stat sb {};
        if (::stat((t.dir_path + "/" + real).c_str(), &sb) != 0) continue;
        if (S_ISDIR(sb.st_mode) ? !want_dirs : !S_ISREG(sb.st_mode)) continue;
        seen.push_back(name);
        search.entries.push_back(impl_->entry_data(t.dir_path, real, name, sb));
    }
    if (search.entries.empty()) return dos_error::kNoMoreFiles;
    if (impl_->searches.size() >= kMaxSearches) impl_->searches.erase(impl_->searches.begin());
    std::uint32_t id = impl_->next_search++;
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
    std::string dir = join(impl_->drives[d].root, impl_->drives[d].cwd);
    if (::statvfs(dir.c_str(), &vfs) != 0) return dos_error::kInvalidDrive;
    constexpr std::uint64_t kSector = 512;
    std::uint64_t total = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    std::uint64_t free = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    // The smallest cluster of up to 64 sectors that lets 16 bits count the disk.
    std::uint64_t per_cluster = 1;
    while (per_cluster < 64 && total / (kSector * per_cluster) > 0xFFFF) per_cluster *= 2;
    std::uint64_t cluster = kSector * per_cluster;
    space.bytes_per_sector = static_cast<std::uint16_t>(kSector);
    space.sectors_per_cluster = static_cast<std::uint16_t>(per_cluster);
    space.total_clusters = static_cast<std::uint16_t>(std::min<std::uint64_t>(total / cluster, 0xFFFF));
    space.free_clusters = static_cast<std::uint16_t>(std::min<std::uint64_t>(free / cluster, 0xFFFF));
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

void PosixDos::set_critical_error_handler(CriticalErrorHandler handler) { impl_->handler = std::move(handler); }

std::vector<std::string> PosixDos::close_all() {
    std::vector<std::string> failures;
    impl_->handler = nullptr;  // nobody is left to answer
    for (auto& [n, h] : impl_->handles) {
        if (h.sink) {
            if (h.sink->is_open() && impl_->close_device(h) != dos_error::kOk)
                failures.push_back(h.device + ": " + last_failure_);
        } else if (h.fd >= 0) {
            ::close(h.fd);
        }
    }
    impl_->handles.clear();
    return failures;
}

std::string PosixDos::linux_path(const std::string& dos_name) {
    auto t = impl_->resolve(dos_name);
    if (t.error) return {};
    if (!t.device.empty()) return impl_->device_target(t.device);
    return t.leaf_real.empty() ? join(t.dir_path, {t.leaf}) : t.path();
}

std::string PosixDos::drive_root(char letter) const {
    int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    if (d < 0 || d >= kDriveCount) return {};
    return impl_->drives[d].root;
}

}  // namespace korvex::platform
