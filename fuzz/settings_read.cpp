// The settings files' read path, as the program starts: GMDFLT.DAT and
// GMOPTN.DAT with any contents (the first two input bytes give the length of
// the configuration part, low first; the rest is the options file) are read
// through the file services, checked, reported (each message acknowledged with
// Esc) and applied. Whatever was applied is in range.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "config/configuration.h"
#include "config/options.h"
#include "tests/support/test_machine.h"

namespace {

// Two files in GM_TOOLS, one handle at a time.
class SettingsDos : public korvex::test::NoDos {
  public:
    std::string config, options;
    int change_directory(const std::string&) override { return 0; }
    int open(const std::string& name, korvex::platform::OpenMode, std::uint16_t& h) override {
        if (name == "GMDFLT.DAT")
            file_ = &config;
        else if (name == "GMOPTN.DAT")
            file_ = &options;
        else
            return 2;
        at_ = 0;
        h = 5;
        return 0;
    }
    int read(std::uint16_t h, std::uint8_t* buffer, std::uint16_t count,
             std::uint16_t& done) override {
        if (h != 5 || !file_) return 6;
        done = static_cast<std::uint16_t>(std::min<std::size_t>(count, file_->size() - at_));
        std::copy_n(file_->data() + at_, done, buffer);
        at_ += done;
        return 0;
    }
    int close(std::uint16_t h) override {
        if (h != 5 || !file_) return 6;
        file_ = nullptr;
        return 0;
    }

  private:
    const std::string* file_ = nullptr;
    std::size_t at_ = 0;
};

struct Run {
    korvex::platform::TextVideo video;
    korvex::test::QueueKeyboard keys;
    korvex::platform::InertMachine machine;
    SettingsDos dos;
    korvex::platform::Platform pf{video, keys, machine, dos};
    korvex::ProgramState st;
    korvex::Context cx{st, pf};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvex;
    if (size < 2) return 0;
    const std::size_t split = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    auto run = std::make_unique<Run>();
    run->dos.config.assign(reinterpret_cast<const char*>(data + 2), split);
    run->dos.options.assign(reinterpret_cast<const char*>(data + 2 + split), size - 2 - split);
    for (int i = 0; i < 8; ++i) run->keys.push(platform::scan::kEsc);
    auto& st = run->st;
    st.start_dir[0] = '\\';
    st.start_drive = st.data_drive = 'C';
    try {
        if (read_configuration_file(run->cx)) {
            apply_configuration(run->cx);
            if (st.page_length < 25 || st.page_length > 99 || st.vehicle_port > 2 ||
                st.printer_port > 4 || st.data_dir.back() != '\0')
                __builtin_trap();
        }
        if (read_options_file(run->cx)) {
            apply_options(run->cx);
            if (st.sample_divisor < 1 || st.sample_divisor > 9 || st.trigger_source > 3)
                __builtin_trap();
        }
    } catch (const platform::ProgramTerminated&) {
        __builtin_trap();  // more messages than an error per file
    }
    return 0;
}
