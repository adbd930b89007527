// DATA STREAM A28: 5.0/5.7 L TPI, both speeds on pin E. In the ALDL (10K)
// mode the ECM sends its 25-byte frame at 160 baud, then listens 50 ms for an
// 8192-baud message; after the poll 80 56 01 29 it answers 80 95 01 and 63
// bytes and stays at 8192 baud until power-down. A tester finds the listening
// gap by waiting for a quiet line.
#include <cmath>

#include "vehicles/bus_module.h"
#include "vehicles/code_bits.h"
#include "vehicles/profiles.h"
#include "vehicles/raw.h"

namespace korvex::vehicles {

namespace {

// Malfunction words 1-4 of the 160-baud frame (offsets 11-14); the 8192-baud
// frame carries the same words at offsets 2-5, word 4 numbered as printed there.
// clang-format off
constexpr CodeBit kCodeBits160[] = {
    {23, 11, 0}, {22, 11, 1}, {21, 11, 2}, {15, 11, 4}, {14, 11, 5}, {13, 11, 6}, {12, 11, 7},
    {34, 12, 1}, {33, 12, 2}, {32, 12, 3}, {25, 12, 6}, {24, 12, 7},
    {51, 13, 0}, {46, 13, 1}, {45, 13, 2}, {44, 13, 3}, {43, 13, 4}, {42, 13, 5}, {41, 13, 6}, {36, 13, 7},
    {55, 14, 4}, {54, 14, 5}, {53, 14, 6}, {52, 14, 7},
};
// clang-format on
// clang-format off
constexpr CodeBit kCodeBits8192[] = {
    {23, 2, 0}, {22, 2, 1}, {21, 2, 2}, {15, 2, 4}, {14, 2, 5}, {13, 2, 6}, {12, 2, 7},
    {34, 3, 1}, {33, 3, 2}, {32, 3, 3}, {25, 3, 6}, {24, 3, 7},
    {51, 4, 0}, {46, 4, 1}, {45, 4, 2}, {44, 4, 3}, {43, 4, 4}, {42, 4, 5}, {41, 4, 6}, {36, 4, 7},
    {54, 5, 5}, {53, 5, 6}, {52, 5, 7},
};
// clang-format on

// Table 1 of the stream: manifold air temperature (deg C) against A/D counts.
constexpr std::pair<double, double> kMatTable[] = {
    {-40, 0},   {-30, 4},   {-25, 5},   {-20, 8},   {-15, 10},  {-10, 14},  {-5, 18},   {0, 24},
    {5, 30},    {10, 37},   {15, 46},   {20, 56},   {25, 66},   {30, 78},   {35, 90},   {40, 103},
    {45, 116},  {50, 129},  {55, 141},  {60, 153},  {65, 163},  {70, 174},  {75, 183},  {80, 191},
    {85, 199},  {90, 205},  {95, 211},  {100, 216}, {105, 221}, {110, 225}, {115, 229}, {120, 232},
    {125, 234}, {130, 237}, {135, 239}, {140, 241}, {145, 242}, {150, 243}, {200, 255},
};

const Bytes kPoll = {0x80, 0x56, 0x01, 0x29};
constexpr std::uint64_t kListenWindow = counts_ms(50);
constexpr std::uint64_t kTurnaround = counts_ms(2.5);

std::uint8_t mcu_input(const EngineSnapshot& e) {
    using raw::bit;
    // 1 = in P/N, 1 = not in third gear, TCC, fan request, 0 = A/C request.
    return static_cast<std::uint8_t>(bit(e.park_neutral, 0) | bit(true, 1) | bit(e.tcc_locked, 5) |
                                     bit(e.fan_on, 6) | bit(!e.ac_request, 7));
}

std::uint8_t air_fuel(const EngineSnapshot& e) {
    using raw::bit;
    return static_cast<std::uint8_t>(bit(e.learn_enabled, 1) | bit(e.rich, 6) |
                                     bit(e.closed_loop, 7));
}

// A V8 with four reference pulses a turn.
std::uint16_t reference_period(double rpm) {
    return rpm > 20.0 ? raw::u16(983040.0 / rpm) : 0xFFFF;
}

// The ECM: 160 baud with a listening gap after each frame in the ALDL mode, locked at 8192 once
// polled.
class HybridEcm : public BusModule {
  public:
    void heard(Bus8192& bus, const Bytes& m, std::uint64_t t) override {
        if (m != kPoll) return;
        if (!locked_ && !(t >= listen_from_ && t <= listen_until_)) return;
        locked_ = true;
        next_ = ~0ull;
        send_reply(
            bus, with_data({0x80, 0x95, 0x01}, a028_data(bus.engine().at(t), bus.engine().codes())),
            t, kTurnaround);
    }
    std::uint64_t next_event() const override { return next_; }
    void event(Bus8192& bus, std::uint64_t t) override {
        const EcmMode mode = bus.mode_at(t);
        std::uint64_t cells = 0;
        // One way at 160 baud in every steady mode; only the ALDL mode leaves a listening gap.
        if (mode == EcmMode::kAldl || mode == EcmMode::kDiagnostic || mode == EcmMode::kNormal ||
            mode == EcmMode::kBackup) {
            Bytes f = a028_frame(bus.engine().at(t), bus.engine().codes(), mode);
            Bus8192::Waveform w;
            auto cell = [&](bool one) {
                const std::uint32_t high =
                    one ? Stream160Ecm::kOneHighCounts : Stream160Ecm::kZeroHighCounts;
                w.push_back({high, false});
                w.push_back({static_cast<std::uint32_t>(Stream160Ecm::kCellCounts) - high, true});
            };
            for (int i = 0; i < 9; ++i) cell(true);
            for (std::uint8_t b : f) {
                cell(false);
                for (int i = 7; i >= 0; --i) cell((b >> i) & 1);
            }
            cells = w.size() / 2;
            bus.send_waveform(std::move(w), t);
        }
        const std::uint64_t end = t + static_cast<std::uint64_t>(std::max<std::uint64_t>(cells, 1) *
                                                                 Stream160Ecm::kCellCounts);
        if (mode == EcmMode::kAldl) {
            listen_from_ = end;
            listen_until_ = end + kListenWindow;
            next_ = listen_until_;
        } else {
            next_ = end;
        }
    }

