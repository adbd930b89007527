// ECMs of the 8192-baud dialogue families that had no simulated vehicle.
//
// A95, A112, A126 and A207 follow their stream documents (poll, reply
// header, data length and the bytes the shipped definitions show: speed,
// battery, vehicle speed, throttle, PROM identification, a few code bits), and
// so do A23, A51, A54 and A72 behind a body computer; A223 is the Y car's PCM
// behind its central control module; A225 the 6.5 L diesel truck PCM, whose
// values are in message 1.
// "set4", "set6", "set8", "set11" and "set15" have no stream document: they
// are built from the dialogue alone, with bytes the dialogue sends and
// compares and data of a stream whose definition fits the reply's length.
#include <cmath>
#include <functional>

#include "vehicles/bus_module.h"
#include "vehicles/code_bits.h"
#include "vehicles/profiles.h"
#include "vehicles/raw.h"

namespace korvex::vehicles {

namespace {

constexpr std::uint64_t kTurnaround = counts_ms(2.5);
const Bytes kPlainPoll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
const Bytes kPlainClear = {0xF4, 0x56, 0x0A, 0xAC};

// Where a polled reply carries the values the definitions show.
struct PolledLayout {
    std::size_t data_bytes;
    int prom = -1;        // high byte first
    int rpm = -1;         // N*25
    int rpm_period = -1;  // 16-bit 1,310,720 / RPM
    int battery = -1;     // N/10 volts
    int mph = -1;         // N
    int throttle = -1;    // N/2.56 %
    const CodeBit* codes = nullptr;
    std::size_t code_count = 0;
    int coolant = -1;  // .75N - 40 C
    int blm = -1;      // block learn, counts
};

Bytes polled_data(const PolledLayout& l, const EngineSnapshot& e, const TroubleCodes& codes,
                  std::uint16_t prom_id) {
    using namespace raw;
    Bytes d(l.data_bytes, 0);
    std::uint8_t* f = d.data();
    if (l.prom >= 0) put16(f + l.prom, prom_id);
    if (l.rpm >= 0) f[l.rpm] = u8(e.rpm / 25.0);
    if (l.rpm_period >= 0) put16(f + l.rpm_period, e.rpm > 20.0 ? u16(1310720.0 / e.rpm) : 0xFFFF);
    if (l.battery >= 0) f[l.battery] = u8(e.battery_v * 10.0);
    if (l.mph >= 0) f[l.mph] = u8(e.mph);
    if (l.throttle >= 0) f[l.throttle] = u8(e.throttle_pct * 2.56);
    if (l.coolant >= 0) f[l.coolant] = u8((e.coolant_c + 40.0) / 0.75);
    if (l.blm >= 0) f[l.blm] = static_cast<std::uint8_t>(e.block_learn);
    for (std::size_t i = 0; i < l.code_count; ++i)
        if (codes.current.count(l.codes[i].code))
            f[l.codes[i].byte] |= static_cast<std::uint8_t>(1u << l.codes[i].bit);
    return d;
}

constexpr CodeBit kA207Codes[] = {{23, 2, 0}, {22, 2, 1}, {21, 2, 2}};
constexpr CodeBit kA095Codes[] = {{19, 2, 0}, {17, 2, 2}};
constexpr CodeBit kA112Codes[] = {{21, 57, 0}, {17, 57, 3}};
constexpr CodeBit kA126Codes[] = {{42, 35, 0}, {32, 35, 2}, {24, 35, 3}};

// A207 (5.7 L LT5): GMDLT5Y; A95 (4.5 L SFI): GMAPFID; A112 (3.1 L TPI): GMATPI2;
// A126 (3.1 L PFI): GMAPFIX.
const PolledLayout kA207{67, 0, 45, -1, 24, 51, 52, kA207Codes, 3};
const PolledLayout kA095{48, 0, 23, -1, 18, 24, -1, kA095Codes, 2};
const PolledLayout kA112{64, 0, -1, 6, 25, 38, 5, kA112Codes, 2};
const PolledLayout kA126{40, -1, 31, -1, 15, -1, 10, kA126Codes, 3};

// The 4F lists: the document's word number less one. The Cadillac lists keep
// codes 12 and 14 in word 3, 44 in word 7.
constexpr CodeBit kCadillacCodes[] = {{12, 2, 7}, {14, 2, 5}, {44, 6, 7}};
constexpr CodeBit kA072Codes[] = {{14, 55, 6}, {44, 58, 3}};
const PolledLayout kA023{31, 0, 17, -1, 13, 18, -1, kCadillacCodes, 3, 10, 28};
const PolledLayout kA051{40, 0, -1, -1, -1, -1, -1, kCadillacCodes, 3, -1, 33};
const PolledLayout kA054{33, 0, 23, -1, 19, 24, -1, kCadillacCodes, 3, 16, 13};
const PolledLayout kA072{67, 65, 13, -1, 29, 16, -1, kA072Codes, 2, 10, 22};

// A masterless line: nothing until the tester polls; the reply is header + data.
std::unique_ptr<Bus8192> polled(const char* name, std::uint64_t seed, Bytes poll, Bytes header,
                                const PolledLayout& layout, std::uint16_t prom_id,
                                bool clears = false) {
    auto bus = std::make_unique<Bus8192>(name, seed);
    Bus8192* b = bus.get();
    std::vector<Reaction> reactions;
    if (clears) reactions.push_back({kPlainClear, Action::kClearCodes, nullptr, true});
    reactions.push_back(
        {std::move(poll), Action::kReply, [b, header, &layout, prom_id](std::uint64_t t) {
             return with_data(header,
                              polled_data(layout, b->engine().at(t), b->engine().codes(), prom_id));
         }});
    bus->add_module(std::make_unique<ScriptedModule>(std::vector<Chatter>{}, std::move(reactions),
                                                     &b->engine().codes(), kTurnaround));
    return bus;
}

// The body computer F1 that masters the line of sets 4, 6 and 8: its
// heartbeat F0 56 F1 C9 and a message of its own, held while silenced by
// F1 56 08 B1 (echoed). It answers extra commands F1 57 07 id.. for the
// modules behind it with a reply beginning id and `lengths[k]`.
struct ExtraReply {
    std::uint8_t id;
    std::uint8_t length;
};
std::unique_ptr<BusModule> body_computer(const std::vector<ExtraReply>& extras) {
    const Bytes heartbeat = {0xF0, 0x56, 0xF1, 0xC9};
    const Bytes own = with_checksum({0xF1, 0x58, 0x00, 0x20, 0x00});
    std::vector<Chatter> chatter = {
        {heartbeat, counts_ms(500), counts_ms(80), false, true},
        {own, counts_ms(500), counts_ms(200), false, true},
    };
    std::vector<Reaction> reactions;
    reactions.push_back({{0xF1, 0x56, 0x08, 0xB1}, Action::kSilence, nullptr, true});
    for (const ExtraReply& x : extras) {
        const Bytes command = with_checksum({0xF1, 0x57, 0x07, x.id});
        const std::size_t n = x.length > 0x55 ? x.length - 0x55u : 0u;
        reactions.push_back({command, Action::kReply, [x, n](std::uint64_t) {
                                 return with_data({x.id, x.length}, Bytes(n, 0));
                             }});
    }
    return std::make_unique<ScriptedModule>(std::move(chatter), std::move(reactions), nullptr,
                                            kTurnaround);
}

// The ECM F4 behind a silenced master: poll and clear.
std::unique_ptr<BusModule> silent_f4(Bus8192* b, Bytes header,
                                     Bytes (*data)(Bus8192*, std::uint64_t)) {
    std::vector<Reaction> reactions;
    reactions.push_back({kPlainClear, Action::kClearCodes, nullptr, true});
    reactions.push_back({kPlainPoll, Action::kReply, [b, header, data](std::uint64_t t) {
                             return with_data(header, data(b, t));
                         }});
    return std::make_unique<ScriptedModule>(std::vector<Chatter>{}, std::move(reactions),
                                            &b->engine().codes(), kTurnaround);
}

Bytes a274_reply(Bus8192* b, std::uint64_t t) {
    return a274_data(b->engine().at(t), b->engine().codes());
}
// A223's message 0 is A274's list but for these words.
constexpr CodeBit kA223Codes[] = {{18, 5, 6},  {94, 14, 0}, {93, 14, 1},
                                  {92, 14, 2}, {91, 14, 3}, {90, 14, 4}};
Bytes a223_reply(Bus8192* b, std::uint64_t t) {
    using namespace raw;
    const EngineSnapshot e = b->engine().at(t);
    Bytes d = a274_data(e, b->engine().codes());
    std::uint8_t* f = d.data();
    f[8] &= static_cast<std::uint8_t>(~bit(true, 3));  // no power-steering input
    put_codes(kA223Codes, b->engine().codes().history, f);
    f[23] = u8((e.coolant_c + 10.0 + 40.0) / 0.8);  // oil: DEGC = .8N - 40
    f[25] = 0;                                      // not used
    f[35] = u8(e.o2_mv / 4.44);                     // diagnostic O2 B: mV = 4.44N
    return d;
}
Bytes a095_reply(Bus8192* b, std::uint64_t t) {
    return polled_data(kA095, b->engine().at(t), b->engine().codes(), kA095PromId);
}

// A225, the 6.5 L diesel PCM: message 0 the malfunction words (history words
// 1-10, then current words 1-10), message 1 the engine's values.
constexpr CodeBit kA225Codes[] = {{14, 0, 6}, {15, 0, 5}, {51, 4, 5}, {75, 7, 7}};
// Coolant A/D by the pull-up the PCM selects (word 35 bit 0): the document's
// ENTETMP0 table (0, warm) and ENTETMP1 (1, cold), as (deg C, counts).
constexpr std::pair<double, double> kA225CoolantWarm[] = {
    {-37.1, 255}, {6.5, 240},  {25.3, 224}, {37.3, 208}, {47.0, 192}, {54.5, 176},
    {62.8, 160},  {70.3, 144}, {77.0, 128}, {86.3, 110}, {91.4, 100}, {102.5, 80},
    {113.8, 64},  {128.0, 48}, {148.3, 32}, {151.3, 16}};
constexpr std::pair<double, double> kA225CoolantCold[] = {
    {-39.5, 255}, {-31.8, 240}, {-19.0, 224}, {-10.8, 208}, {-4.0, 192}, {1.3, 176},
    {7.3, 160},   {12.5, 144},  {17.8, 128},  {26.9, 100},  {35.0, 80},  {42.5, 64},
    {51.5, 48},   {64.3, 32},   {86.0, 16},   {151.3, 0}};
// The manifold air temperature table, as (deg C, counts).
constexpr std::pair<double, double> kA225Air[] = {
    {-39.8, 255}, {-24.3, 224}, {-9.3, 192}, {2.0, 160}, {14.0, 128}, {21.5, 100},
    {29.0, 80},   {36.5, 64},   {44.8, 48},  {58.3, 32}, {80.0, 16},  {151.3, 0}};

Bytes a225_message0(Bus8192* b, std::uint64_t) {
    Bytes d(21, 0);
    put_codes(kA225Codes, b->engine().codes().history, d.data() + 1);
    put_codes(kA225Codes, b->engine().codes().current, d.data() + 11);
    return d;
}

Bytes a225_message1(Bus8192* b, std::uint64_t t) {
    using namespace raw;
    const EngineSnapshot e = b->engine().at(t);
    const auto& codes = b->engine().codes();
    Bytes d(58, 0);
    d[0] = 0x01;                 // the message number
    std::uint8_t* w = d.data();  // w[k]: data word k
    const bool cold = e.coolant_c < 40.0;
    w[1] = cold ? from_table(kA225CoolantCold, e.coolant_c)
                : from_table(kA225CoolantWarm, e.coolant_c);
    w[2] = u8(e.battery_v * 10.0);  // VOLTS = N/10
    // No throttle plate: the manifold is at baro but for the turbo's boost.
    const double boost_kpa = e.baro_kpa + 0.8 * e.throttle_pct;
    w[3] = u8(boost_kpa / 1.36);  // KPA = N * 1.360
    w[4] = static_cast<std::uint8_t>(bit(true, 3) | bit(e.mph > 0.0, 7));
    w[6] = 0x01;                           // ALDL mode
    w[8] = u8(e.baro_kpa * 2.71 - 10.33);  // KPA = (MSB + 10.33)/2.71
    w[12] = static_cast<std::uint8_t>(bit(cold && e.seconds < 30.0, 0) | bit(e.running, 1) |
                                      bit(e.running, 7));
    w[14] = bit(e.running, 0);  // engine shut-off relay
    w[16] = bit(e.cranking, 0);
    w[17] = u8(e.running && !e.park_neutral ? 60.0 : 0.0);  // desired EGR: KPA = N * .5
    w[18] = u8(e.throttle_pct > 50.0 ? 40.0 * 2.56 : 0.0);  // wastegate: % DC = N/2.56
    w[20] = e.park_neutral ? 0 : 3;                         // GEAR = N + 1
    w[21] = u8(e.mph * 2.0);                                // MPH = N * .5
    w[26] = u8(e.tps_volts * 255.0 / 5.0);                  // VOLTS = N * 5/255
    w[27] = u8(256.0 - (5.0 - e.tps_volts) * 255.0 / 5.0);  // VOLTS = (256 - N)5/255
    w[28] = w[27];
    w[29] = u8(e.throttle_pct * 2.56);                      // %TPS = N/2.56
    w[30] = u8(boost_kpa);                                  // KPA = N * 1
    w[31] = u8(e.running && !e.park_neutral ? 58.0 : 0.0);  // EGR: KPA = N * .5
    w[34] = from_table(kA225Air, e.intake_c);
    w[35] = static_cast<std::uint8_t>(bit(cold, 0) | bit(!codes.current.empty(), 3));
    w[37] = u8(e.desired_idle_rpm / 18.75);  // RPM = N * 18.75
    w[38] = u8(e.rpm / 18.75);
    w[42] = static_cast<std::uint8_t>(codes.current.size());
    w[43] = bit(e.ac_clutch, 1);
    put16(w + 44, kA225PromId);
    put16(w + 56, e.running ? u16(e.seconds * 10.0) : 0);  // SECS = N * .1
    return d;
}

// Data of stream A1 (the demo's layout) for the announce and listen ECMs.
Bytes a001_data(Bus8192* b, std::uint64_t t) {
    Bytes d(kA001.frame_length, 0);
    kA001.encode(b->engine().at(t), b->engine().codes(), EcmMode::kAldl, d.data());
    return d;
}

// A GM30 line mastered by a body computer: its heartbeat F0 56 00 BA invites
// the tester's answer (it holds while a tester talks); ECM mode 1 in the answer
// brings the ECM's list, 4F and its length with no mode byte.
std::unique_ptr<Bus8192> body_computer_line(const char* name, std::uint64_t seed,
                                            std::function<Bytes(Bus8192*, std::uint64_t)> data) {
    auto bus = std::make_unique<Bus8192>(name, seed);
    Bus8192* b = bus.get();
    std::vector<Chatter> chatter = {
        {{0xF0, 0x56, 0x00, 0xBA}, counts_ms(300), counts_ms(60), true, false}};
    std::vector<Reaction> reactions;
    reactions.push_back(
        {{0xF0, 0x59, 0x01, 0x01, 0x00, 0x00, 0xB5}, Action::kReply, [b, data](std::uint64_t t) {
             const Bytes d = data(b, t);
             return with_data({0x4F, static_cast<std::uint8_t>(0x55 + d.size())}, d);
         }});
    bus->add_module(std::make_unique<ScriptedModule>(std::move(chatter), std::move(reactions),
                                                     &b->engine().codes(), kTurnaround));
    return bus;
}

std::unique_ptr<Bus8192> gm30_ecm(const char* name, std::uint64_t seed, const PolledLayout& layout,
                                  std::uint16_t prom_id) {
    return body_computer_line(name, seed, [&layout, prom_id](Bus8192* b, std::uint64_t t) {
        return polled_data(layout, b->engine().at(t), b->engine().codes(), prom_id);
    });
}

}  // namespace

std::unique_ptr<Bus8192> make_a207(std::uint64_t seed) {
    return polled("a207", seed, kPlainPoll, {0xF4, 0x99, 0x01}, kA207, kA207PromId);
}
std::unique_ptr<Bus8192> make_a095(std::uint64_t seed) {
    return polled("a095", seed, kPlainPoll, {0xF4, 0x86, 0x01}, kA095, kA095PromId);
}
std::unique_ptr<Bus8192> make_a112(std::uint64_t seed) {
    return polled("a112", seed, kPlainPoll, {0xF4, 0x96, 0x01}, kA112, kA112PromId);
}
std::unique_ptr<Bus8192> make_a126(std::uint64_t seed) {
    return polled("a126", seed, {0xF4, 0x56, 0x01, 0xB5}, {0xF4, 0x7E, 0x01}, kA126, 0);
}

std::unique_ptr<Bus8192> make_a225(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("a225", seed);
    Bus8192* b = bus.get();
    std::vector<Reaction> reactions;
    reactions.push_back({kPlainClear, Action::kClearCodes, nullptr, true});
    reactions.push_back({kPlainPoll, Action::kReply, [b](std::uint64_t t) {
                             return with_data({0xF4, 0x6B, 0x01}, a225_message0(b, t));
                         }});
    reactions.push_back({{0xF4, 0x57, 0x01, 0x01, 0xB3}, Action::kReply, [b](std::uint64_t t) {
                             return with_data({0xF4, 0x90, 0x01}, a225_message1(b, t));
                         }});
    bus->add_module(std::make_unique<ScriptedModule>(std::vector<Chatter>{}, std::move(reactions),
                                                     &b->engine().codes(), kTurnaround));
    return bus;
}

std::unique_ptr<Bus8192> make_set4(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("set4", seed);
    bus->add_module(body_computer({}));
    bus->add_module(silent_f4(bus.get(), {0xF4, 0x92, 0x01}, a274_reply));
    return bus;
}

std::unique_ptr<Bus8192> make_a223(std::uint64_t seed) {
    // The central control module F1 masters the line as set 4's body computer does.
    auto bus = std::make_unique<Bus8192>("a223", seed);
    bus->add_module(body_computer({}));
    bus->add_module(silent_f4(bus.get(), {0xF4, 0x92, 0x01}, a223_reply));
    return bus;
}

std::unique_ptr<Bus8192> make_set6(std::uint64_t seed, int odd_extra) {
    std::vector<ExtraReply> extras = {
        {0x10, 0x57}, {0x20, 0x5D}, {0x21, 0x5E}, {0x30, 0x63}, {0x40, 0x5B}};
    if (odd_extra >= 0 && odd_extra < 5) extras[static_cast<std::size_t>(odd_extra)].length += 1;
    auto bus = std::make_unique<Bus8192>("set6", seed);
    bus->add_module(body_computer(extras));
    bus->add_module(silent_f4(bus.get(), {0xF4, 0x86, 0x01}, a095_reply));
    return bus;
}

std::unique_ptr<Bus8192> make_set8(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("set8", seed);
    bus->add_module(body_computer({}));
    bus->add_module(make_air_bag_module(*bus));
    return bus;
}

std::unique_ptr<Bus8192> make_set11(std::uint64_t seed, bool odd_length, std::size_t words) {
    return body_computer_line("set11", seed, [odd_length, words](Bus8192* b, std::uint64_t t) {
        Bytes d = a001_data(b, t);
        d.resize(words, 0);
        if (odd_length) d.pop_back();  // not the length expected
        return d;
    });
}

std::unique_ptr<Bus8192> make_a023(std::uint64_t seed) {
    return gm30_ecm("a023", seed, kA023, kA023PromId);
}
std::unique_ptr<Bus8192> make_a051(std::uint64_t seed) {
    return gm30_ecm("a051", seed, kA051, kA051PromId);
}
std::unique_ptr<Bus8192> make_a054(std::uint64_t seed) {
    return gm30_ecm("a054", seed, kA054, kA054PromId);
}
std::unique_ptr<Bus8192> make_a072(std::uint64_t seed) {
    return gm30_ecm("a072", seed, kA072, kA072PromId);
}

std::unique_ptr<Bus8192> make_set15(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("set15", seed);
    Bus8192* b = bus.get();
    auto message = [b](std::uint64_t t) {
        Bytes d = a001_data(b, t);
        return with_checksum(with_data({0x44, static_cast<std::uint8_t>(0x55 + d.size())}, d));
    };
    std::vector<Chatter> chatter = {{{}, counts_ms(100), counts_ms(30), false, false, message}};
    bus->add_module(std::make_unique<ScriptedModule>(std::move(chatter), std::vector<Reaction>{},
                                                     &b->engine().codes(), kTurnaround));
    return bus;
}

}  // namespace korvex::vehicles
