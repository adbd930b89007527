// DATA STREAM A217: 1994-95 trucks with PCM-6 (4.3/5.0/5.7 L), 8192 baud,
// identifier F4. Plain poll F4 57 01 00 B4, reply F4 95 01 and 63 data
// bytes; mode 10 F4 56 0A AC clears the codes (echoed). No traffic of its own.
#include <cmath>

#include "vehicles/bus_module.h"
#include "vehicles/code_bits.h"
#include "vehicles/profiles.h"
#include "vehicles/raw.h"

namespace korvex::vehicles {

namespace {

// clang-format off
constexpr CodeBit kCodeBits[] = {
    {21, 5, 0}, {16, 5, 4}, {15, 5, 5}, {14, 5, 6}, {13, 5, 7},
    {28, 6, 1}, {25, 6, 4}, {24, 6, 5}, {23, 6, 6}, {22, 6, 7},
    {38, 7, 0}, {37, 7, 1}, {36, 7, 2}, {35, 7, 3}, {34, 7, 4}, {33, 7, 5}, {32, 7, 6}, {31, 7, 7},
    {46, 8, 1}, {45, 8, 2}, {44, 8, 3}, {43, 8, 4}, {42, 8, 5}, {41, 8, 6}, {39, 8, 7},
    {55, 9, 1}, {54, 9, 2}, {53, 9, 3}, {52, 9, 4}, {51, 9, 5},
};
// clang-format on

const Bytes kPoll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
const Bytes kClear = {0xF4, 0x56, 0x0A, 0xAC};
const Bytes kNormalMode = {0xF4, 0x56, 0x00, 0xB6};
constexpr std::uint64_t kTurnaround = counts_ms(2.5);

// IODPORTC range bits 2-4: 14h park/neutral, 04h drive 4.
std::uint8_t range_bits(const EngineSnapshot& e) {
    return e.park_neutral ? 0x14 : 0x04;
}

}  // namespace

Bytes a217_data(const EngineSnapshot& e, const TroubleCodes& codes) {
    using namespace raw;
    Bytes d(63, 0);
    std::uint8_t* f = d.data();
    put16(f + 0, kA217PromId);
    f[2] = static_cast<std::uint8_t>(bit(e.closed_loop, 0) | bit(e.closed_loop, 1));
    f[3] = static_cast<std::uint8_t>(bit(e.ac_clutch, 0) | bit(!e.park_neutral, 1) |
                                     bit(e.power_steering, 5));
    f[4] = u8(e.iac_steps);
    put_codes(kCodeBits, codes.current, f);
    f[10] = u8(e.iac_steps);
    f[14] = u8((e.coolant_c + 40.0) / 0.75);  // DEGREES C = .75N - 40
    f[15] = u8(e.battery_v * 10.0);           // VOLTAGE = N/10
    f[16] = u8(e.tps_volts * 256.0 / 5.0);    // VOLTS = N*5/256
    f[17] = u8(e.map_kpa * 2.71 - 28.06);     // kpa = (N + 28.06)/2.71
    f[18] = u8(e.o2_mv / 4.42);               // mV = 4.42N
    f[22] = static_cast<std::uint8_t>(bit(e.running, 4) | bit(e.running, 7));
    f[24] = static_cast<std::uint8_t>(bit(e.ac_request, 0) | range_bits(e));
    f[25] = static_cast<std::uint8_t>(bit(e.rich, 1) | bit(e.closed_loop, 7));
    f[26] = u8(e.baro_kpa * 2.71 - 28.06);
    f[27] = static_cast<std::uint8_t>(bit(e.park_neutral, 5) | bit(e.closed_loop, 7));
    f[28] = static_cast<std::uint8_t>(bit(e.learn_enabled, 1) | bit(e.battery_v < 10.0, 2) |
                                      bit(e.rich, 6) | bit(e.closed_loop, 7));
    f[30] = u8(e.mph);  // MPH = N
    f[31] =
        static_cast<std::uint8_t>(e.mph < 10.0 ? 0x03 : 0x01);  // shift B,A: 11 first, 01 fourth
    f[32] = u8(e.ppsw_v * 10.0);                                // VOLTS = N/10
    f[33] = u8(e.rpm / 25.0);                                   // RPM = N * 25
    // V8: four reference pulses a turn, MSEC = N/65.536.
    put16(f + 34, e.rpm > 20.0 ? u16(65.536 * 15000.0 / e.rpm) : 0);
    f[36] = 0;  // EGR duty, % = N/2.56
    f[37] = static_cast<std::uint8_t>(bit(e.battery_v > 16.0, 4));
    put16(f + 38, e.running ? u16(e.seconds) : 0);                // SECONDS = N
    f[40] = u8((e.running ? e.desired_idle_rpm : 950.0) / 12.5);  // RPM = 12.5N
    f[41] = u8(e.throttle_pct * 2.56);                            // % = N/2.56
    f[42] = static_cast<std::uint8_t>(bit(e.throttle_pct < 1.0, 2));
    put16(f + 44, static_cast<std::uint16_t>(
                      static_cast<std::int16_t>(std::lround(e.spark_deg * 256.0 / 90.0))));
    f[48] = u8(e.integrator);
    f[49] = 0xFF;  // governing throttle: none, 100 %
    f[50] = static_cast<std::uint8_t>(e.o2_crossings & 0xFF);
    f[53] = u8(e.blm_cell);
    f[54] = u8(e.block_learn);
    f[55] = u8(e.knock_retard_deg * 256.0 / 45.0);  // DEGREES = 45N/256
    put16(f + 56, u16(e.injector_ms * 65.536));     // mSEC = N/65.536
    f[61] = u8(e.closed_loop ? 30.0 * 2.56 : 0);    // % = N/2.56
    f[62] = u8((e.intake_c + 40.0) / 0.75);
    return d;
}

std::unique_ptr<Bus8192> make_a217(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("a217", seed);
    Bus8192* b = bus.get();
    std::vector<Reaction> reactions;
    reactions.push_back({kNormalMode, Action::kIgnore, nullptr, true});
    reactions.push_back({kClear, Action::kClearCodes, nullptr, true});
    reactions.push_back({kPoll, Action::kReply, [b](std::uint64_t t) {
                             return with_data({0xF4, 0x95, 0x01},
                                              a217_data(b->engine().at(t), b->engine().codes()));
                         }});
    bus->add_module(std::make_unique<ScriptedModule>(std::vector<Chatter>{}, std::move(reactions),
                                                     &b->engine().codes(), kTurnaround));
    return bus;
}

}  // namespace korvex::vehicles
