// DOS services over files held in memory, for tests of the parts: drives
// with their own current directory, directories, files by upper-case name,
// handles from 5 up, find first / next with DOS wildcards, seek, free space,
// and switches for the faults media show (a full disk, failing calls,
// critical errors answered by the installed handler, a DOS without rename).
//
//   test::InMemoryDos dos;                       // C: current, its root empty
//   dos.directory("C:\\KVX\\GM_TOOLS")["GMDFLT.DAT"] = bytes;
//   dos.change_directory("\\KVX");
//   dos.free_bytes = 0;                          // every write stores nothing
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/posix/posix_dos.h"
#include "state/types.h"

namespace korvex::test {

class InMemoryDos : public platform::Dos {
  public:
    using Files = std::map<std::string, std::vector<u8>>;  // upper-case name -> bytes

    InMemoryDos();

    // The files of a directory ("C:\\KVX", "\\KVX" on the current drive),
    // made with its parents when it is not there. References stay valid.
    Files& directory(const std::string& path);
    bool has_directory(const std::string& path) const;
    // Takes a directory away with what it holds, also while it is current (as
    // another program or a pulled diskette would).
    void remove_directory(const std::string& path);
    // The current directory of the current drive, as "C:\\KVX".
    std::string current_path() const;

    // Switches. A fault (given the call and the absolute name, "C:\\KVX\\A.DAT")
    // answers a DOS error number instead of doing the call,
    // or kCritical + an INT 24h code to raise that critical error first (the
    // call is tried again while the handler answers Retry); 0 does the call.
    static constexpr int kCritical = 0x100;
    std::function<int(platform::DosOp op, const std::string& name)> fault;
    long free_bytes = -1;  // >= 0: bytes the disk still takes; a write stores what fits
    bool has_rename = true;
    int renames_that_work = -1;  // from then on every rename answers access denied

    // What the program asked.
    int creates = 0;
    int opens = 0;
    int open_handles = 0;
    int writes = 0;
    std::vector<int> drives_selected;
    std::vector<std::string> directories_changed;
    platform::OpenMode last_mode = platform::OpenMode::kRead;

    std::uint8_t current_drive() override { return drive_; }
    int select_drive(std::uint8_t drive) override;
    int current_directory(std::uint8_t drive, std::string& path) override;
    int change_directory(const std::string& path) override;
    int create(const std::string& name, std::uint8_t attributes, std::uint16_t& handle) override;
    int open(const std::string& name, platform::OpenMode mode, std::uint16_t& handle) override;
    int read(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t count,
             std::uint16_t& done) override;
    int write(std::uint16_t handle, const std::uint8_t* buffer, std::uint16_t count,
              std::uint16_t& done) override;
    int close(std::uint16_t handle) override;
    int remove(const std::string& name) override;
    int rename(const std::string& from, const std::string& to) override;
    int seek(std::uint16_t handle, std::int32_t offset, platform::SeekOrigin origin,
             std::uint32_t& position) override;
    int device_info(std::uint16_t, std::uint16_t& info) override {
        info = 0;
        return 0;
    }
    int set_device_info(std::uint16_t, std::uint16_t) override { return 0; }
    int find_first(const std::string& pattern, std::uint8_t attributes,
                   platform::FindData& found) override;
    int find_next(platform::FindData& found) override;
    int disk_space(std::uint8_t drive, platform::DiskSpace& space) override;
    platform::DosDate date() override { return {2003, 3, 7, 5}; }
    platform::DosTime time() override { return {12, 0, 0, 0}; }
    void set_critical_error_handler(platform::CriticalErrorHandler handler) override {
        handler_ = std::move(handler);
    }

  private:
    struct Where {
        std::string dir;   // "C:\\KVX"
        std::string leaf;  // "NAME.EXT", upper case; empty for a directory path
    };
    struct Handle {
        std::string dir, leaf;
        std::size_t pos = 0;
    };
    struct Search {
        std::vector<platform::FindData> found;
        std::size_t next = 0;
    };

    std::string absolute(const std::string& path) const;
    Where where(const std::string& name) const;
    // Runs the fault switch for a call; 0 to go on, else the answer.
    int faulted(platform::DosOp op, const std::string& name);

    std::uint8_t drive_ = 2;
    std::map<std::uint8_t, std::string> current_;  // drive -> directory below its root
    std::map<std::string, Files> dirs_;
    std::map<std::uint16_t, Handle> handles_;
    std::map<std::uint32_t, Search> searches_;
    std::uint32_t next_search_ = 1;
    platform::CriticalErrorHandler handler_;
};

}  // namespace korvex::test
