// Fields of ProgramState: Reference and definition files and the loaded SystemDefinition.
#pragma once

#include <array>

#include "state/types.h"

namespace korvex {

struct Context;
// The same type as Formatter (decode/formatter.h), spelt here because that
// header needs the whole ProgramState.
using FieldFormatter = void (*)(Context& cx, u8 raw, u8 previous, u16 pos);

// Byte kinds of a frame layout: the codes the definition records use.
inline constexpr u8 kKindBitFlags = 0xE1;
inline constexpr u8 kKindValueByte = 0xE3;
inline constexpr u8 kKindCurrentCodes = 0xE5;
inline constexpr u8 kKindHistoryCodes = 0xE7;
inline constexpr u8 kKindPromIdByte = 0xE9;
inline constexpr u8 kLayoutEnd = 0xFA;

// Slots that are not data-screen cells.
inline constexpr u8 kSlotNotShown = 0x00;
inline constexpr u8 kSlotEcmMode = 0xF0;
inline constexpr u8 kSlotPromId = 0xF1;

inline constexpr std::size_t kMaxFrameLayout = 100;
inline constexpr std::size_t kMaxFields = 300;
inline constexpr std::size_t kMaxDermLayout = 40;
inline constexpr std::size_t kMaxDermFields = 120;
inline constexpr std::size_t kFrameBufferSize = 180;
inline constexpr std::size_t kMaxRefRecords = 4;
inline constexpr std::size_t kRefRecordSize = 11;

struct FrameLayout {
    u8 kind = 0;         // kKindBitFlags .. kKindPromIdByte
    u8 first_field = 0;  // index of the byte's first FieldDefinition
};

struct FieldDefinition {
    FieldFormatter formatter = nullptr;  // nullptr only for code bits, which have no formatter
    u8 name_index = 0;  // field name 1..227; trouble-code number for code bits; 1/2 for PROM ID
    u8 slot = 0;        // 1..60 screen slot, F0h ECM mode, F1h PROM ID, 0 not shown
    u8 conversion_code = 0;  // kept for ValueByte fields (dBase decimal count)
};

struct DermLayout {
    u8 kind = 0;        // kKindValueByte, kKindCurrentCodes or kKindHistoryCodes
    u8 first_code = 0;  // index into derm_code_names of the byte's first code bit
};

// The loaded ECM system. Loading builds a whole one and assigns it, so a
// failed load never leaves half a definition behind the identifier.
struct SystemDefinition {
    std::array<char, 8> system_id{};         // 7 characters, NUL-terminated
    std::array<char, 12> definition_name{};  // system_id + ".DDF", NUL-terminated
    u8 link_type = 0;
    u8 mode_variant = 0;
    u8 message_set = 0;
    u8 has_derm = 0;
    u8 codes_erasable = 0;
    u8 code_text_set = 0;
    u8 has_history_codes = 0;
    std::array<FrameLayout, kMaxFrameLayout> frame_layout{};
    std::array<FieldDefinition, kMaxFields> fields{};
    u16 frame_length = 0;
    u16 field_count = 0;
    u8 derm_link_type = 0;
    u8 derm_mode_variant = 0;
    u8 derm_message_set = 0;
    std::array<DermLayout, kMaxDermLayout> derm_layout{};
    std::array<u8, kMaxDermFields> derm_code_names{};
    u16 derm_frame_length = 0;
    u16 derm_field_count = 0;
};

struct DefinitionState : SystemDefinition {
    // VIN reference lookup: for the choice form the 11 bytes from "m" on,
    // for the single form the 7 bytes from the system code on.
    u8 ref_count = 0;
    std::array<std::array<u8, kRefRecordSize>, kMaxRefRecords> ref_records{};

    // Length of the definition record held in io_block after copy_definition_record.
    u16 definition_record_length = 0;
    // Length the master image was read with (the exchange command writes it back).
    u32 master_image_length = 0;

    // The current trouble-code text set, '$'-ended texts copied by
    // select_code_texts; 8215 bytes hold the larger set, one more keeps a NUL after it.
    std::array<char, 8216> code_texts{};

    std::array<u8, kFrameBufferSize> current_frame{};
    std::array<u8, kFrameBufferSize> previous_frame{};
};

}  // namespace korvex
