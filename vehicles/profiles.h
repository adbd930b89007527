// The simulated vehicles, each named after the data stream its ECM sends.
#pragma once

#include <cstdint>
#include <memory>

#include "vehicles/bus8192.h"
#include "vehicles/stream160.h"

namespace korvex::vehicles {

// PROM identifications the simulated ECMs report.
inline constexpr std::uint16_t kA001PromId = 0x10E1;
inline constexpr std::uint16_t kA143PromId = 0x2A3C;
inline constexpr std::uint16_t kA140PromId = 0x3B17;
inline constexpr std::uint16_t kA135PromId = 0x1D42;
inline constexpr std::uint16_t kA028PromId = 0x0E6C;
inline constexpr std::uint16_t kA138PromId = 0x5B08;
inline constexpr std::uint16_t kA172PromId = 0x4A21;
inline constexpr std::uint16_t kA217PromId = 0x1FC7;  // as in the captured 1994 truck
inline constexpr std::uint16_t kA207PromId = 0x6E31;
inline constexpr std::uint16_t kA095PromId = 0x2B90;
inline constexpr std::uint16_t kA112PromId = 0x3C05;
inline constexpr std::uint16_t kA023PromId = 0x4D12;
inline constexpr std::uint16_t kA051PromId = 0x5E27;
inline constexpr std::uint16_t kA054PromId = 0x6F34;
inline constexpr std::uint16_t kA072PromId = 0x7A49;
inline constexpr std::uint16_t kA253PromId = 0x2E4D;
inline constexpr std::uint16_t kA253CalPromId = 0x91A6;  // the calibration PROM, not shown
inline constexpr std::uint16_t kA225PromId = 0x4D62;

// DATA STREAM A1 (160 baud).
extern const Stream160Profile kA001;

// The data bytes of each 8192-baud reply (after the identifier, length and
// mode bytes), from the engine and the codes.
Bytes a143_data(const EngineSnapshot& e, const TroubleCodes& codes);
// A28: the 160-baud frame (25 bytes) and the 8192-baud data (63 bytes).
Bytes a028_frame(const EngineSnapshot& e, const TroubleCodes& codes, EcmMode mode);
Bytes a028_data(const EngineSnapshot& e, const TroubleCodes& codes);
Bytes a135_f96_data(const EngineSnapshot& e);
Bytes a135_f95_data(const EngineSnapshot& e, const TroubleCodes& codes);
Bytes a138_data(const EngineSnapshot& e, const TroubleCodes& codes);
Bytes a140_data(const EngineSnapshot& e, const TroubleCodes& codes);
Bytes a172_data(const EngineSnapshot& e, const TroubleCodes& codes);
Bytes a217_data(const EngineSnapshot& e, const TroubleCodes& codes);
Bytes a258_data(const EngineSnapshot& e, const TroubleCodes& codes);
Bytes a274_data(const EngineSnapshot& e, const TroubleCodes& codes);
Bytes a125_data(const TroubleCodes& air_bag);
// A210, A253/A254, A255: message 0, its number first, then the PROM and code words.
Bytes a253_data(const TroubleCodes& codes);
// Their message 1, its number first, then the status bits and engine values.
Bytes a253_values(const EngineSnapshot& e, const TroubleCodes& codes);

// DATA STREAM A143: heartbeat poll on identifier F0.
std::unique_ptr<Bus8192> make_a143(std::uint64_t seed);
// DATA STREAM A28: 160 baud with a listening gap, then 8192 baud after the poll 80 56 01 29.
std::unique_ptr<Bus8192> make_a028(std::uint64_t seed);
// DATA STREAM A135: one-way messages 14 6B and F0 95 01 for a listening tester.
std::unique_ptr<Bus8192> make_a135(std::uint64_t seed);
// DATA STREAM A138: plain poll on identifier F4 on a masterless line, reply F4 91 01.
std::unique_ptr<Bus8192> make_a138(std::uint64_t seed);
// DATA STREAM A140: plain poll on identifier F4, the ECM's own traffic besides, with an air-bag
// module.
std::unique_ptr<Bus8192> make_a140(std::uint64_t seed);
// DATA STREAM A172: plain poll on identifier F4, mode 8 and 10, with an air-bag module.
std::unique_ptr<Bus8192> make_a172(std::uint64_t seed);
// DATA STREAM A217: plain poll on identifier F4 on a quiet line, clear codes with mode 10.
std::unique_ptr<Bus8192> make_a217(std::uint64_t seed);
// DATA STREAM A258: the E4 ECM masters the line until silenced with mode 8.
std::unique_ptr<Bus8192> make_a258(std::uint64_t seed);
// DATA STREAM A274: a bus master's chatter, silenced before the PCM (F4) is polled.
std::unique_ptr<Bus8192> make_a274(std::uint64_t seed);
// The ECMs polled as F4 that answer as E4 (message 0: PROM and code words;
// message 1: the engine values), behind the instrument panel F2 (A253, A254),
// behind the body computer F1 (A210), or masters of the line themselves (A255).
std::unique_ptr<Bus8192> make_a253(std::uint64_t seed);
std::unique_ptr<Bus8192> make_a210(std::uint64_t seed);
std::unique_ptr<Bus8192> make_a255(std::uint64_t seed);
// DATA STREAM A125: the air-bag module (FA) alone on the line.
std::unique_ptr<Bus8192> make_a125(std::uint64_t seed);

// Plain polls F4 57 01 00 B4 on a masterless line: A207 (reply F4 99 01, 67
// bytes), A95 (F4 86 01, 48 bytes), A112 (F4 96 01, 64 bytes); and A126,
// polled with F4 56 01 B5 without a heartbeat (F4 7E 01, 40 bytes).
std::unique_ptr<Bus8192> make_a207(std::uint64_t seed);
std::unique_ptr<Bus8192> make_a095(std::uint64_t seed);
std::unique_ptr<Bus8192> make_a112(std::uint64_t seed);
std::unique_ptr<Bus8192> make_a126(std::uint64_t seed);
// DATA STREAM A223: the 1994-95 Y car's PCM (F4) behind its central control
// module F1 (heartbeat F0 56 F1 C9, silenced by F1 56 08 B1): poll F4 57 01 00
// B4, reply F4 92 01 and 60 bytes, A274's list with A223's own words.
std::unique_ptr<Bus8192> make_a223(std::uint64_t seed);
// DATA STREAM A225: the 1994-95 6.5 L diesel truck PCM on a masterless line:
// F4 57 01 00 B4 gives message 0 (F4 6B 01, the number 00 and the malfunction
// words), F4 57 01 01 B3 message 1 (F4 90 01, the number 01 and 57 value bytes);
// F4 56 0A AC clears the codes.
std::unique_ptr<Bus8192> make_a225(std::uint64_t seed);
// Built from the dialogues alone (no stream document). Sets 4, 6 and 8: the
// body computer F1 masters the line (heartbeat F0 56 F1 C9) until silenced
// with F1 56 08 B1; behind it the ECM F4 (set 4: reply F4 92 01 with A274's
// data; set 6: F4 86 01 with A95's, after the extra commands F1 57 07 id,
// whose reply of module `odd_extra` (0-4) comes with a length one too long)
// or the air-bag module FA (set 8). Set 11: heartbeat F0 56 00 BA, the
// announcement F0 59 01 01 00 00 B5 answered by 4F, 55h + `words` and that many
// bytes of A1's data (one byte fewer with `odd_length`: the length byte is not
// the one expected); 31 words for set 11, 40, 33 and 67 for sets 21 to 23.
// Set 15: the ECM sends 44 69 and A1's 20 bytes by itself.
std::unique_ptr<Bus8192> make_set4(std::uint64_t seed);
std::unique_ptr<Bus8192> make_set6(std::uint64_t seed, int odd_extra = -1);
std::unique_ptr<Bus8192> make_set8(std::uint64_t seed);
std::unique_ptr<Bus8192> make_set11(std::uint64_t seed, bool odd_length = false,
                                    std::size_t words = 31);
std::unique_ptr<Bus8192> make_set15(std::uint64_t seed);

// The GM30 line of a body computer master (heartbeat F0 56 00 BA): the ECM's
// list, device 4F, follows the tester's answer F0 59 01 01 00 00 B5. A23
// (1986-87 4.1 L E/K, 31 words), A51 (1987-88 4.1 L V car, 40), A54 (1988-89
// 4.5 L E/K, 33) and A72 (1989 3800 with a body computer, 67), with the bytes
// their definitions show: PROM, speed, coolant, battery, vehicle speed, block
// learn, a few code bits.
std::unique_ptr<Bus8192> make_a023(std::uint64_t seed);
std::unique_ptr<Bus8192> make_a051(std::uint64_t seed);
std::unique_ptr<Bus8192> make_a054(std::uint64_t seed);
std::unique_ptr<Bus8192> make_a072(std::uint64_t seed);

// The air-bag module of A125 for any bus: poll FA 57 01 00 AE, clear FA 56 0A A6.
std::unique_ptr<BusModule> make_air_bag_module(Bus8192& bus);

}  // namespace korvex::vehicles