  private:
    bool locked_ = false;
    std::uint64_t next_ = 0;  // streams from power-up
    std::uint64_t listen_from_ = 0;
    std::uint64_t listen_until_ = 0;
};

}  // namespace

Bytes a028_frame(const EngineSnapshot& e, const TroubleCodes& codes, EcmMode mode) {
    using namespace raw;
    Bytes d(25, 0);
    std::uint8_t* f = d.data();
    f[0] = static_cast<std::uint8_t>(bit(e.running, 2) | bit(mode == EcmMode::kDiagnostic, 4) |
                                     bit(mode == EcmMode::kAldl, 5) | bit(e.battery_v > 16.0, 6));
    put16(f + 1, kA028PromId);
    f[3] = u8(e.iac_steps);
    f[4] = u8((e.coolant_c + 40.0) * 256.0 / 192.0);  // DEG C = N*192/256 - 40
    f[5] = u8(e.mph);
    f[7] = u8(e.rpm / 25.0);          // RPM = N * 25
    f[8] = u8(e.tps_volts / 0.0196);  // VOLTS = N * .0196
    f[9] = u8(e.integrator);
    f[10] = u8(e.o2_mv / 4.44);  // MILLIVOLTS = N*4.44
    put_codes(kCodeBits160, codes.current, f);
    f[15] = air_fuel(e);
    f[16] = from_table(kMatTable, e.intake_c);
    f[17] = mcu_input(e);
    f[19] = u8(e.block_learn);
    f[20] = static_cast<std::uint8_t>(e.o2_crossings & 0xFF);
    put16(f + 21, u16(e.maf_gs));  // G/S = MSB*256 + LSB
    put16(f + 23, u16(e.injector_ms * 65.536));
    return d;
}

Bytes a028_data(const EngineSnapshot& e, const TroubleCodes& codes) {
    using namespace raw;
    Bytes d(63, 0);
    std::uint8_t* f = d.data();
    put16(f + 0, kA028PromId);
    put_codes(kCodeBits8192, codes.current, f);
    f[7] = u8((e.coolant_c + 40.0) * 256.0 / 192.0);  // N = (DEG C + 40)*256/192
    f[8] = u8((e.startup_coolant_c + 40.0) * 256.0 / 192.0);
    f[9] = u8(e.tps_volts * 51.0);  // VOLTS = N/51
    f[10] = u8(e.rpm / 25.0);
    put16(f + 11, reference_period(e.rpm));
    f[13] = u8(e.mph);
    f[15] = u8(e.mph > 1.0 ? e.rpm / e.mph : 0);
    f[16] = u8(e.o2_mv / 4.44);
    f[17] = static_cast<std::uint8_t>(e.o2_crossings & 0xFF);
    f[18] = u8(e.integrator);
    f[19] = u8(e.block_learn);
    f[20] = u8(e.blm_cell);
    f[21] = u8(e.integrator);
    f[22] = u8(e.iac_steps);
    f[24] = u8(e.desired_idle_rpm / 12.5);  // RPM = N*12.5
    f[26] = 128;                            // A/D test channel, good 118-137
    f[28] = u8((e.map_kpa * 2.71 - 28.06) * 5.0 / 256.0 / 0.0196);  // VOLTS = N * .0196
    f[29] = from_table(kMatTable, e.intake_c);
    f[33] = u8(e.battery_v * 10.0);  // VOLTS = N/10
    f[34] = u8(e.battery_v * 10.0);
    put16(f + 35, u16(e.maf_gs * 256.0));
    put16(f + 38, spark(e.spark_deg));  // DEGREES = value * 90/256
    put16(f + 40, spark(e.spark_deg - 10.0));
    put16(f + 44, u16(e.injector_ms * 65.536));
    put16(f + 51, u16(e.seconds));
    f[53] = static_cast<std::uint8_t>(bit(e.running, 2) | bit(true, 3) | bit(true, 5) |
                                      bit(e.battery_v > 16.0, 6));
    f[54] = mcu_input(e);
    f[55] = static_cast<std::uint8_t>(bit(!e.park_neutral, 0) | bit(!e.ac_request, 7));
    f[56] = static_cast<std::uint8_t>(bit(!e.ac_clutch, 5) | bit(e.running, 7));
    f[57] = static_cast<std::uint8_t>(bit(e.closed_loop, 0) | bit(e.closed_loop, 1));
    f[61] = static_cast<std::uint8_t>(bit(true, 2) | bit(true, 3));  // in 8192 mode, locked in
    f[62] = air_fuel(e);
    return d;
}

std::unique_ptr<Bus8192> make_a028(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("a028", seed);
    bus->add_module(std::make_unique<HybridEcm>());
    return bus;
}

}  // namespace korvex::vehicles
