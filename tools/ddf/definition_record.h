// One definition record (an ECM system or an air-bag module): its source form,
// its binary form in the master files, and the checks between them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "source_text.h"

namespace ddf {

inline constexpr std::uint8_t kBits = 0xE1;
inline constexpr std::uint8_t kValue = 0xE3;
inline constexpr std::uint8_t kCurrent = 0xE5;
inline constexpr std::uint8_t kHistory = 0xE7;
inline constexpr std::uint8_t kProm = 0xE9;
inline constexpr std::uint8_t kEnd = 0xFA;
inline constexpr std::uint8_t kEmpty = 0xFE;
inline constexpr std::uint8_t kRecordStart = 0xE7;

inline constexpr std::uint8_t kSlotMode = 0xF0;
inline constexpr std::uint8_t kSlotProm = 0xF1;

inline constexpr std::size_t kMaxLayoutBytes = 100;
inline constexpr std::size_t kMaxLayoutFields = 300;
inline constexpr std::size_t kMaxDermBytes = 30;
inline constexpr std::size_t kMaxDermFields = 120;
inline constexpr std::size_t kMaxRecordBytes = 5120;

struct BitEntry {
    bool used = false;
    std::uint8_t code = 0;  // bit code, or trouble-code text number for code bytes
    std::uint8_t name = 0;
    std::uint8_t slot = 0;
};

struct LayoutByte {
    std::uint8_t kind = kValue;
    std::uint8_t code = 0;  // value code (E3), 1/2 for the PROM half (E9)
    std::uint8_t slot = 0;
    std::uint8_t name = 0;
    std::array<BitEntry, 8> bits{};
    int line = 0;  // source line, 0 when read from a binary file
};

struct DefinitionRecord {
    std::string id;  // 7 characters
    std::array<std::uint8_t, 5> reserved{};
    std::uint8_t link_type = 0;
    std::uint8_t mode_variant = 0;
    std::uint8_t message_set = 0;
    std::uint8_t has_derm = 0;
    std::uint8_t codes_erasable = 0;
    std::uint8_t code_text_set = 0;
    std::vector<LayoutByte> layout;
    int frame_line = 0;
    int header_line = 0;  // line of the first header statement after the identifier

    bool is_derm() const { return id.rfind("GMADRM", 0) == 0; }
    std::size_t field_count() const;
};

// Source text -> record, with every check that needs no other record.
Outcome<DefinitionRecord> parse_definition(std::string_view text, std::string_view file);
// The same checks on a record however it was obtained.
std::string check_definition(const DefinitionRecord& r, std::string_view file);
Bytes encode_definition(const DefinitionRecord& r);
// Binary record (E7h ... FAh) -> record; refuses what the program would refuse.
Outcome<DefinitionRecord> decode_definition(const Bytes& b, std::string_view file);
// Canonical source text, with generated comments.
std::string write_definition(const DefinitionRecord& r);

// Splits a master image into records the way the program's record copy does:
// from E7h up to an FAh directly followed by E7h "GM", or the end of the image.
Outcome<std::vector<Bytes>> split_master(const Bytes& image, std::string_view file);

}  // namespace ddf
