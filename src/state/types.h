// Small shared types of the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvex {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i16 = std::int16_t;
using i32 = std::int32_t;

// StatusCode values: 0 done, FFh cancelled (or an error already shown), 1 to 63
// an error number of the error table.
inline constexpr u8 kStatusOk = 0x00;
inline constexpr u8 kStatusCancelled = 0xFF;

// One-byte results of the line operations.
inline constexpr u8 kLineOk = 0x00;
inline constexpr u8 kLineFailed = 0xFF;

// Error numbers of the program's own (the rest are DOS numbers).
namespace err {
inline constexpr u8 kDataError = 19;        // "DATA ERROR IN" + file name
inline constexpr u8 kModelNotFound = 20;    // "CANNOT LOCATE PROPER MODEL, CHECK VIN ENTRY"
inline constexpr u8 kFileIdMismatch = 21;   // "FILE ID MISMATCH IN" + file name
inline constexpr u8 kCriticalBase = 22;     // DOS critical-error code + 22
inline constexpr u8 kModeSelection = 60;    // "ECM MODE SELECTION ERROR"
inline constexpr u8 kCableNotPresent = 61;  // "VEHICLE COMMUNICATION CABLE NOT PRESENT"
inline constexpr u8 kDiskFull = 62;         // "DISK FULL"
inline constexpr u8 kMasterDataError = 63;  // "DATA ERROR IN MASTER DDF FILE"
}  // namespace err

inline u16 read_le16(const u8* p) {
    return static_cast<u16>(p[0] | (p[1] << 8));
}
inline void write_le16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v & 0xFF);
    p[1] = static_cast<u8>(v >> 8);
}
inline u32 read_le32(const u8* p) {
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}
inline void write_le32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

}  // namespace korvex
