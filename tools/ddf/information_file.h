// GMSYST.INF: one record of text lines per field name, stored scrambled.
#pragma once

#include <string>
#include <vector>

#include "source_text.h"

namespace ddf {

struct InformationRecord {
    int index = 0;  // field name index 1..227
    std::vector<std::string> lines;
};

inline constexpr std::size_t kMaxInformationLine = 180;

Outcome<std::vector<InformationRecord>> parse_information(std::string_view text,
                                                          std::string_view file);
Bytes encode_information(const std::vector<InformationRecord>& records);
Outcome<std::vector<InformationRecord>> decode_information(const Bytes& b, std::string_view file);
std::string write_information(const std::vector<InformationRecord>& records);

std::uint8_t scramble_byte(std::uint8_t c);
std::uint8_t unscramble_byte(std::uint8_t s);

}  // namespace ddf
