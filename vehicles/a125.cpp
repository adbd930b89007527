// DATA STREAM A125: the air-bag module (DERM) of the S.I.R. system, 8192 baud,
// identifier FA, 23 data bytes; the clear command gets no answer.
#include "vehicles/bus_module.h"
#include "vehicles/code_bits.h"
#include "vehicles/profiles.h"

namespace korvex::vehicles {

namespace {

// Current faults in words 11-13; the history words 17-19 carry the same bits.
// clang-format off
constexpr CodeBit kDermBits[] = {
    {31, 10, 0}, {26, 10, 1}, {25, 10, 2}, {24, 10, 3}, {23, 10, 4}, {22, 10, 5}, {21, 10, 6},
    {52, 11, 0}, {51, 11, 1}, {42, 11, 2}, {41, 11, 3}, {35, 11, 4}, {34, 11, 5}, {33, 11, 6}, {32, 11, 7},
    {71, 12, 6}, {61, 12, 7},
};
// clang-format on
constexpr int kHistoryShift = 6;
constexpr std::size_t kDataBytes = 23;
const Bytes kPoll = {0xFA, 0x57, 0x01, 0x00, 0xAE};
const Bytes kClear = {0xFA, 0x56, 0x0A, 0xA6};
// The module answers about 3 ms after the request.
constexpr std::uint64_t kTurnaround = counts_ms(3.0);

}  // namespace

Bytes a125_data(const TroubleCodes& air_bag) {
    Bytes d(kDataBytes, 0);
    put_codes(kDermBits, air_bag.current, d.data());
    put_codes(kDermBits, air_bag.history, d.data(), kHistoryShift);
    return d;
}

std::unique_ptr<BusModule> make_air_bag_module(Bus8192& bus) {
    bus.enable_air_bag();
    TroubleCodes* codes = bus.air_bag_codes();
    std::vector<Reaction> reactions;
    reactions.push_back({kPoll, Action::kReply, [codes](std::uint64_t) {
                             return with_data({0xFA, 0x6D, 0x01}, a125_data(*codes));
                         }});
    reactions.push_back({kClear, Action::kClearCodes, nullptr});
    return std::make_unique<ScriptedModule>(std::vector<Chatter>{}, std::move(reactions), codes,
                                            kTurnaround);
}

std::unique_ptr<Bus8192> make_a125(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("a125", seed);
    bus->add_module(make_air_bag_module(*bus));
    return bus;
}

}  // namespace korvex::vehicles
