// DOS services the program uses (INT 21h), with DOS names and DOS error numbers.
// Every call returns 0 on success or the DOS error number (2 file not found,
// 3 path not found, 5 access denied, 6 invalid handle, 15 invalid drive, 18 no
// more files, ...). A failing device or medium first calls the critical-error
// handler, as INT 24h does, and retries the call while it answers Retry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korvex::platform {

namespace dos_error {
inline constexpr int kOk = 0;
inline constexpr int kInvalidFunction = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInsufficientMemory = 8;
inline constexpr int kInvalidAccessCode = 12;
inline constexpr int kInvalidData = 13;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kNoMoreFiles = 18;
// DOS 27h, insufficient disk space: a full disk on a call other than a write
// (a write that finds the disk full stores fewer bytes and succeeds, as DOS's does).
inline constexpr int kDiskFull = 0x27;
inline constexpr int kFail = 0x53;  // returned after the handler answered Abort
}  // namespace dos_error

// INT 24h error codes (the low byte of DI).
namespace critical {
inline constexpr int kWriteProtected = 0;
inline constexpr int kUnknownUnit = 1;
inline constexpr int kNotReady = 2;
inline constexpr int kUnknownCommand = 3;
inline constexpr int kCrcError = 4;
inline constexpr int kBadRequestLength = 5;
inline constexpr int kSeekError = 6;
inline constexpr int kUnknownMedium = 7;
inline constexpr int kSectorNotFound = 8;
inline constexpr int kOutOfPaper = 9;
inline constexpr int kWriteFault = 10;
inline constexpr int kReadFault = 11;
inline constexpr int kGeneralFailure = 12;
// Bit 7 of the device information: 0 = a disk, 1 = a character device.
inline constexpr std::uint16_t kCharacterDevice = 0x80;
}  // namespace critical

enum class CriticalAction { kRetry, kAbort };
using CriticalErrorHandler =
    std::function<CriticalAction(int error_code, std::uint16_t device_info)>;

enum class OpenMode : std::uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum class SeekOrigin : std::uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };

namespace attr {
inline constexpr std::uint8_t kNormal = 0x00;
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolume = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
}  // namespace attr

// The disk transfer area of find first / find next.
struct FindData {
    std::uint8_t attributes = 0;
    std::uint16_t time = 0;  // DOS packed time
    std::uint16_t date = 0;  // DOS packed date
    std::uint32_t size = 0;
    std::string name;             // "NAME.EXT", upper case, at most 12 characters
    std::uint32_t search_id = 0;  // backend's own search state
};

struct DiskSpace {  // INT 21h function 36h
    std::uint16_t sectors_per_cluster = 0;
    std::uint16_t free_clusters = 0;
    std::uint16_t bytes_per_sector = 0;
    std::uint16_t total_clusters = 0;
};

struct DosDate {
    std::uint16_t year = 1980;
    std::uint8_t month = 1, day = 1, weekday = 0;
};
struct DosTime {
    std::uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Thrown by terminate() and caught where the program was started (main or a
// test harness): the equivalent of DOS 4Ch, which never returns.
struct ProgramTerminated {
    int exit_code = 0;
};

class Dos {
  public:
    virtual ~Dos() = default;

    // Drives are numbered 0 = A, 1 = B, 2 = C, ...
    virtual std::uint8_t current_drive() = 0;
    virtual int select_drive(std::uint8_t drive) = 0;
    // DOS 47h: the current directory of a drive without drive and leading "\".
    virtual int current_directory(std::uint8_t drive, std::string& path) = 0;
    virtual int change_directory(const std::string& path) = 0;

    virtual int create(const std::string& name, std::uint8_t attributes, std::uint16_t& handle) = 0;
    // Names of devices (PRN, LPT1 to LPT3, COM1, COM2) open the device.
    virtual int open(const std::string& name, OpenMode mode, std::uint16_t& handle) = 0;
    virtual int read(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t count,
                     std::uint16_t& done) = 0;
    virtual int write(std::uint16_t handle, const std::uint8_t* buffer, std::uint16_t count,
                      std::uint16_t& done) = 0;
    virtual int close(std::uint16_t handle) = 0;
    virtual int remove(const std::string& name) = 0;
    // DOS 56h: renames a file; 5 when the new name exists already. A backend
    // without it answers 1 (invalid function).
    virtual int rename(const std::string& /*from*/, const std::string& /*to*/) {
        return dos_error::kInvalidFunction;
    }
    // Puts the closed file `from` in the place of `to` in one step, its bytes
    // on the medium first, so that a stop at any moment leaves `to` either old
    // or new. DOS has no such call: 1 (invalid function) where the platform
    // cannot, and nothing has moved then.
    virtual int replace(const std::string& /*from*/, const std::string& /*to*/) {
        return dos_error::kInvalidFunction;
    }
    virtual int seek(std::uint16_t handle, std::int32_t offset, SeekOrigin origin,
                     std::uint32_t& position) = 0;
    // DOS 44h function 0 and 1: device information word, and setting it (raw mode).
    virtual int device_info(std::uint16_t handle, std::uint16_t& info) = 0;
    virtual int set_device_info(std::uint16_t handle, std::uint16_t info) = 0;

    // DOS 4Eh / 4Fh with DOS wildcards ("*.GDF", "????????.TXT").
    virtual int find_first(const std::string& pattern, std::uint8_t attributes,
                           FindData& found) = 0;
    virtual int find_next(FindData& found) = 0;

    // DOS 36h; drive 0 = current, 1 = A, 2 = B, ...
    virtual int disk_space(std::uint8_t drive, DiskSpace& space) = 0;

    virtual DosDate date() = 0;
    virtual DosTime time() = 0;

    // INT 24h: installed by the program at start and removed at exit.
    virtual void set_critical_error_handler(CriticalErrorHandler handler) = 0;

    // DOS 4Ch.
    [[noreturn]] virtual void terminate(int exit_code) { throw ProgramTerminated{exit_code}; }
};

}  // namespace korvex::platform
