/*
 * Carries out DOS calls on Linux files and on device sinks. Calls that take a name first have it
 * resolved, then check the error, the device and the leaf in that order, because the later fields
 * mean nothing after an error. Calls that take a handle look it up in the shared table and branch
 * on whether it holds a sink or a file descriptor. Most work on a medium runs inside
 * Impl::attempt, which may repeat its callback, so callbacks keep their progress in variables
 * outside themselves. Paths that are created, written or replaced are collected in one set.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/posix/dos_names.h"
#include "platform/posix/errno_map.h"
#include "platform/posix/posix_dos_impl.h"

namespace korvex::platform {

using namespace posix_detail;

// Impl reports failure causes through a reference to last_failure_. That member is declared before
// impl_, so it is built first and destroyed last.
PosixDos::PosixDos(PosixDosOptions options)
    : impl_(std::make_unique<Impl>(std::move(options), last_failure_)) {}

// The list of failures is dropped here. A caller that wants to show them calls close_all itself
// first; this second call then finds an empty table.
PosixDos::~PosixDos() {
    close_all();
}

std::uint8_t PosixDos::current_drive() {
    return static_cast<std::uint8_t>(impl_->current);
}

int PosixDos::select_drive(std::uint8_t drive) {
    // An unmapped letter has an empty root, which is how the drive table marks it.
    if (drive >= kDriveCount || impl_->drives[drive].root.empty()) return dos_error::kInvalidDrive;
    impl_->current = drive;
    return dos_error::kOk;
}

int PosixDos::current_directory(std::uint8_t drive, std::string& path) {
    if (drive >= kDriveCount || impl_->drives[drive].root.empty()) return dos_error::kInvalidDrive;
    path.clear();
    // The result has neither drive nor leading backslash, so the root directory gives an empty
    // string.
    for (const auto& p : impl_->drives[drive].cwd) path += (path.empty() ? "" : "\\") + p;
    return dos_error::kOk;
}

// Enters the last path component itself, since resolve only walks the ones before it. The
// directory of the named drive changes, but the current drive does not: "D:\WORK" leaves C:
// current.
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
        // Looks the name up again for directories only. The leaf_real from resolve could be a file
        // whose name differs just in case from the wanted directory.
        std::string real = find_entry(t.dir_path, t.leaf, true);
        if (real.empty()) return dos_error::kPathNotFound;
        dir.push_back(real);
    }
    std::size_t length = 0;
    // Counts one separator between parts: "AB" and "CDE" give 2 + 4 = 6, the length of "AB\CDE".
    // The drive's directory is assigned only after this check, so a failed change leaves it as it
    // was.
    for (const auto& p : dir) length += p.size() + (length ? 1 : 0);
    if (length > dosname::kMaxDirectoryChars) return dos_error::kPathNotFound;
    impl_->drives[t.drive].cwd = dir;
    return dos_error::kOk;
}

int PosixDos::create(const std::string& name, std::uint8_t attributes, std::uint16_t& handle) {
    auto t = impl_->resolve(name);
    if (t.error) return t.error;
    // A device name creates no file: "LPT1.TXT" opens the printer, and the attributes are ignored.
    if (!t.device.empty()) return impl_->open_device(t.device, OpenMode::kReadWrite, handle);
    if (t.leaf.empty() || t.leaf == "." || t.leaf == ".." || dosname::has_wildcards(t.leaf))
        return dos_error::kPathNotFound;
    // An existing entry keeps its spelling on disk and is truncated. Only a new name is cut to
    // 8.3, and it must be checked afterwards because cutting does not remove forbidden characters.
    if (t.leaf_real.empty()) {
        t.leaf_real = dosname::to_8_3(t.leaf);
        if (!dosname::is_8_3(t.leaf_real)) return dos_error::kPathNotFound;
    }
    // These bits count only when the file is new, and the process's umask still reduces them. A
    // new file made with 0444 can be written through this handle, because the mode applies to
    // later opens.
    mode_t perm = (attributes & attr::kReadOnly) ? 0444 : 0666;
    int rc = impl_->open_file(t.path(), t.drive, O_RDWR | O_CREAT | O_TRUNC, perm, DosOp::kCreate,
                              OpenMode::kReadWrite, handle);
    if (rc == dos_error::kOk) impl_->written.insert(t.path());
    return rc;
}

int PosixDos::open(const std::string& name, OpenMode mode, std::uint16_t& handle) {
    auto t = impl_->resolve(name);
    if (t.error) return t.error;
    if (!t.device.empty()) return impl_->open_device(t.device, mode, handle);
    // Also reached for a name with wildcards or a path without a last component, since resolve
    // leaves leaf_real empty for those too.
    if (t.leaf_real.empty()) return dos_error::kFileNotFound;
    int flags = mode == OpenMode::kRead ? O_RDONLY : mode == OpenMode::kWrite ? O_WRONLY : O_RDWR;
    return impl_->open_file(t.path(), t.drive, flags, 0, DosOp::kOpen, mode, handle);
}

int PosixDos::read(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t count,
                   std::uint16_t& done) {
    done = 0;
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    Impl::Handle& h = it->second;
    if (h.mode == OpenMode::kWrite) return dos_error::kAccessDenied;
    if (h.sink) return dos_error::kOk;  // printers and serial lines give no input here
    std::size_t total = 0;
    // The total lives outside the callback, so after a Retry reading continues behind the bytes
    // already in the buffer.
    int rc = impl_->attempt(DosOp::kRead, false, h.drive, h.path, [&] {
        while (total < count) {
            ssize_t n = ::read(h.fd, buffer + total, count - total);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            // End of file is no error: the call succeeds with a short count, or with 0 when
            // nothing was left.
            if (n == 0) break;
            total += static_cast<std::size_t>(n);
        }
        return 0;
    });
    // Set on failure as well, so the caller learns how much arrived before the error. The cast
    // cannot lose bits because total never exceeds count.
    done = static_cast<std::uint16_t>(total);
    return rc;
}

int PosixDos::write(std::uint16_t handle, const std::uint8_t* buffer, std::uint16_t count,
                    std::uint16_t& done) {
    done = 0;
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    Impl::Handle& h = it->second;
    if (h.mode == OpenMode::kRead) return dos_error::kAccessDenied;
    if (h.sink) return impl_->write_device(h, buffer, count, done);
    // Opened for reading because writing was refused: the refusal shows now.
    if (h.write_refused)
        return impl_->attempt(DosOp::kWrite, false, h.drive, h.path,
                              [&h] { return h.write_refused; });
    if (count == 0) {
        // A write of nothing sets the file's end at the current position.
        off_t pos = ::lseek(h.fd, 0, SEEK_CUR);
        // This can shorten or lengthen the file: at position 100 a file of 40 bytes grows to 100,
        // the gap reading as zeros. It runs outside attempt, so the critical-error handler is not
        // asked.
        if (pos < 0 || ::ftruncate(h.fd, pos) != 0) return dos_error_from_errno(errno);
        impl_->written.insert(h.path);
        return dos_error::kOk;
    }
    std::size_t total = 0;
    // If 1000 of 4096 bytes were stored before an I/O error, a Retry sends the remaining 3096 and
    // does not repeat the first 1000.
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
    // A partly failed write has changed the file too, so the count decides and not the return
    // code.
    if (total > 0) impl_->written.insert(h.path);
    // DOS stores what fits and reports the shorter count.
    return rc == dos_error::kDiskFull ? dos_error::kOk : rc;
}

int PosixDos::close(std::uint16_t handle) {
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    Impl::Handle& h = it->second;
    int rc = dos_error::kOk;
    if (h.sink) {
        // The printer's sink is opened by the first write and not by the constructor, so closing
        // an idle printer handle succeeds without starting a job.
        if (h.sink->is_open()) rc = impl_->close_device(h);
        // The standard printer handle stays usable, so a later print starts a new job.
        if (handle == kPrinterHandle) return rc;
    } else {
        // The callback does nothing, so only the fault hook can make this fail. The descriptor is
        // closed whatever the outcome.
        rc = impl_->attempt(DosOp::kClose, false, h.drive, h.path, [&] { return 0; });
        ::close(h.fd);
    }
    // The number becomes free even when closing failed; a second close of it reports an invalid
    // handle.
    impl_->handles.erase(it);
    return rc;
}

int PosixDos::remove(const std::string& name) {
    auto t = impl_->resolve(name);
    if (t.error) return t.error;
    if (!t.device.empty()) return dos_error::kAccessDenied;
    // Wildcards end here as well, so one call removes at most one file.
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
    // The source is checked completely before the target is resolved, so a missing source is
    // reported ahead of a bad target.
    auto t = impl_->resolve(to);
    if (t.error) return t.error;
    // A filled leaf_real means the name exists in some spelling. Changing only the case, "a.txt"
    // to "A.TXT", is therefore refused too.
    if (!t.device.empty() || !t.leaf_real.empty()) return dos_error::kAccessDenied;
    if (t.drive != f.drive) return dos_error::kNotSameDevice;
    if (t.leaf.empty() || dosname::has_wildcards(t.leaf)) return dos_error::kPathNotFound;
    t.leaf_real = dosname::to_8_3(t.leaf);
    if (!dosname::is_8_3(t.leaf_real)) return dos_error::kPathNotFound;
    const std::string old_path = f.path();
    const std::string new_path = t.path();
    if (is_dir(old_path)) return dos_error::kAccessDenied;
    return impl_->attempt(DosOp::kRemove, false, f.drive, old_path, [&] {
        return ::rename(old_path.c_str(), new_path.c_str()) == 0 ? 0 : errno;
    });
}

namespace {

// Returns an errno value, as attempt expects of its callbacks. A fresh descriptor is enough
// because fsync flushes the file itself, not just what was written through that descriptor.
int sync_path(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno;
    // The result is saved before close, which could overwrite errno.
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

}  // namespace

// rename(2) over the old name: the file is whole on the medium first (fsync),
// and the directory entry after, so no moment leaves the name missing.
int PosixDos::replace(const std::string& from, const std::string& to) {
    if (!impl_->opt.one_step_replace) return dos_error::kInvalidFunction;
    auto f = impl_->resolve(from);
    if (f.error) return f.error;
    if (!f.device.empty()) return dos_error::kAccessDenied;
    if (f.leaf_real.empty()) return dos_error::kFileNotFound;
    auto t = impl_->resolve(to);
    if (t.error) return t.error;
    if (!t.device.empty()) return dos_error::kAccessDenied;
    // Both names must share a directory, so that the single sync of f.dir_path at the end covers
    // the old entry going and the new one arriving.
    if (t.drive != f.drive || t.dir_path != f.dir_path) return dos_error::kNotSameDevice;
    if (t.leaf.empty() || dosname::has_wildcards(t.leaf)) return dos_error::kPathNotFound;
    // An existing target keeps its spelling on disk, so the rename lands on that entry and does
    // not add a second one that differs in case.
    if (t.leaf_real.empty()) {
        t.leaf_real = dosname::to_8_3(t.leaf);
        if (!dosname::is_8_3(t.leaf_real)) return dos_error::kPathNotFound;
    }
    const std::string old_path = f.path();
    const std::string new_path = t.path();
    if (is_dir(old_path) || is_dir(new_path)) return dos_error::kAccessDenied;
    int rc = impl_->attempt(DosOp::kSync, false, f.drive, old_path,
                            [&] { return sync_path(old_path, O_RDONLY); });
    // Stopping here leaves the old target untouched, since nothing has been renamed yet.
    if (rc != dos_error::kOk) return rc;
    // A rename counts as a removal of its old name.
    rc = impl_->attempt(DosOp::kRemove, false, f.drive, old_path, [&] {
        return ::rename(old_path.c_str(), new_path.c_str()) == 0 ? 0 : errno;
    });
    if (rc != dos_error::kOk) return rc;
    impl_->written.insert(new_path);
    // The new entry itself reaches the medium. The name is right already, so a
    // failure here is only logged.
    int err = impl_->fault(DosOp::kSync, f.dir_path);
    if (err == 0) err = sync_path(f.dir_path, O_RDONLY | O_DIRECTORY);
    if (err != 0) last_failure_ = f.dir_path + ": " + std::strerror(err);
    return dos_error::kOk;
}

int PosixDos::seek(std::uint16_t handle, std::int32_t offset, SeekOrigin origin,
                   std::uint32_t& position) {
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    Impl::Handle& h = it->second;
    if (h.sink) {
        // Devices have no position, so any seek on them succeeds and reports 0.
        position = 0;
        return dos_error::kOk;
    }
    int whence = origin == SeekOrigin::kStart     ? SEEK_SET
                 : origin == SeekOrigin::kCurrent ? SEEK_CUR
                                                  : SEEK_END;
    off_t pos = ::lseek(h.fd, offset, whence);
    // A position before the start of the file makes lseek fail with EINVAL, which becomes "invalid
    // function". Positions past the end are accepted.
    if (pos < 0) return dos_error_from_errno(errno);
    if (pos > 0xFFFFFFFFll) return dos_error::kInvalidFunction;
    position = static_cast<std::uint32_t>(pos);
    return dos_error::kOk;
}

int PosixDos::device_info(std::uint16_t handle, std::uint16_t& info) {
    auto it = impl_->handles.find(handle);
    if (it == impl_->handles.end()) return dos_error::kInvalidHandle;
    const Impl::Handle& h = it->second;
    // Bit 0x20 is the raw flag that set_device_info reads back. For files the low six bits hold
    // the drive number, so a file on C: reports 2.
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
    bool raw = (info & 0x20) != 0;
    // Must be worked out before h.raw is overwritten. Only a change from raw to cooked ends a job;
    // setting the same mode twice does nothing.
    bool leaving_raw = h.raw && !raw;
    h.raw = raw;
    // The standard printer handle is never closed: the end of raw output (the
    // graph screen closing) is where a spooler gets its job.
    if (leaving_raw && h.sink->is_open()) return impl_->close_device(h);
    return dos_error::kOk;
}

std::vector<std::string> PosixDos::close_all() {
    std::vector<std::string> failures;
    // With no handler, attempt gives up at the first critical error, so shutting down cannot wait
    // in a Retry loop.
    impl_->handler = nullptr;  // nobody is left to answer
    for (auto& [n, h] : impl_->handles) {
        if (h.sink) {
            if (h.sink->is_open() && impl_->close_device(h) != dos_error::kOk)
                failures.push_back(h.device + ": " + last_failure_);
        } else if (h.fd >= 0) {
            ::close(h.fd);
        }
    }
    // This drops the standard printer handle as well, and nothing here creates it again.
    impl_->handles.clear();
    return failures;
}

std::string PosixDos::linux_path(const std::string& dos_name) {
    auto t = impl_->resolve(dos_name);
    if (t.error) return {};
    if (!t.device.empty()) return impl_->device_target(t.device);
    // A name without a matching entry is joined as typed, so the path returned need not exist.
    return t.leaf_real.empty() ? join(t.dir_path, {t.leaf}) : t.path();
}

std::string PosixDos::drive_root(char letter) const {
    int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    // A character that is not a mapped letter falls outside the range or on an empty root; both
    // give an empty string.
    if (d < 0 || d >= kDriveCount) return {};
    return impl_->drives[d].root;
}

const std::set<std::string>& PosixDos::files_written() const {
    return impl_->written;
}

}  // namespace korvex::platform
