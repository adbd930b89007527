// DATA STREAM A143: 3300 MFI, 8192 baud, identifier F0. The ECM sends its
// presence poll F0 55 BB until a tester answers it; poll F0 56 01 B9, reply
// F0 99 01 and 67 data bytes. Current and history codes.
#include <cmath>

#include "vehicles/bus_module.h"
#include "vehicles/code_bits.h"
#include "vehicles/profiles.h"
#include "vehicles/raw.h"

namespace korvex::vehicles {

namespace {

// History flag words (offsets 45-49, 51); the current words (55-59, 61) are
// the same bits ten bytes on, with codes 25, 41 and 47 current only.
// clang-format off
constexpr CodeBit kHistoryBits[] = {
    {21, 45, 0}, {16, 45, 4}, {15, 45, 5}, {14, 45, 6}, {13, 45, 7},
    {29, 46, 0}, {28, 46, 1}, {27, 46, 2}, {26, 46, 3}, {24, 46, 5}, {22, 46, 7},
    {38, 47, 0}, {34, 47, 4}, {33, 47, 5}, {31, 47, 7},
    {46, 48, 1}, {45, 48, 2}, {44, 48, 3}, {43, 48, 4}, {42, 48, 5}, {39, 48, 7},
    {51, 49, 5}, {49, 49, 6}, {48, 49, 7},
    {88, 51, 3}, {66, 51, 7},
};
// clang-format on
constexpr CodeBit kCurrentOnlyBits[] = {{25, 56, 4}, {47, 58, 0}, {41, 58, 6}};
constexpr int kCurrentShift = 10;
constexpr std::size_t kDataBytes = 67;

const Bytes kPresencePoll = {0xF0, 0x55, 0xBB};
const Bytes kPoll = {0xF0, 0x56, 0x01, 0xB9};
// Presence polls come five times a second while no tester talks.
constexpr std::uint64_t kPresencePeriod = counts_ms(200);
constexpr std::uint64_t kTurnaround = counts_ms(2.5);

}  // namespace

Bytes a143_data(const EngineSnapshot& e, const TroubleCodes& codes) {
    using namespace raw;
    Bytes d(kDataBytes, 0);
    std::uint8_t* f = d.data();
    f[0] = static_cast<std::uint8_t>(bit(!e.ac_clutch, 5) |
                                     bit(e.running, 7));  // A/C clutch flag 0 = on
    f[1] = static_cast<std::uint8_t>(bit(e.running, 2) | bit(e.battery_v > 16.0, 6));
    // MCUINST: P/N 1 = in P/N; gear switches 0 = in that gear; A/C 1 = requested.
    f[2] =
        static_cast<std::uint8_t>(bit(e.park_neutral, 0) | bit(true, 1) | bit(true, 2) |
                                  bit(true, 3) | bit(e.power_steering, 6) | bit(e.ac_request, 7));
    f[3] = static_cast<std::uint8_t>(bit(true, 1) | bit(true, 4) | bit(true, 5) |
                                     bit(true, 6));  // brake off, QDMs pass
    f[7] =
        static_cast<std::uint8_t>(bit(e.learn_enabled, 1) | bit(e.rich, 6) | bit(e.closed_loop, 7));
    f[8] = static_cast<std::uint8_t>(bit(e.fan_on, 1) | bit(e.tcc_locked, 3));
    f[9] = u8(e.throttle_pct * 2.55);         // % = N/2.55
    f[10] = u8((e.coolant_c + 40.0) / 0.75);  // DEG C = N*.75 - 40
    f[11] = u8((e.startup_coolant_c + 40.0) / 0.75);
    f[12] = u8(e.tps_volts * 256.0 / 5.0);                          // VOLTS = N*5/256
    f[13] = u8(e.rpm / 25.0);                                       // RPM = N*25
    put16(f + 14, e.rpm > 20.0 ? u16(1310720.0 / e.rpm) : 0xFFFF);  // RPM = 1,310,720 / period
    f[16] = u8(e.mph);
    f[18] = u8(e.map_kpa * 255.0 / 105.0);                     // load variable, counts
    f[19] = u8(e.o2_mv / 4.44);                                // MILLIVOLTS = N*4.44
    f[20] = static_cast<std::uint8_t>(e.closed_loop ? 2 : 0);  // crossings in the last second
    f[21] = u8(e.integrator);
    f[22] = u8(e.block_learn);
    f[23] = u8(e.blm_cell);
    f[24] = u8(e.iac_steps);
    f[25] = u8(e.desired_idle_rpm / 12.5);  // RPM = N*12.5
    f[26] = u8(e.ac_clutch ? 110 : 60);
    f[28] = u8(e.closed_loop ? 30.0 * 2.56 : 0);  // % DC = N/2.56
    f[29] = u8(e.battery_v * 10.0);               // VOLTS = N/10
    put16(f + 30, u16(e.maf_gs * 256.0));         // g/s = MSB + LSB/256
    put16(f + 32, static_cast<std::uint16_t>(
                      static_cast<std::int16_t>(std::lround(e.spark_deg * 256.0 / 90.0))));
    f[35] = u8(e.knock_retard_deg / 0.176);       // DEG = N*.176
    put16(f + 36, u16(e.injector_ms * 65.536));   // MS = w/65.536
    put16(f + 38, u16(65536.0 / (40.0 * 14.7)));  // A/F = 65536 / (40 w)
    put16(f + 43, u16(e.seconds));                // engine running time, seconds
    put_codes(kHistoryBits, codes.history, f);
    put_codes(kHistoryBits, codes.current, f, kCurrentShift);
    put_codes(kCurrentOnlyBits, codes.current, f);
    put16(f + 65, kA143PromId);
    return d;
}

std::unique_ptr<Bus8192> make_a143(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("a143", seed);
    Bus8192* b = bus.get();
    std::vector<Chatter> chatter = {{kPresencePoll, kPresencePeriod, counts_ms(50), true, false}};
    std::vector<Reaction> reactions;
    reactions.push_back({kPresencePoll, Action::kIgnore, nullptr});
    reactions.push_back({kPoll, Action::kReply, [b](std::uint64_t t) {
                             return with_data({0xF0, 0x99, 0x01},
                                              a143_data(b->engine().at(t), b->engine().codes()));
                         }});
    bus->add_module(std::make_unique<ScriptedModule>(std::move(chatter), std::move(reactions),
                                                     &b->engine().codes(), kTurnaround));
    return bus;
}

}  // namespace korvex::vehicles
