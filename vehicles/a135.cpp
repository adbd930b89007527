// DATA STREAM A135: 2.0 L OHC TBI (LT2), 8192 baud one way: the ECM sends
// message F96 (14 6B, 22 bytes, no mode byte) and message F95 (F0 95 01,
// 63 bytes) by itself; a tester only listens.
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
    {42, 3, 0}, {35, 3, 2}, {34, 3, 3}, {33, 3, 4}, {32, 3, 5}, {25, 3, 7},
    {55, 4, 0}, {51, 4, 4}, {45, 4, 5}, {44, 4, 6},
};
// clang-format on
constexpr std::uint64_t kF96Period = counts_ms(150);
// Four times the F96 period, so four F96 messages are due for each F95.
constexpr std::uint64_t kF95Period = counts_ms(600);

// Both messages carry this byte, F96 at offset 15 and F95 at 54, so a change here alters both. The
// low-battery bit needs less than 10.0 V; exactly 10.0 leaves it clear.
std::uint8_t mwaf1(const EngineSnapshot& e) {
    using raw::bit;
    return static_cast<std::uint8_t>(bit(e.learn_enabled, 1) | bit(e.battery_v < 10.0, 2) |
                                     bit(e.rich, 6) | bit(e.closed_loop, 7));
}

// P/N 1 = drive; power steering 0 = cramp; cruise brake 0 = pushed; A/C 1 = requested.
std::uint8_t fmdbyte1(const EngineSnapshot& e) {
    using raw::bit;
    // Polarity is mixed: in drive with the fan, steering load and A/C request all off, bits 0, 2
    // and 4 are set, giving 0x15.
    return static_cast<std::uint8_t>(bit(!e.park_neutral, 0) | bit(e.fan_on, 1) |
                                     bit(!e.power_steering, 2) | bit(true, 4) |
                                     bit(e.ac_request, 7));
}

}  // namespace

Bytes a135_f96_data(const EngineSnapshot& e) {
    using namespace raw;
    // Offsets count from the first data byte, after the identifier. Bytes not assigned below, 18
    // and 19, go out as zero.
    Bytes d(22, 0);
    std::uint8_t* f = d.data();
    f[0] = u8(e.rpm / 25.0);  // RPM = N*25
    f[1] = u8(e.integrator);  // N = MULTIPLIER * 128
    f[2] = u8(e.block_learn);
    f[3] = u8(e.block_learn + 2);
    f[4] = u8(e.iac_steps);
    f[5] = u8(e.iac_steps);
    f[6] = u8((e.map_kpa * 2.71 - 28.06) * 5.0 / 256.0 * 255.0 / 5.0);  // sensor volts, N*(5/255)
    // Pressure becomes A/D counts, then volts, then a 255-step byte: 100 kPa gives 242.94 counts,
    // 4.745 V and about 242. Below about 10.4 kPa the value passed to u8 is negative.
    f[7] = u8(e.tps_volts * 255.0 / 5.0);                               // VOLTS = N*(5/255)
    f[8] = u8(e.o2_mv * 226.0 / 1000.0);                                // MILLIVOLTS = N*(1000/226)
    f[9] = u8((e.coolant_c + 40.0) / 0.75);                             // DEGREES C = N*.75 - 40
    f[10] = u8((e.intake_c + 40.0) / 0.75);
    f[11] = u8(e.battery_v * 10.0);  // VOLTS = N/10
    f[12] = u8(e.mph);
    put16(f + 13, u16(e.injector_ms * 65.536));  // MSEC = w/65.536
    f[15] = mwaf1(e);
    f[16] = fmdbyte1(e);
    f[17] = u8(e.integrator);
    put16(f + 20, spark(e.spark_deg));  // N = DEG * 256/90
    return d;
}

