// The shipped demo system GM6TBI1 (frame of 20 bytes, data slots 1 to 22)
// loaded in a whole-program harness, with a capture store set up as a retrieve
// of a buffer file leaves it: R frames in time order from slot 0, P of them
// before the trigger frame.
#pragma once

#include <string>
#include <vector>

#include "shell/errors.h"
#include "shell/files.h"
#include "shell/program.h"
#include "state/program_state.h"
#include "vehicle/definition_files.h"

namespace korvex::test {

inline constexpr u16 kDemoFrameLength = 20;

// Frame k of the known record (k = 0 to 4), byte by byte as GM6TBI1 reads it.
inline std::vector<u8> demo_frame(int k) {
    std::vector<u8> f(kDemoFrameLength, 0);
    f[0] = k == 1 ? 0x48 : 0x00;     // bit 3 factory test, bit 6 battery high
    f[3] = static_cast<u8>(10 + k);  // idle air position, a count
    f[5] = static_cast<u8>(40 + k);  // vehicle speed, MPH
    f[6] = 128;                      // MAP sensor: 196 x 128 / 100 = 250.88, 2.51 V
    f[7] = static_cast<u8>(32 + k);  // engine speed: 25 x
    f[8] = 25;                       // throttle sensor: 196 x 25 / 100 = 49, 0.49 V
    f[9] = 128;                      // integrator
    f[11] = k == 2 ? 0x81 : 0x00;    // current codes: bit 0 (24), bit 7 (12)
    f[12] = k == 3 ? 0x01 : 0x00;    // bit 0 (42)
    f[14] = k == 4 ? 0xFF : 0x00;    // every flag, and battery " Low" over slot 10
    f[15] = 0x08;                    // power steering switch on
    f[17] = 142;                     // battery voltage 14.2
    f[18] = 128;                     // block learn multiplier
    return f;
}

// What program_main sets up before any command: the start directory, the
// capture memory and the device-error dialog.
inline void start_like_the_program(Context& cx) {
    auto& st = cx.st;
    cx.pf.dos.set_critical_error_handler(
        [&cx](int code, u16 info) { return critical_error_handler(cx, code, info); });
    allocate_capture_memory(cx);
    const u8 drive = cx.pf.dos.current_drive();
    st.start_drive = st.data_drive = static_cast<char>('A' + drive);
    std::string dir;
    cx.pf.dos.current_directory(drive, dir);
    st.start_dir.fill('\0');
    st.start_dir[0] = '\\';
    std::copy_n(dir.begin(), std::min(dir.size(), st.start_dir.size() - 2),
                st.start_dir.begin() + 1);
    std::copy_n(st.start_dir.begin(), st.start_dir.size(), st.data_dir.begin());
}

// Loads GM6TBI1 and places the frames in slots 0 on, record_length R, pre-store P.
inline bool load_demo_record(Context& cx, u16 r, u16 p) {
    auto& st = cx.st;
    set_current_filename(cx, "GM6TBI1");
    if (load_system_definition(cx) != kStatusOk) return false;
    select_code_texts(cx, st.code_text_set);
    for (u16 i = 0; i < r; ++i) {
        const auto f = demo_frame(i % 5);
        std::copy(f.begin(), f.end(), st.capture_memory.begin() + i * kDemoFrameLength);
    }
    st.record_length = r;
    st.prestore_length = p;
    return true;
}

}  // namespace korvex::test
