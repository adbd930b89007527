// DOS services on a POSIX system. Drive letters map to directories (C: is "/"
// unless told otherwise); each drive keeps its current directory in this object,
// so the process's own working directory is never changed and many programs can
// run side by side. Names are found whatever their case, and new files are
// created in upper case, as DOS does. Device names open the mapped printer or
// serial target. Failures of a medium or device go to the critical-error
// handler and are retried while it answers Retry.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dos.h"

namespace korvex::platform {

// Where a fault can be injected (tests stand in for media that fail).
// kOpenForWriting is asked first when an existing file is opened for reading
// and writing: a refusal there (EROFS, EACCES) opens it for reading only.
enum class DosOp : std::uint8_t {
    kOpen,
    kCreate,
    kRead,
    kWrite,
    kRemove,
    kClose,
    kOpenForWriting,
    kSync,  // a file's or a directory's bytes sent to the medium (fsync)
    kList,  // a directory listed (to find a name in it, or to search it)
};

struct PosixDosOptions {
    // Linux directory that is current at start; empty: the process's own.
    std::string start_dir;
    // Drive letter ('A'..'Z') -> Linux directory. C: is "/" unless given here.
    std::map<char, std::string> drives;
    // Device name ("LPT1".."LPT3", "COM1", "COM2"; "PRN" means LPT1) -> target:
    // a file (appended to), a character device such as /dev/usb/lp0, or
    // "|command" run through /bin/sh with the bytes on its input. Unmapped
    // devices write to "<NAME>.PRN" in the start directory.
    std::map<std::string, std::string> devices;
    // Before every operation on a Linux path: an errno value to fail it with
    // instead of doing it, or 0.
    std::function<int(DosOp op, const std::string& linux_path)> fault;
    // Replaces the system clock for date() and time().
    std::function<void(DosDate& date, DosTime& time)> clock;
    // replace() renames over the old name in one step; false: it answers
    // "invalid function" as DOS does, and the program takes the DOS way.
    bool one_step_replace = true;
};

class PosixDos : public Dos {
  public:
    explicit PosixDos(PosixDosOptions options = {});
    ~PosixDos() override;
    PosixDos(const PosixDos&) = delete;
    PosixDos& operator=(const PosixDos&) = delete;

    std::uint8_t current_drive() override;
    int select_drive(std::uint8_t drive) override;
    int current_directory(std::uint8_t drive, std::string& path) override;
    int change_directory(const std::string& path) override;
    int create(const std::string& name, std::uint8_t attributes, std::uint16_t& handle) override;
    int open(const std::string& name, OpenMode mode, std::uint16_t& handle) override;
    int read(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t count,
             std::uint16_t& done) override;
    int write(std::uint16_t handle, const std::uint8_t* buffer, std::uint16_t count,
              std::uint16_t& done) override;
    int close(std::uint16_t handle) override;
    int remove(const std::string& name) override;
    int rename(const std::string& from, const std::string& to) override;
    int replace(const std::string& from, const std::string& to) override;
    int seek(std::uint16_t handle, std::int32_t offset, SeekOrigin origin,
             std::uint32_t& position) override;
    int device_info(std::uint16_t handle, std::uint16_t& info) override;
    int set_device_info(std::uint16_t handle, std::uint16_t info) override;
    int find_first(const std::string& pattern, std::uint8_t attributes, FindData& found) override;
    int find_next(FindData& found) override;
    int disk_space(std::uint8_t drive, DiskSpace& space) override;
    DosDate date() override;
    DosTime time() override;
    void set_critical_error_handler(CriticalErrorHandler handler) override;

    // Closes every handle, delivering what devices still hold (a spooler job
    // of the standard printer handle). Returns the causes of failures, if any.
    std::vector<std::string> close_all();

    // The Linux path a DOS name stands for (for messages and tests); empty
    // when its directory does not exist.
    std::string linux_path(const std::string& dos_name);
    // Linux root of a drive letter, empty when unmapped.
    std::string drive_root(char letter) const;
    // Linux paths of the files created or written to so far (not devices).
    const std::set<std::string>& files_written() const;
    // The OS cause of the last failure, for the log.
    const std::string& last_failure() const { return last_failure_; }

    // The standard printer handle of DOS, always open on PRN. A spooler gets
    // what it wrote when it leaves raw mode, when it is closed, or at exit.
    static constexpr std::uint16_t kPrinterHandle = 4;
    static constexpr std::size_t kMaxHandles = 20;

    struct Impl;

  private:
    std::string last_failure_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvex::platform
