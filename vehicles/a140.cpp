// DATA STREAM A140: 3.1 L PFI (LH0), 8192 baud, identifier F4. Plain poll
// F4 57 01 00 B4, reply F4 95 01 and 63 data bytes. The ECM masters the line
// with its F0 poll and normal messages 0A and 05; it holds them while a
// tester talks or after mode 8. Mode 10 clears its codes. The air-bag
// module shares the line.
#include <cmath>

#include "vehicles/bus_module.h"
#include "vehicles/code_bits.h"
#include "vehicles/profiles.h"
#include "vehicles/raw.h"

namespace korvex::vehicles {

namespace {

// clang-format off
constexpr CodeBit kCodeBits[] = {
    {24, 2, 0}, {23, 2, 1}, {22, 2, 2}, {21, 2, 3}, {15, 2, 4}, {14, 2, 5}, {13, 2, 6}, {12, 2, 7},
    {42, 3, 0}, {41, 3, 1}, {35, 3, 2}, {34, 3, 3}, {33, 3, 4}, {32, 3, 5}, {31, 3, 6}, {25, 3, 7},
    {55, 4, 0}, {54, 4, 1}, {53, 4, 2}, {51, 4, 4}, {45, 4, 5}, {44, 4, 6}, {43, 4, 7},
    {66, 5, 1}, {62, 5, 4}, {46, 5, 5}, {61, 5, 6},
};
// clang-format on
constexpr std::size_t kDataBytes = 63;

// Table 3 of the stream, manifold air temperature (deg C) against RAWADMAT.
constexpr std::pair<double, double> kMatTable[] = {
    {-40, 255}, {-30, 251}, {-25, 250}, {-20, 247}, {-15, 245}, {-10, 241}, {-5, 237}, {0, 231},
    {5, 225},   {10, 218},  {15, 209},  {20, 199},  {25, 189},  {30, 177},  {35, 165}, {40, 152},
    {45, 139},  {50, 126},  {55, 114},  {60, 102},  {65, 92},   {70, 81},   {75, 72},  {80, 64},
    {85, 56},   {90, 50},   {95, 44},   {100, 39},  {105, 34},  {110, 30},  {115, 26}, {120, 23},
    {125, 21},  {130, 18},  {135, 16},  {140, 14},  {145, 13},  {150, 12},  {200, 0},
};

const Bytes kMasterPoll = {0xF0, 0x56, 0xF4, 0xC6};
const Bytes kPoll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
// Modes 8 (disable its own traffic) and 10 (clear codes), both echoed.
const Bytes kSilence = {0xF4, 0x56, 0x08, 0xAE};
const Bytes kClear = {0xF4, 0x56, 0x0A, 0xAC};
constexpr std::uint64_t kTurnaround = counts_ms(2.5);

}  // namespace

Bytes a140_data(const EngineSnapshot& e, const TroubleCodes& codes) {
    using namespace raw;
    Bytes d(kDataBytes, 0);
    std::uint8_t* f = d.data();
    put16(f + 0, kA140PromId);
    put_codes(kCodeBits, codes.current, f);
    f[6] = u8((e.coolant_c + 40.0) / 0.75);  // DEGREES C = N*.75 - 40
    f[7] = u8((e.startup_coolant_c + 40.0) / 0.75);
    f[8] = u8(e.tps_volts * 256.0 / 5.0);                          // VOLTS = N*(5/256)
    f[9] = u8(e.throttle_pct * 2.56);                              // % THROTTLE = N/2.56
    f[10] = u8(e.rpm / 25.0);                                      // RPM = N*25
    put16(f + 11, e.rpm > 20.0 ? u16(983040.0 / e.rpm) : 0xFFFF);  // RPM = 983040/w
    put16(f + 13,
          e.rpm > 20.0 ? u16(65.536 * 20000.0 / e.rpm) : 0xFFFF);  // MSEC = w/65.536, 3 per 2 turns
    f[15] = u8(e.seconds > 3.0 ? 240 : e.seconds * 80.0);          // SECONDS = N/80
    f[16] = u8(e.mph);
    f[17] = static_cast<std::uint8_t>(bit(e.fan_on, 4));
    f[18] = u8(e.o2_mv / 4.42);  // mV = N*4.42
    f[19] = static_cast<std::uint8_t>(e.o2_crossings & 0xFF);
    f[20] = u8(e.integrator);
    f[21] = u8(e.block_learn);
    f[22] = u8(e.blm_cell);
    f[23] = u8(e.integrator);
    f[24] = u8(e.iac_steps);
    f[26] = u8(e.desired_idle_rpm / 12.5);  // RPM = N*12.5
    f[27] = u8(e.baro_kpa * 2.71 - 28.06);  // kpa = (N + 28.06)/2.71
    f[28] = u8(e.map_kpa * 2.71 - 28.06);
    f[29] = from_table(kMatTable, e.intake_c);
    f[30] = u8(e.battery_v * 10.0);  // fuel pump relay volts, N/10
    f[33] = u8(e.battery_v * 10.0);  // VOLTS = N/10
    f[34] = 20;
    f[36] = u8(e.maf_gs);  // GRAMS/SECOND = N
    put16(f + 37, static_cast<std::uint16_t>(
                      static_cast<std::int16_t>(std::lround(e.spark_deg * 256.0 / 90.0))));
    f[39] = u8(e.spark_deg * 256.0 / 90.0);         // DEGREES = N*90/256
    f[40] = u8(14.7 * 10.0);                        // desired A/F = N/10
    put16(f + 41, u16(e.injector_ms * 65.536));     // mSEC = w/65.536
    f[43] = u8(1.0 * 256.0 / 5.0);                  // coolant level sensor volts, N*5/256
    f[44] = u8(e.closed_loop ? 30.0 * 2.56 : 0);    // % CCP = N/2.56
    f[45] = u8(e.knock_retard_deg * 256.0 / 45.0);  // SPARK RETARD = N*45/256
    f[46] = u8(e.mph > 1.0 ? e.rpm / e.mph : 0);    // N = RPM/MPH
    put16(f + 47, u16(e.seconds));                  // SECONDS = MSB*256 + LSB
    f[49] = 0;                                      // converter temperature: N*3 + 300 deg C
    f[52] = static_cast<std::uint8_t>(
        bit(!e.ac_clutch, 1) | bit(true, 5));  // 0 = low A/C pressure; 1 = not heated windshield
    f[53] = static_cast<std::uint8_t>(bit(e.mph > 0, 1) | bit(!e.ac_clutch, 5) | bit(e.running, 7));
    f[54] = static_cast<std::uint8_t>(bit(e.running, 2) | bit(e.battery_v > 16.0, 6));
    f[55] = static_cast<std::uint8_t>(bit(true, 7));  // VATS OK
    f[57] = static_cast<std::uint8_t>(bit(e.tcc_locked, 7));
    // FMDBYTE1: P/N 1 = off (0 = in P/N), P/S cramp 0, cruise 1 = off, A/C request 1 = on.
    f[58] = static_cast<std::uint8_t>(bit(!e.park_neutral, 0) | bit(!e.power_steering, 3) |
                                      bit(true, 6) | bit(e.ac_request, 7));
    f[59] = static_cast<std::uint8_t>(bit(e.closed_loop, 0) | bit(e.closed_loop, 1));
    f[61] = static_cast<std::uint8_t>(bit(e.throttle_pct < 1.0, 7));  // closed throttle
    f[62] =
        static_cast<std::uint8_t>(bit(e.learn_enabled, 1) | bit(e.rich, 6) | bit(e.closed_loop, 7));
    return d;
}

std::unique_ptr<Bus8192> make_a140(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("a140", seed);
    Bus8192* b = bus.get();
    auto normal_0a = [b](std::uint64_t t) {
        const auto e = b->engine().at(t);
        Bytes m = {0x0A, 0x58, raw::bit(e.running, 0)};
        const std::uint16_t rpm = raw::u16(e.rpm);
        m.push_back(static_cast<std::uint8_t>(rpm >> 8));
        m.push_back(static_cast<std::uint8_t>(rpm & 0xFF));
        return with_checksum(m);
    };
    auto normal_05 = [b](std::uint64_t t) {
        const auto e = b->engine().at(t);
        Bytes m = {0x05,
                   0x5F,
                   raw::bit(e.running, 0),
                   0x00,
                   raw::u8(e.mph),
                   60,
                   raw::u8(e.battery_v * 10.0),
                   0x00,
                   0x00,
                   0x00,
                   0x80,
                   raw::u8((e.coolant_c + 40.0) / 0.75)};
        return with_checksum(m);
    };
    std::vector<Chatter> chatter = {
        {kMasterPoll, counts_ms(1000), counts_ms(100), true, true, nullptr},
        {{}, counts_ms(250), counts_ms(160), true, true, normal_0a},
        {{}, counts_ms(1000), counts_ms(200), true, true, normal_05},
    };
    std::vector<Reaction> reactions;
    reactions.push_back({kSilence, Action::kSilence, nullptr, true});
    reactions.push_back({kClear, Action::kClearCodes, nullptr, true});
    reactions.push_back({kPoll, Action::kReply, [b](std::uint64_t t) {
                             return with_data({0xF4, 0x95, 0x01},
                                              a140_data(b->engine().at(t), b->engine().codes()));
                         }});
    bus->add_module(std::make_unique<ScriptedModule>(std::move(chatter), std::move(reactions),
                                                     &b->engine().codes(), kTurnaround));
    // The 1992-93 L-cars with this engine carry the air-bag module of A125.
    bus->add_module(make_air_bag_module(*bus));
    return bus;
}

}  // namespace korvex::vehicles
