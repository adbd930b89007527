// The VIN reference files GMVN1.REF and GMVN2.REF: "GMVINREF", then records
// that each begin with "@", ended by "*".
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "state/definition_state.h"
#include "vehicle/parse_verdict.h"

namespace korvex {

inline constexpr std::size_t kReferenceFileLimit = 5120;  // bytes of the file that are used

struct ReferenceMatch {
    ParseOutcome outcome;
    u8 ref_count = 0;
    std::array<std::array<u8, kRefRecordSize>, kMaxRefRecords> ref_records{};
};

// File name of the reference file for a model-year character.
const char* reference_file_name(char model_year);

// Finds the records of (model_year, engine) in the file's bytes. Errors:
// 21 wrong identity, 20 no record, 19 a record or the list cut off by the end
// of the bytes, or more choice records than ref_records holds.
ReferenceMatch parse_vin_reference(std::span<const u8> file, char model_year, char engine);

struct SystemVin {
    std::string vin;      // "" when no record of the system's model year names it
    bool choice = false;  // the system is one engine of the VIN's choice list
};

// A VIN that the file's records lead to system_id ("GM", year code, the four
// characters a record names): template_vin (17 characters) with the engine and
// model-year characters of such a record. The template's own engine comes
// first, then a single record before a place in a choice list.
SystemVin vin_selecting(std::span<const u8> file, std::string_view system_id,
                        std::string_view template_vin);

}  // namespace korvex
