// DATA STREAM A1: 1982-86 TBI engines, 160 baud on pin E, 20 bytes, the same
// frame in the 10K, 3.9K, open and shorted modes; no modulated mode.
#include "vehicles/profiles.h"
#include "vehicles/raw.h"

namespace korvex::vehicles {

namespace {

// The A1 document points to a coolant table it does not carry; the sensor's
// table printed with DATA STREAM A7 (deg C, A/D counts) is used.
constexpr std::pair<double, double> kCoolantTable[] = {
    {-15, 252}, {-5, 249}, {5, 244},  {15, 237}, {25, 228}, {35, 215},
    {45, 198},  {55, 179}, {65, 158}, {75, 136}, {85, 115}, {95, 95},
    {100, 86},  {105, 78}, {110, 70}, {115, 63}, {120, 57},
};

// Malfunction flag words 1 to 3: (GM code, byte, bit).
struct CodeBit {
    int code;
    int byte;
    int bit;
};
// clang-format off
constexpr CodeBit kCodeBits[] = {
    {24, 11, 0}, {22, 11, 2}, {21, 11, 3}, {15, 11, 4}, {14, 11, 5}, {13, 11, 6}, {12, 11, 7},
    {42, 12, 0}, {35, 12, 2}, {34, 12, 3}, {33, 12, 4},
    {55, 13, 0}, {51, 13, 4}, {45, 13, 5}, {44, 13, 6},
};
// clang-format on

void encode_a001(const EngineSnapshot& e, const TroubleCodes& codes, EcmMode mode,
                 std::uint8_t* f) {
    using namespace raw;
    // Word 1, mode word 2: the diagnostic switch position follows the mode lines.
    f[0] = static_cast<std::uint8_t>(bit(e.mph > 0, 0) | bit(e.running, 2) |
                                     bit(mode == EcmMode::kBackup, 3) |
                                     bit(mode == EcmMode::kDiagnostic, 4) |
                                     bit(mode == EcmMode::kAldl, 5) | bit(e.battery_v > 16.0, 6));
    f[1] = kA001PromId >> 8;
    f[2] = kA001PromId & 0xFF;
    f[3] = u8(e.iac_steps);
    f[4] = from_table(kCoolantTable, e.coolant_c);
    f[5] = u8(e.mph);                                              // MPH = N
    f[6] = u8((e.map_kpa * 2.71 - 28.06) * 5.0 / 256.0 / 0.0196);  // sensor volts, EU = N*.0196
    f[7] = u8(e.rpm / 25.0);                                       // EU = N*25 RPM
    f[8] = u8(e.tps_volts / 0.0196);                               // EU = N*.0196 VOLTS
    f[9] = u8(e.integrator);
    f[10] = u8(e.o2_mv / 4.44);  // EU = N*4.44 MILLIVOLTS
    f[11] = f[12] = f[13] = 0;
    for (const auto& cb : kCodeBits)
        if (codes.is_current(cb.code)) f[cb.byte] |= bit(true, cb.bit);
    // Word 15, air-fuel mode word.
    f[14] = static_cast<std::uint8_t>(bit(e.learn_enabled, 1) | bit(e.battery_v < 10.0, 2) |
                                      bit(e.rich, 6) | bit(e.closed_loop, 7));
    // Word 16: A/C switch 0 = enabled, park/neutral 0 = drive.
    f[15] = static_cast<std::uint8_t>(bit(e.power_steering, 3) | bit(!e.ac_request, 5) |
                                      bit(e.cranking, 6) | bit(e.park_neutral, 7));
    f[16] = static_cast<std::uint8_t>(bit(e.tcc_locked, 2) | bit(e.fan_on, 4) |
                                      bit(e.ac_clutch, 5) | bit(e.running, 6));
    f[17] = u8(e.battery_v / 0.1);  // EU = N*.1 VOLTS
    f[18] = u8(e.block_learn);
    f[19] = static_cast<std::uint8_t>(e.o2_crossings & 0xFF);  // rollover counter
}

}  // namespace

const Stream160Profile kA001{
    "a001",
    20,
    {EcmMode::kAldl, EcmMode::kBackup, EcmMode::kNormal, EcmMode::kDiagnostic},
    encode_a001,
};

}  // namespace korvex::vehicles
