// The whole program with the GM_TOOLS of tests/fixtures/vin, for the disk
// screen's items: data files built here, the keys from the main menu's Disk.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "support/vin_program.h"

namespace korvex::test {

// The default VIN confirmed: GM6TBI1 (8-byte frames, no DERM) under the main menu.
inline const std::string kToMainMenu = std::string(kToVinEntry) + "key Enter\nkey Enter\n";

// Disk from the main menu, the keys, Exit from the disk screen, then leave.
inline std::string from_disk(const std::string& keys) {
    return kToMainMenu + "key d\n" + keys + "key e\n" + kLeaveProgram;
}

// A buffer file of system GM6PFI4 (a 1986 PONTIAC in the header): frame i
// holds i, i+1, ... so every frame tells its place.
inline DataFile buffer_file(u16 record_length, u16 prestore_length, u16 frame_length = 8) {
    DataFile f;
    f.kind = kBufferFileKind;
    std::memcpy(f.definition_name.data(), "GM6PFI4.DDF", 11);
    f.year_offset = 25;  // "1986"
    f.make_offset = 11;  // "PONTIAC   "
    f.displacement_offset = 0;
    std::memcpy(f.vin.data(), "1G2PF37R6GP200002", 17);
    f.frame_length = frame_length;
    f.record_length = record_length;
    f.prestore_length = prestore_length;
    for (u32 i = 0; i < record_length; ++i)
        for (u32 k = 0; k < frame_length; ++k) f.frames.push_back(static_cast<u8>(i + k));
    return f;
}

inline std::string file_text(const DataFile& f) {
    const auto bytes = data_file_bytes(f);
    return {bytes.begin(), bytes.end()};
}

inline std::vector<u8> frame_bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace korvex::test
