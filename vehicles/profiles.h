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

// DATA STREAM A1 (160 baud).
extern const Stream160Profile kA001;

// The data bytes of each 8192-baud reply (after the identifier, length and
// mode bytes), from the engine and the codes.
Bytes a143_data(const EngineSnapshot& e, const TroubleCodes& codes);
Bytes a274_data(const EngineSnapshot& e, const TroubleCodes& codes);
Bytes a125_data(const TroubleCodes& air_bag);

// DATA STREAM A143: heartbeat poll on identifier F0, with an air-bag module.
std::unique_ptr<Bus8192> make_a143(std::uint64_t seed);
// DATA STREAM A274: a bus master's chatter, silenced before the PCM (F4) is polled.
std::unique_ptr<Bus8192> make_a274(std::uint64_t seed);
// DATA STREAM A125: the air-bag module (FA) alone on the line.
std::unique_ptr<Bus8192> make_a125(std::uint64_t seed);

// The air-bag module of A125 for any bus: poll FA 57 01 00 AE, clear FA 56 0A A6.
std::unique_ptr<BusModule> make_air_bag_module(Bus8192& bus);

}  // namespace korvex::vehicles
