// The inside of PosixDos: drives, handles, searches, and the resolution of
// DOS paths to Linux paths. Shared by the files of platform/posix only.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/posix/device_sink.h"
#include "platform/posix/posix_dos.h"

namespace korvex::platform {

namespace posix_detail {
inline constexpr int kDriveCount = 26;
inline constexpr int kDefaultDrive = 2;  // C:
inline constexpr std::size_t kMaxSearches = 16;
// A start directory on a shared drive leaves this much of DOS's 63 characters
// for a subdirectory (a backslash and an 8-character name); a deeper one gets
// a drive of its own.
inline constexpr std::size_t kStartRoomChars = 9;

std::string join(const std::string& root, const std::vector<std::string>& parts);
std::vector<std::string> split_linux(const std::string& path);
std::string real_dir(const std::string& path);
bool is_dir(const std::string& path);
// The entry of a directory that a DOS name means: the exact name if present,
// else the first in sorted order that matches ignoring case.
std::string find_entry(const std::string& dir, const std::string& name, bool want_dir);
}  // namespace posix_detail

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
        int write_refused = 0;  // errno of a refused read-write open, now open for reading
        std::string device;     // devices: "LPT1" ...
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
    std::array<Drive, posix_detail::kDriveCount> drives{};
    int current = posix_detail::kDefaultDrive;
    std::map<std::uint16_t, Handle> handles;
    std::map<std::uint32_t, Search> searches;
    std::uint32_t next_search = 1;
    CriticalErrorHandler handler;
    std::string& last_failure;
    std::set<std::string> written;

    Impl(PosixDosOptions o, std::string& failure);

    // The start drive is the one whose root holds the start directory most
    // closely; a directory too deep for DOS to name it and a subdirectory of
    // it gets a drive of its own.
    void place_start_directory();

    std::string device_target(const std::string& device) const;

    int fault(DosOp op, const std::string& path) const {
        return opt.fault ? opt.fault(op, path) : 0;
    }

    // 0 when the directory can be listed, else the errno of the refusal.
    int list_error(const std::string& dir) const;

    // Runs an operation (returning 0 or an errno) until it succeeds, fails in
    // an ordinary way, or the critical-error handler answers Abort.
    int attempt(DosOp op, bool device, int drive, const std::string& path,
                const std::function<int()>& fn);

    Target resolve(const std::string& dos_path) const;

    int new_handle(Handle h, std::uint16_t& handle);

    int open_device(const std::string& device, OpenMode mode, std::uint16_t& handle);

    int open_file(const std::string& path, int drive, int flags, mode_t perm, DosOp op,
                  OpenMode mode, std::uint16_t& handle);

    // Delivers a device's bytes, asking the user while the device fails.
    int close_device(Handle& h);

    int write_device(Handle& h, const std::uint8_t* buffer, std::uint16_t count,
                     std::uint16_t& done);

    FindData entry_data(const std::string& dir, const std::string& real, const std::string& name,
                        const struct stat& sb) const;

    void now(DosDate& date, DosTime& time) const;
};

}  // namespace korvex::platform
