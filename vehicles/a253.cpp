// DATA STREAMS A210, A253/A254 and A255: the 4.6 L and 4.0 L SFI ECMs that are
// polled as F4 and answer as E4. Mode 1 message 0 (F4 57 01 00 B4) gets
// E4 7C 01 00 and 37 data words: the PROM words, then the current and the
// history malfunction words. Message 1 (F4 57 01 01 B3) gets E4 87 01 01 and
// 48 data words: the status bits and the engine values. Mode 10 (F4 56 0A AC)
// clears the codes and is answered E4 56 0A. Behind them:
// - A253/A254: the instrument panel F2 masters the line (its poll F0 56 F2 C8
//   and a message of its own) until a tester sends it mode 8, F2 56 08 B0;
// - A210: the body computer F1 does the same, silenced with F1 56 08 B1;
// - A255: no other master; the ECM's own poll F0 56 E4 D6 runs until mode 8
//   to the ECM, F4 56 08 AE, answered E4 56 08.
#include "vehicles/bus_module.h"
#include "vehicles/profiles.h"
#include "vehicles/raw.h"

namespace korvex::vehicles {

namespace {

constexpr std::uint64_t kTurnaround = counts_ms(2.5);
constexpr std::uint64_t kCycle = counts_ms(500);
const Bytes kPoll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
const Bytes kPollValues = {0xF4, 0x57, 0x01, 0x01, 0xB3};
const Bytes kClear = {0xF4, 0x56, 0x0A, 0xAC};
constexpr std::size_t kDataBytes = 38;
constexpr std::size_t kValueBytes = 49;
constexpr std::size_t kCurrentWords = 5;   // words 5-20: codes 12 to 139
constexpr std::size_t kHistoryWords = 21;  // words 21-36

// Code n sits in word 5 + (n - 12) / 8, the highest code of a word in bit 0.
void put_code_words(const std::set<int>& codes, std::uint8_t* words) {
    for (int c : codes) {
        if (c < 12 || c > 139) continue;
        words[(c - 12) / 8] |= static_cast<std::uint8_t>(1u << (7 - (c - 12) % 8));
    }
}

// The master's poll of the line and a message of its own, held while the
// tester keeps it silenced with mode 8 (echoed).
std::unique_ptr<BusModule> line_master(std::uint8_t id) {
    const Bytes poll = with_checksum({0xF0, 0x56, id});
    const Bytes own = with_checksum({id, 0x58, 0x00, 0x20, 0x00});
    std::vector<Chatter> chatter = {
        {poll, kCycle, counts_ms(80), false, true},
        {own, kCycle, counts_ms(200), false, true},
    };
    std::vector<Reaction> reactions;
    reactions.push_back({with_checksum({id, 0x56, 0x08}), Action::kSilence, nullptr, true});
    return std::make_unique<ScriptedModule>(std::move(chatter), std::move(reactions), nullptr,
                                            kTurnaround);
}

// The ECM: messages 0 and 1 and mode 10; as the line's master (A255) also its
// poll and mode 8.
std::unique_ptr<BusModule> e4_ecm(Bus8192* b, bool masters_line) {
    std::vector<Chatter> chatter;
    std::vector<Reaction> reactions;
    if (masters_line) {
        chatter.push_back({with_checksum({0xF0, 0x56, 0xE4}), kCycle, counts_ms(120), false, true});
        reactions.push_back({{0xF4, 0x56, 0x08, 0xAE}, Action::kSilence, [](std::uint64_t) {
                                 return Bytes{0xE4, 0x56, 0x08};
                             }});
    }
    reactions.push_back({kClear, Action::kClearCodes, [](std::uint64_t) {
                             return Bytes{0xE4, 0x56, 0x0A};
                         }});
    reactions.push_back({kPoll, Action::kReply, [b](std::uint64_t) {
                             return with_data({0xE4, 0x7C, 0x01}, a253_data(b->engine().codes()));
                         }});
    reactions.push_back({kPollValues, Action::kReply, [b](std::uint64_t t) {
                             return with_data({0xE4, 0x87, 0x01},
                                              a253_values(b->engine().at(t), b->engine().codes()));
                         }});
    return std::make_unique<ScriptedModule>(std::move(chatter), std::move(reactions),
                                            &b->engine().codes(), kTurnaround);
}

std::unique_ptr<Bus8192> line(const char* name, std::uint64_t seed, std::uint8_t master) {
    auto bus = std::make_unique<Bus8192>(name, seed);
    if (master != 0) bus->add_module(line_master(master));
    bus->add_module(e4_ecm(bus.get(), master == 0));
    return bus;
}

}  // namespace

Bytes a253_data(const TroubleCodes& codes) {
    Bytes d(kDataBytes, 0);
    std::uint8_t* f = d.data();
    f[0] = 0x00;  // the message number
    raw::put16(f + 1, kA253PromId);
    raw::put16(f + 3, kA253CalPromId);
    put_code_words(codes.current, f + kCurrentWords);
    put_code_words(codes.history, f + kHistoryWords);
    return d;
}

Bytes a253_values(const EngineSnapshot& e, const TroubleCodes& codes) {
    using namespace raw;
    Bytes d(kValueBytes, 0);
    std::uint8_t* f = d.data();
    f[0] = 0x01;  // the message number: word n is f[n]
    f[1] = static_cast<std::uint8_t>(bit(e.closed_loop, 0) | bit(e.running, 1) |
                                     bit(!codes.current.empty(), 4) | bit(e.fan_on, 6));
    // Low coolant switch 1 = OK; the fault indicators 1 = OK.
    f[2] = static_cast<std::uint8_t>(bit(e.running, 0) | bit(true, 2) |
                                     bit(e.throttle_pct < 1.0, 3) | bit(e.learn_enabled, 4) |
                                     bit(e.rich, 5) | bit(e.rich, 6) | bit(e.closed_loop, 7));
    f[3] = 0xFC;
    f[5] = u8(0.8 * 256.0 / 5.0);  // EGR pintle, VOLTS = 5N/256
    f[10] = u8(e.mph);             // MPH = N, the fraction in word 11
    put16(f + 12, u16(e.rpm));     // RPM = N
    // Oxygen sensors, mV = 4.448N: the right bank mirrors the left in closed loop.
    f[14] = u8((e.closed_loop ? 940.0 - e.o2_mv : e.o2_mv) / 4.448);
    f[15] = u8(e.o2_mv / 4.448);
    f[20] = u8((e.coolant_c + 40.0) / 0.75);  // C = .75N - 40
    f[21] = u8((e.intake_c + 40.0) / 0.75);
    f[22] = u8(e.map_kpa * 2.71 - 28.06);  // kPa = (N + 28.06)/2.71
    f[23] = u8(e.baro_kpa * 2.71 - 28.06);
    put16(f + 24, u16(e.injector_ms * 65.536));  // mSEC = N/65.536
    put16(f + 26, u16(e.injector_ms * 65.536));
    f[28] = u8(e.tps_volts * 256.0 / 5.0);     // VOLTS = 5N/256
    f[29] = u8(e.throttle_pct * 0.9 * 3.125);  // degrees = N/3.125
    f[30] = u8(e.ppsw_v * 10.0);               // VOLTS = N/10
    f[31] = u8(e.battery_v * 10.0);
    f[32] = u8((e.spark_deg + 20.0) * 256.0 / 90.0);  // degrees = 90N/256 - 20
    f[33] = u8(e.knock_retard_deg * 256.0 / 45.0);    // degrees = 45N/256
    f[35] = u8(256 - e.integrator);
    f[36] = u8(e.integrator);
    f[37] = u8(e.block_learn + 1);
    f[38] = u8(e.block_learn);
    f[39] = u8(e.blm_cell);
    f[40] = static_cast<std::uint8_t>(e.o2_crossings & 0xFF);
    f[41] = static_cast<std::uint8_t>(e.o2_crossings & 0xFF);
    f[42] = u8(e.closed_loop ? 30.0 * 2.56 : 0);  // %DC = N/2.56
    put16(f + 47, kA253CalPromId);
    return d;
}

std::unique_ptr<Bus8192> make_a253(std::uint64_t seed) {
    return line("a253", seed, 0xF2);
}
std::unique_ptr<Bus8192> make_a210(std::uint64_t seed) {
    return line("a210", seed, 0xF1);
}
std::unique_ptr<Bus8192> make_a255(std::uint64_t seed) {
    return line("a255", seed, 0x00);
}

}  // namespace korvex::vehicles
