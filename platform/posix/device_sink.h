// Where bytes written to a DOS device go: a file, a device file or a spooler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvex::platform {

class DeviceSink {
  public:
    virtual ~DeviceSink() = default;
    // Each returns 0 or the errno of the failure; a failed call may be repeated.
    virtual int open() = 0;
    virtual int write(const std::uint8_t* data, std::size_t count, std::size_t& done) = 0;
    // Delivers what the sink holds and releases it.
    virtual int close() = 0;
    virtual bool is_open() const = 0;
    // Drops what is held (the user gave up on it).
    virtual void discard() {}
};

// target: "|command" (run through /bin/sh at close, the bytes on its input,
// its output discarded), "" (the bit bucket), or a path: a character device is
// written as it is, anything else is a file created when missing and appended to.
std::unique_ptr<DeviceSink> make_device_sink(const std::string& target);

}  // namespace korvex::platform
