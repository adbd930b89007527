// The byte layouts of the two settings files, GMDFLT.DAT (143 bytes) and
// GMOPTN.DAT (22 bytes), as pure functions over byte arrays: building them,
// checking what was read, taking the values out. Numbers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "state/types.h"

namespace korvex {

namespace cfg {
inline constexpr std::size_t kSize = 143;
inline constexpr std::size_t kIdentity = 0;      // 10 bytes "GMDFLT.DAT"
inline constexpr std::size_t kVin = 10;          // 17 upper-case letters and digits
inline constexpr std::size_t kVinEnd = 27;       // 0
inline constexpr std::size_t kPageLength = 28;   // 25 to 99
inline constexpr std::size_t kVehiclePort = 29;  // 0 to 2: Lpt1 to Lpt3
inline constexpr std::size_t kPrinterPort = 30;  // 0 to 4: Lpt1 to Lpt3, Com1, Com2
inline constexpr std::size_t kDataDir = 31;      // 41 bytes, at most 40 characters, NUL-padded
inline constexpr std::size_t kDataDirField = 41;
inline constexpr std::size_t kSubtitle = 72;  // 71 bytes, at most 70 characters, NUL-padded
inline constexpr std::size_t kSubtitleField = 71;
inline constexpr std::size_t kVinLength = 17;
inline constexpr u8 kMinPageLength = 25;
inline constexpr u8 kMaxPageLength = 99;
}  // namespace cfg

namespace opt {
inline constexpr std::size_t kSize = 22;
inline constexpr std::size_t kIdentity = 0;         // 10 bytes "GMOPTN.DAT"
inline constexpr std::size_t kAttr = 10;            // bits 0-3 foreground, 4-6 background, 7 blink
inline constexpr std::size_t kPromptsFlash = 11;    // 1 flashing, 0 steady
inline constexpr std::size_t kSoundOn = 12;         // 1 on, 0 off
inline constexpr std::size_t kMetricUnits = 13;     // 0 English, 1 Metric
inline constexpr std::size_t kTriggerSource = 14;   // 0 to 3
inline constexpr std::size_t kPrestore = 15;        // u16
inline constexpr std::size_t kRecord = 17;          // u16
inline constexpr std::size_t kColourScheme = 19;    // 0 to 3
inline constexpr std::size_t kGraphicPrinter = 20;  // 0 Epson, otherwise HP LaserJet
inline constexpr std::size_t kSampleDivisor = 21;   // 1 to 9
inline constexpr u16 kMaxPrestore = 50;
}  // namespace opt

// The verdict on a settings file as read: 0 sound, otherwise the error number
// to report (21 identity text wrong, 19 too short or a value out of its range),
// with the reason for the log and the tests.
struct SettingsVerdict {
    u8 error = kStatusOk;
    std::string_view reason;
    bool ok() const { return error == kStatusOk; }
};

struct ConfigurationValues {
    std::string_view vin = "1G2NE27R1GC100001";
    u8 page_length = 66;
    u8 vehicle_port = 1;        // Lpt2, the usual port of PCs and laptops
    u8 printer_port = 0;        // Lpt1
    std::string_view data_dir;  // empty = the start directory
    std::string_view subtitle;  // empty = no subtitle
};

// Values longer than their field are cut to it; the VIN is padded with '0'.
std::array<u8, cfg::kSize> configuration_bytes(const ConfigurationValues& v);
std::array<u8, cfg::kSize> default_configuration_bytes();
SettingsVerdict check_configuration_bytes(const u8* data, std::size_t length);

struct OptionValues {
    u8 attr = 0x07;
    u8 prompts_flash = 1;
    u8 sound_on = 1;
    u8 metric_units = 0;
    u8 trigger_source = 0;
    u16 prestore_length = 16;
    u16 record_length = 65535;
    u8 colour_scheme = 0;
    u8 graphic_printer = 0;
    u8 sample_divisor = 1;
};

std::array<u8, opt::kSize> options_bytes(const OptionValues& v);
std::array<u8, opt::kSize> default_options_bytes();
SettingsVerdict check_options_bytes(const u8* data, std::size_t length);
// Reads the 12 option bytes; the caller has checked them.
OptionValues parse_options_bytes(const u8* data);

}  // namespace korvex
