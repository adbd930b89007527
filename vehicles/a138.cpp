// DATA STREAM A138: 1991-93 TBI trucks (4.3/5.7/7.4 L), 8192 baud,
// identifier F4, a slave on a masterless line: no traffic until a tester
// polls. Poll F4 57 01 00 B4, reply F4 91 01 and 59 data bytes; mode 10
// F4 56 0A AC clears the codes (echoed); mode 0 gets no answer.
#include <cmath>

#include "vehicles/bus_module.h"
#include "vehicles/code_bits.h"
#include "vehicles/profiles.h"
#include "vehicles/raw.h"

namespace korvex::vehicles {

namespace {

// clang-format off
constexpr CodeBit kCodeBits[] = {
    {21, 5, 0}, {15, 5, 5}, {14, 5, 6}, {13, 5, 7},
    {28, 6, 1}, {24, 6, 5}, {22, 6, 7},
    {38, 7, 0}, {37, 7, 1}, {34, 7, 4}, {33, 7, 5}, {32, 7, 6}, {31, 7, 7},
    {45, 8, 2}, {44, 8, 3}, {43, 8, 4}, {42, 8, 5}, {39, 8, 7},
    {55, 9, 1}, {54, 9, 2}, {53, 9, 3}, {51, 9, 5},
    {59, 10, 5}, {58, 10, 6},
    {74, 11, 0}, {73, 11, 1}, {72, 11, 2}, {71, 11, 3}, {69, 11, 4}, {68, 11, 5},
    {83, 12, 0}, {82, 12, 1}, {81, 12, 2}, {79, 12, 3}, {75, 12, 7},
    {89, 13, 2}, {87, 13, 4}, {86, 13, 5}, {85, 13, 6},
};
// clang-format on

const Bytes kPoll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
const Bytes kClear = {0xF4, 0x56, 0x0A, 0xAC};
const Bytes kNormalMode = {0xF4, 0x56, 0x00, 0xB6};
constexpr std::uint64_t kTurnaround = counts_ms(2.5);

}  // namespace

Bytes a138_data(const EngineSnapshot& e, const TroubleCodes& codes) {
    using namespace raw;
    Bytes d(59, 0);
    std::uint8_t* f = d.data();
    put16(f + 0, kA138PromId);
    f[2] = static_cast<std::uint8_t>(bit(e.closed_loop, 0) | bit(e.closed_loop, 1));
    f[4] = u8(e.iac_steps);  // N = STEPS
    put_codes(kCodeBits, codes.current, f);
    f[14] = u8((e.coolant_c + 40.0) / 0.75);                              // DEGREES C = N*.75 - 40
    f[15] = u8(e.battery_v * 10.0);                                       // VOLTS = N/10
    f[16] = u8(e.tps_volts * 255.0 / 5.0);                                // VOLTS = N*(5/255)
    f[17] = u8(e.map_kpa * 2.71 - 28.06);                                 // kpa = (N + 28.06)/2.71
    f[18] = u8(e.o2_mv / 4.42);                                           // mV = N*4.42
    f[19] = static_cast<std::uint8_t>(bit(true, 3) | bit(e.mph > 0, 7));  // ignition on, in motion
    f[22] = static_cast<std::uint8_t>(bit(e.running, 7));
    // IODPORTC: A/C request; range inputs 1-3 (1,0,1 P/N; 1,0,0 drive 4); P/S cramp.
    f[24] = static_cast<std::uint8_t>(bit(e.ac_request, 0) | (e.park_neutral ? 0x14 : 0x04) |
                                      bit(e.power_steering, 5));
    f[25] = static_cast<std::uint8_t>(bit(e.rich, 1) | bit(e.closed_loop, 7));
    f[26] = u8(e.baro_kpa * 2.71 - 28.06);
    f[30] = u8(e.mph);                                                // MPH = N
    f[32] = u8(e.ppsw_v * 10.0);                                      // VOLTS = N/10
    f[33] = u8(e.rpm / 25.0);                                         // RPM = N*25
    put16(f + 34, e.rpm > 20.0 ? u16(65.536 * 15000.0 / e.rpm) : 0);  // MSEC = w/65.536, V8
    f[37] = u8((e.startup_coolant_c + 40.0) / 0.75);
    put16(f + 38, e.running ? u16(e.seconds) : 0);  // SEC = w
    f[40] = u8(e.desired_idle_rpm / 12.5);          // RPM = N * 12.5
    f[41] = u8(e.throttle_pct * 2.56);              // % THROTTLE = N/2.56
    put16(f + 42, spark(e.spark_deg));              // DEGREES = value * 90/256
    put16(f + 44, spark(e.spark_deg - 10.0));
    f[48] = u8(e.integrator);
    f[49] = 0xFF;  // governing throttle: none, 100 %
    f[50] = static_cast<std::uint8_t>(e.o2_crossings & 0xFF);
    f[53] = u8(e.blm_cell);
    f[54] = u8(e.block_learn);
    f[55] = 147;                                 // A/F = N/10
    put16(f + 56, u16(e.injector_ms * 65.536));  // mSEC = w/65.536
    f[58] = 147;                                 // RATIO = N/10
    return d;
}

std::unique_ptr<Bus8192> make_a138(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("a138", seed);
    Bus8192* b = bus.get();
    std::vector<Reaction> reactions;
    reactions.push_back({kNormalMode, Action::kIgnore, nullptr});
    reactions.push_back({kClear, Action::kClearCodes, nullptr, true});
    reactions.push_back({kPoll, Action::kReply, [b](std::uint64_t t) {
                             return with_data({0xF4, 0x91, 0x01},
                                              a138_data(b->engine().at(t), b->engine().codes()));
                         }});
    bus->add_module(std::make_unique<ScriptedModule>(std::vector<Chatter>{}, std::move(reactions),
                                                     &b->engine().codes(), kTurnaround));
    return bus;
}

}  // namespace korvex::vehicles
