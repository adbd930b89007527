// One parallel port through Linux ppdev (/dev/parportN): opened and claimed
// exclusively, its three registers read and written by ioctl, and released on
// every way out: the destructor, and the signals that end the program (the
// lines are put at rest first, so a mode line does not stay on in the car).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace korvex::host {

class ParportDevice {
  public:
    ParportDevice() = default;
    ~ParportDevice() { release(); }
    ParportDevice(const ParportDevice&) = delete;
    ParportDevice& operator=(const ParportDevice&) = delete;

    // Opens and claims `path`; false with a one-line reason in error().
    bool claim(const std::string& path);
    // Puts the lines at rest (data 00h, control 0Fh), releases and closes.
    void release();
    bool claimed() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

    // Register 0 data, 1 status, 2 control, as the PC's registers read.
    std::uint8_t read(int reg);
    void write(int reg, std::uint8_t value);

  private:
    int fd_ = -1;
    int slot_ = -1;  // in the table the signal handler releases
    std::string path_;
    std::string error_;
    std::uint8_t control_ = 0;
    bool reverse_ = false;
};

// The ppdev device for the port whose data register is `base`: the one given
// on the command line, else the one whose base address the kernel lists under
// `sys_root` (/proc/sys/dev/parport/parportN/base-addr), else /dev/parport0 for
// 378h, the usual port. Empty when there is none.
std::string parport_device_for(std::uint16_t base,
                               const std::map<std::uint16_t, std::string>& given,
                               const std::string& sys_root = "/proc/sys/dev/parport",
                               const std::string& dev_root = "/dev");

}  // namespace korvex::host
