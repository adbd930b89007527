// DATA STREAM A274: 1994-95 LT1 F-car, 8192 baud. The PCM (F4) masters the
// line: its heartbeat F0 56 F4 C6 and the traffic of other modules come until
// a tester silences it with F4 56 08 AE (echoed). Poll F4 57 01 00 B4, reply
// F4 92 01 and 60 data bytes (message 0); clear codes F4 56 0A AC (echoed).
#include <cmath>

#include "vehicles/bus_module.h"
#include "vehicles/code_bits.h"
#include "vehicles/profiles.h"
#include "vehicles/raw.h"

namespace korvex::vehicles {

namespace {

// Message 0 carries the logged (stored) malfunction flags.
// clang-format off
constexpr CodeBit kLoggedBits[] = {
    {86, 0, 0}, {85, 0, 1}, {84, 0, 2}, {83, 0, 3}, {82, 0, 4}, {81, 0, 5}, {80, 0, 6}, {79, 0, 7},
    {27, 1, 0}, {26, 1, 1}, {25, 1, 2}, {23, 1, 3}, {16, 1, 4}, {13, 1, 5}, {12, 1, 6}, {11, 1, 7},
    {43, 2, 0}, {42, 2, 1}, {41, 2, 2}, {36, 2, 3}, {48, 2, 4}, {32, 2, 6}, {29, 2, 7},
    {61, 3, 0}, {55, 3, 1}, {52, 3, 3}, {50, 3, 4}, {46, 3, 5}, {45, 3, 6}, {44, 3, 7},
    {69, 4, 0}, {68, 4, 1}, {67, 4, 2}, {66, 4, 3}, {65, 4, 4}, {64, 4, 5}, {63, 4, 6}, {62, 4, 7},
    {78, 5, 0}, {77, 5, 1}, {71, 5, 2}, {70, 5, 3},
    {34, 6, 3}, {33, 6, 4}, {24, 6, 7},
    {53, 7, 0}, {51, 7, 1}, {38, 7, 2}, {37, 7, 3}, {22, 7, 4}, {21, 7, 5}, {15, 7, 6}, {14, 7, 7},
    {99, 56, 0}, {98, 56, 1}, {97, 56, 2}, {96, 56, 3}, {95, 56, 4},
};
// clang-format on
constexpr std::size_t kDataBytes = 60;

const Bytes kHeartbeat = {0xF0, 0x56, 0xF4, 0xC6};
// Other traffic seen on an idle Camaro Z28 line.
const Bytes kChatterA = {0x90, 0x5A, 0x02, 0x00, 0x40, 0x1C, 0x00, 0xB8};
const Bytes kChatterB = {0x0A, 0x58, 0x95, 0x00, 0x00, 0x09};
const Bytes kSilence = {0xF4, 0x56, 0x08, 0xAE};
const Bytes kPoll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
const Bytes kClear = {0xF4, 0x56, 0x0A, 0xAC};
constexpr std::uint64_t kCycle = counts_ms(500);
constexpr std::uint64_t kTurnaround = counts_ms(2.5);

}  // namespace

Bytes a274_data(const EngineSnapshot& e, const TroubleCodes& codes) {
    using namespace raw;
    Bytes d(kDataBytes, 0);
    std::uint8_t* f = d.data();
    put_codes(kLoggedBits, codes.history, f);
    f[8] = static_cast<std::uint8_t>(bit(e.ac_clutch, 0) | bit(e.ac_request, 1) |
                                     bit(e.power_steering, 3) | bit(e.park_neutral, 6));
    // Shift solenoids B, A: 11 = first gear while stopped, 01 = fourth when cruising.
    const bool first = e.mph < 10.0;
    f[10] = static_cast<std::uint8_t>(bit(e.tcc_locked, 0) | bit(e.tcc_locked, 1) | bit(true, 2) |
                                      bit(first, 3));
    f[11] = static_cast<std::uint8_t>(bit(e.fan_on, 0) | bit(e.ac_clutch, 3));
    f[12] = static_cast<std::uint8_t>(bit(e.closed_loop, 0) | bit(e.closed_loop, 1) |
                                      bit(e.closed_loop, 2) | bit(e.learn_enabled, 3));
    f[15] = e.park_neutral ? bit(true, 6) : bit(true, 3);           // PRNDL: P/N or drive 4
    put16(f + 17, e.rpm > 50.0 ? u16(2949120.0 / e.rpm) : 0xFFFF);  // RPM = 2949120/N
    f[20] = u8(e.desired_idle_rpm / 12.5);                          // N = RPM/12.5
    f[21] = u8(e.rpm / 25.0);                                       // N = RPM/25
    f[22] = u8((e.coolant_c + 40.0) / 0.75);                        // DEG C = .75N - 40
    f[24] = u8((e.intake_c + 40.0) / 0.75);
    f[25] = u8(2.0 * (e.intake_c * 1.8 + 32.0));                 // DEG F = N/2
    f[26] = u8(((e.ac_clutch ? 110.0 : 70.0) + 14.95) / 1.833);  // PSI = 1.833N - 14.95
    f[27] = u8(e.map_kpa * 2.71 - 28.06);                        // kPa = (N + 28.06)/2.71
    f[28] = u8(e.tps_volts * 255.0 / 5.0);                       // VOLTS = 5N/255
    f[29] = u8(e.throttle_pct * 2.55);                           // % = N/2.55
    f[30] = u8(e.battery_v * 10.0);                              // VOLTS = N/10
    f[31] = u8(e.baro_kpa * 2.71 - 28.06);
    f[32] = u8(e.o2_mv / 4.44);  // mV = 4.44N
    f[33] = u8((e.closed_loop ? 1060.0 - e.o2_mv : e.o2_mv) /
               4.44);  // the right bank switches opposite
    f[36] = u8(e.blm_cell);
    f[37] = u8(e.block_learn);
    f[38] = u8(e.block_learn + 1);
    f[39] = u8(e.integrator);
    f[40] = u8(256 - e.integrator);
    put16(f + 41, u16(e.injector_ms * 65.536));  // MSEC = N/65.536
    put16(f + 43, u16(e.injector_ms * 65.536));
    put16(f + 45, u16(e.maf_gs * 128.0));         // GM/SEC = 512N/65536
    f[47] = u8(e.closed_loop ? 30.0 * 2.55 : 0);  // %DC = N/2.55
    f[48] = u8(e.iac_steps);
    f[49] = 20;
    f[50] = u8(e.spark_deg);                // DEGREES = N
    f[51] = u8(e.knock_retard_deg * 16.0);  // DEGREES = N/16
    f[57] = u8(e.mph);
    put16(f + 58, u16(e.seconds));  // SECONDS = N
    return d;
}

std::unique_ptr<Bus8192> make_a274(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("a274", seed);
    Bus8192* b = bus.get();
    // The heartbeat opens every half-second cycle; the others follow well after it.
    std::vector<Chatter> chatter = {
        {kHeartbeat, kCycle, counts_ms(100), false, true},
        {kChatterA, kCycle, counts_ms(140), false, true},
        {kChatterB, kCycle, counts_ms(180), false, true},
    };
    std::vector<Reaction> reactions;
    reactions.push_back({kSilence, Action::kSilence, nullptr, true});
    reactions.push_back({kPoll, Action::kReply, [b](std::uint64_t t) {
                             return with_data({0xF4, 0x92, 0x01},
                                              a274_data(b->engine().at(t), b->engine().codes()));
                         }});
    reactions.push_back({kClear, Action::kClearCodes, nullptr, true});
    bus->add_module(std::make_unique<ScriptedModule>(std::move(chatter), std::move(reactions),
                                                     &b->engine().codes(), kTurnaround));
    return bus;
}

}  // namespace korvex::vehicles
