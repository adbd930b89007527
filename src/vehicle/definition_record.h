// Definition records of the master files GMMASTR1.DDF / GMMASTR2.DDF: E7h, the
// 7-character identifier, a header, the frame layout list ended by FAh. The
// air-bag module records ("GMADRM" and a digit) share the header.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "state/definition_state.h"
#include "vehicle/parse_verdict.h"

namespace korvex {

// A master file is read whole; its records are found by scanning their identifiers,
// so its size is bounded only by the memory that holds the image.
inline constexpr std::size_t kMasterImageLimit = std::size_t{1} << 20;
inline constexpr std::size_t kDefinitionRecordLimit = 5120;  // the size of io_block
inline constexpr std::size_t kIdentifierLength = 7;
inline constexpr std::size_t kLayoutStart = 19;
inline constexpr u8 kRecordStart = 0xE7;
inline constexpr u8 kEmptyBit = 0xFE;

// Header value ranges.
inline constexpr u8 kLinkTypeFirst = 1;
inline constexpr u8 kLinkTypeLast = 5;
inline constexpr u8 kModeVariantLast = 8;
inline constexpr u8 kMessageSetLast = 24;

// GMMASTR2.DDF for year code F and above, else GMMASTR1.DDF.
const char* master_file_name(char year_code);

// Position of E7h followed by the identifier's 7 characters.
std::optional<std::size_t> find_record_in_image(std::span<const u8> image,
                                                std::string_view identifier);

// Length of the record that starts at position: up to and including an FAh
// that is directly followed by E7h "GM", or to the end of the image.
// Invalid (19) when it is longer than kDefinitionRecordLimit.
struct RecordExtent {
    ParseOutcome outcome;
    std::size_t length = 0;
};
RecordExtent record_extent(std::span<const u8> image, std::size_t position);

// Builds the system part of out (header, frame layout, fields) from a system
// record. On failure out is left partly written; callers parse into a copy.
ParseOutcome parse_system_record(std::span<const u8> record, SystemDefinition& out);

// Builds the DERM part of out from an air-bag module record.
ParseOutcome parse_derm_record(std::span<const u8> record, SystemDefinition& out);

}  // namespace korvex