Bytes a135_f95_data(const EngineSnapshot& e, const TroubleCodes& codes) {
    using namespace raw;
    Bytes d(63, 0);
    std::uint8_t* f = d.data();
    put16(f + 0, kA135PromId);
    // The table's byte numbers include the two PROM ID bytes, so code 14 sets bit 5 of f[2], 0x20.
    put_codes(kCodeBits, codes.current, f);
    f[5] = u8((e.coolant_c + 40.0) / 0.75);
    f[6] = u8((e.startup_coolant_c + 40.0) / 0.75);
    f[7] = u8(e.tps_volts * 255.0 / 5.0);
    f[8] = u8(e.throttle_pct * 2.56);  // % THROTTLE = N/2.56
    f[9] = u8(e.rpm / 25.0);
    // At 3000 RPM the period is 10 ms, or about 655 counts. The guard avoids dividing by zero when
    // stopped and sends the longest period instead.
    put16(f + 10,
          e.rpm > 20.0 ? u16(65.536 * 30000.0 / e.rpm) : 0xFFFF);  // mSEC = w/65.536, two per turn
    f[12] = u8(e.mph);
    f[14] = u8(e.o2_mv / 4.42);  // MILLIVOLTS = N*4.42
    // The low eight bits wrap, so 300 crossings are sent as 44; a reader has to compare successive
    // values modulo 256.
    f[15] = static_cast<std::uint8_t>(e.o2_crossings & 0xFF);
    f[16] = u8(e.integrator);
    f[17] = u8(e.block_learn);
    f[19] = u8(e.integrator);
    f[20] = u8(e.iac_steps);
    f[21] = u8(e.iac_steps);
    f[22] = u8(e.desired_idle_rpm / 12.5);  // RPM = N*12.5
    f[23] = u8(e.desired_idle_rpm / 12.5);
    f[24] = u8((e.baro_kpa * 2.71 - 28.06) * 5.0 / 256.0 * 51.0);
    f[25] = u8((e.map_kpa * 2.71 - 28.06) * 5.0 / 256.0 * 51.0);
    // The speed guard prevents division by zero at rest. For example, 1500 RPM at 20 MPH gives 60
    // / 20 = 3.
    f[28] = u8(e.mph > 1.0 ? e.rpm / 25.0 / e.mph : 0);  // N = (RPM / 25) / MPH
    f[29] = u8((e.intake_c + 40.0) / 0.75);
    f[31] = u8(e.battery_v * 10.0);
    f[32] = u8(e.spark_deg * 256.0 / 90.0);  // DEGREES = N*90/256
    put16(f + 33, spark(e.spark_deg));
    put16(f + 35, u16(e.injector_ms * 65.536));
    f[37] = u8(147);  // A/F RATIO = N/10
    f[38] = u8(60);
    put16(f + 39, u16(e.seconds));
    // Time stops counting at 3 s, where 3 * 80 meets the fixed 240; the word at offset 39 still
    // carries the full running time.
    f[46] = u8(e.seconds > 3.0 ? 240 : e.seconds * 80.0);  // SECONDS = N/80
    f[49] = static_cast<std::uint8_t>(bit(e.running, 2) | bit(e.battery_v > 16.0, 6));
    // The A/C clutch bit is inverted here but upright in f[58], both at bit 5.
    f[50] = static_cast<std::uint8_t>(bit(e.mph > 0, 1) | bit(!e.ac_clutch, 5) | bit(e.running, 7));
    f[52] = static_cast<std::uint8_t>(bit(e.throttle_pct < 1.0, 7));
    f[54] = mwaf1(e);
    f[55] = fmdbyte1(e);
    f[57] = static_cast<std::uint8_t>(bit(e.fan_on, 0) | bit(e.tcc_locked, 7));
    f[58] = static_cast<std::uint8_t>(bit(e.park_neutral, 2) | bit(e.ac_clutch, 5));
    f[60] = static_cast<std::uint8_t>(bit(e.closed_loop, 0) | bit(e.closed_loop, 1));
    return d;
}

std::unique_ptr<Bus8192> make_a135(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("a135", seed);
    // The builders capture this plain pointer, not the local unique_ptr, because they run after
    // this function returns. The bus stays at the same heap address when ownership moves to the
    // caller.
    Bus8192* b = bus.get();
    auto f96 = [b](std::uint64_t t) {
        return with_checksum(with_data({0x14, 0x6B}, a135_f96_data(b->engine().at(t))));
    };
    // Engine state and codes are read each time a message is built, so later changes appear in the
    // next F95.
    auto f95 = [b](std::uint64_t t) {
        return with_checksum(
            with_data({0xF0, 0x95, 0x01}, a135_f95_data(b->engine().at(t), b->engine().codes())));
    };
    // The fixed message is left empty because the builder supplies the bytes for the requested
    // time.
    std::vector<Chatter> chatter = {
        {{}, kF96Period, counts_ms(40), false, false, f96},
        {{}, kF95Period, counts_ms(110), false, false, f95},
    };
    // The empty reaction list gives the module no request to answer, which keeps the stream one
    // way.
    bus->add_module(std::make_unique<ScriptedModule>(std::move(chatter), std::vector<Reaction>{},
                                                     &b->engine().codes(), counts_ms(2.5)));
    return bus;
}

}  // namespace korvex::vehicles
