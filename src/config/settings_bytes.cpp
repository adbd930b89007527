/*
 * Converts settings between value structs and the fixed byte arrays of the two files, without
 * touching files or program state. Building starts from a zeroed array and writes each value at
 * its offset, cutting text but not checking number ranges. Reading goes the other way in two
 * steps: a check function must accept the bytes before their values are used. The checks stop at
 * the first fault and return one verdict with its reason.
 */
#include "config/settings_bytes.h"

#include <algorithm>
#include <cstring>

namespace korvex {

namespace {

constexpr std::string_view kConfigIdentity = "GMDFLT.DAT";
constexpr std::string_view kOptionsIdentity = "GMOPTN.DAT";

// Writes no terminator and leaves the rest of the field as it was, so the caller prepares the
// padding. The test for zero matters because an empty string_view may hold a null pointer, which
// memcpy must not be given.
void put_text(u8* field, std::size_t room, std::string_view text) {
    const std::size_t n = std::min(text.size(), room);
    if (n != 0) std::memcpy(field, text.data(), n);
}

// Reads identity.size() bytes, so callers test the length first.
bool identity_matches(const u8* data, std::string_view identity) {
    return std::memcmp(data, identity.data(), identity.size()) == 0;
}

bool is_vin_char(u8 c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

SettingsVerdict refuse(u8 error, std::string_view reason) {
    return {error, reason};
}

}  // namespace

// Numbers are stored as given: a page length of 10 would be written here and refused by
// check_configuration_bytes on the next read.
std::array<u8, cfg::kSize> configuration_bytes(const ConfigurationValues& v) {
    std::array<u8, cfg::kSize> b{};
    put_text(&b[cfg::kIdentity], kConfigIdentity.size(), kConfigIdentity);
    // The VIN has no padding of its own in the check, so the field is filled with '0' before the
    // text goes over it: "ABC" becomes ABC followed by fourteen zeros.
    std::fill_n(&b[cfg::kVin], cfg::kVinLength, static_cast<u8>('0'));
    put_text(&b[cfg::kVin], cfg::kVinLength, v.vin);
    b[cfg::kPageLength] = v.page_length;
    b[cfg::kVehiclePort] = v.vehicle_port;
    b[cfg::kPrinterPort] = v.printer_port;
    // Leaving out the last byte of the field keeps it 0 from the initialisation, which the check
    // demands as terminator.
    put_text(&b[cfg::kDataDir], cfg::kDataDirField - 1, v.data_dir);
    put_text(&b[cfg::kSubtitle], cfg::kSubtitleField - 1, v.subtitle);
    return b;
}

// The empty braces select the member initialisers of ConfigurationValues, so defaults are changed
// there.
std::array<u8, cfg::kSize> default_configuration_bytes() {
    return configuration_bytes({});
}

SettingsVerdict check_configuration_bytes(const u8* data, std::size_t length) {
    // The length test comes first so that the comparison stays inside the data. A 5-byte file is
    // therefore an identity mismatch, while a 60-byte file with the right identity is a data
    // error. Extra bytes after the layout are accepted.
    if (length < kConfigIdentity.size() || !identity_matches(data, kConfigIdentity))
        return refuse(err::kFileIdMismatch, "identity text is not GMDFLT.DAT");
    if (length < cfg::kSize) return refuse(err::kDataError, "file shorter than 143 bytes");
    for (std::size_t i = 0; i < cfg::kVinLength; ++i)
        if (!is_vin_char(data[cfg::kVin + i]))
            return refuse(err::kDataError, "default VIN is not 17 upper-case letters and digits");
    if (data[cfg::kVinEnd] != 0) return refuse(err::kDataError, "default VIN is not terminated");
    if (data[cfg::kPageLength] < cfg::kMinPageLength ||
        data[cfg::kPageLength] > cfg::kMaxPageLength)
        return refuse(err::kDataError, "page length outside 25 to 99");
    if (data[cfg::kVehiclePort] > 2)
        return refuse(err::kDataError, "vehicle port outside Lpt1 to Lpt3");
    if (data[cfg::kPrinterPort] > 4)
        return refuse(err::kDataError, "printer port outside Lpt1 to Com2");
    // Only the last byte of the field, offset 71, is tested: a 0 there guarantees that the text
    // ends within its 41 bytes.
    if (data[cfg::kDataDir + cfg::kDataDirField - 1] != 0)
        return refuse(err::kDataError, "data directory path longer than 40 characters");
    if (data[cfg::kSubtitle + cfg::kSubtitleField - 1] != 0)
        return refuse(err::kDataError, "report subtitle longer than 70 characters");
    return {};
}

std::array<u8, opt::kSize> options_bytes(const OptionValues& v) {
    std::array<u8, opt::kSize> b{};
    put_text(&b[opt::kIdentity], kOptionsIdentity.size(), kOptionsIdentity);
    b[opt::kAttr] = v.attr;
    b[opt::kPromptsFlash] = v.prompts_flash;
    b[opt::kSoundOn] = v.sound_on;
    b[opt::kMetricUnits] = v.metric_units;
    b[opt::kTriggerSource] = v.trigger_source;
    // The low byte goes first: the default 16 is stored as 0x10 at offset 15 and 0x00 at offset
    // 16.
    write_le16(&b[opt::kPrestore], v.prestore_length);
    write_le16(&b[opt::kRecord], v.record_length);
    b[opt::kColourScheme] = v.colour_scheme;
    b[opt::kGraphicPrinter] = v.graphic_printer;
    b[opt::kSampleDivisor] = v.sample_divisor;
    return b;
}

std::array<u8, opt::kSize> default_options_bytes() {
    return options_bytes({});
}

SettingsVerdict check_options_bytes(const u8* data, std::size_t length) {
    if (length < kOptionsIdentity.size() || !identity_matches(data, kOptionsIdentity))
        return refuse(err::kFileIdMismatch, "identity text is not GMOPTN.DAT");
    if (length < opt::kSize) return refuse(err::kDataError, "file shorter than 22 bytes");
    // Parsing before the range checks is possible because the size test above covers the highest
    // offset read, 21.
    const OptionValues v = parse_options_bytes(data);
    if (v.prompts_flash > 1 || v.sound_on > 1 || v.metric_units > 1)
        return refuse(err::kDataError, "prompts, sound or units flag not 0 or 1");
    if (v.trigger_source > 3) return refuse(err::kDataError, "trigger source outside 0 to 3");
    // A ring that does not end before the record would run the capture past its memory.
    if (v.prestore_length < 1 || v.prestore_length > opt::kMaxPrestore)
        return refuse(err::kDataError, "pre-store length outside 1 to 50");
    // With a pre-store length of 16, a record length of 16 is refused and 17 passes.
    if (v.record_length <= v.prestore_length)
        return refuse(err::kDataError, "record length not above the pre-store length");
    if (v.colour_scheme > 3) return refuse(err::kDataError, "graph colour scheme outside 0 to 3");
    if (v.sample_divisor < 1 || v.sample_divisor > 9)
        return refuse(err::kDataError, "sample divisor outside 1 to 9");
    return {};
}

// Has no length parameter, so data must hold at least 22 bytes.
OptionValues parse_options_bytes(const u8* data) {
    OptionValues v;
    v.attr = data[opt::kAttr];
    v.prompts_flash = data[opt::kPromptsFlash];
    v.sound_on = data[opt::kSoundOn];
    v.metric_units = data[opt::kMetricUnits];
    v.trigger_source = data[opt::kTriggerSource];
    v.prestore_length = read_le16(&data[opt::kPrestore]);
    v.record_length = read_le16(&data[opt::kRecord]);
    v.colour_scheme = data[opt::kColourScheme];
    v.graphic_printer = data[opt::kGraphicPrinter];
    v.sample_divisor = data[opt::kSampleDivisor];
    return v;
}

}  // namespace korvex
