// DATA STREAM A258: 1994 3.4 L SFI (L32) F-car, 8192 baud, identifier E4.
// The ECM masters the line with its poll F0 56 E4 D6 until a tester takes
// mastership with mode 8 (E4 56 08 BE, echoed); poll E4 57 01 00 C4, reply
// E4 99 01 and 67 data bytes (message 0); mode 10 E4 56 0A BC clears the
// codes (echoed).
#include <cmath>

#include "vehicles/bus_module.h"
#include "vehicles/profiles.h"
#include "vehicles/raw.h"

namespace korvex::vehicles {

namespace {

// Table 1 of the stream: manifold air temperature (deg C) against A/D counts.
constexpr std::pair<double, double> kMatTable[] = {
    {-35.1, 0},   {-34.8, 1},   {-34.4, 2},   {-34, 3},     {-32.1, 4},   {-30.3, 5},
    {-28.4, 6},   {-26.5, 7},   {-24.6, 8},   {-22.8, 9},   {-20.9, 10},  {-19, 11},
    {-17.1, 12},  {-15.3, 13},  {-13.4, 14},  {-11.5, 15},  {-9.6, 16},   {-7.8, 17},
    {-5.9, 18},   {-4, 19},     {-3.2, 20},   {-2.4, 21},   {-1.6, 22},   {-0.8, 23},
    {-0, 24},     {0.8, 25},    {1.6, 26},    {2.4, 27},    {3.2, 28},    {4, 29},
    {4.8, 30},    {5.6, 31},    {6.4, 32},    {7.2, 33},    {8, 34},      {8.8, 35},
    {9.3, 36},    {9.9, 37},    {10.4, 38},   {11, 39},     {11.6, 40},   {12.1, 41},
    {12.7, 42},   {13.3, 43},   {13.8, 44},   {14.4, 45},   {14.9, 46},   {15.5, 47},
    {16.1, 48},   {16.6, 49},   {17.2, 50},   {17.8, 51},   {18.2, 52},   {18.7, 53},
    {19.2, 54},   {19.6, 55},   {20.1, 56},   {20.6, 57},   {21, 58},     {21.5, 59},
    {22, 60},     {22.4, 61},   {22.9, 62},   {23.4, 63},   {23.8, 64},   {24.3, 65},
    {24.8, 66},   {25.3, 67},   {25.7, 68},   {26.1, 69},   {26.5, 70},   {26.9, 71},
    {27.4, 72},   {27.8, 73},   {28.2, 74},   {28.6, 75},   {29, 76},     {29.5, 77},
    {29.9, 78},   {30.3, 79},   {30.7, 80},   {31.2, 81},   {31.6, 82},   {32, 83},
    {32.4, 84},   {32.8, 85},   {33.3, 86},   {33.7, 87},   {34.1, 88},   {34.5, 89},
    {35, 90},     {35.4, 91},   {35.8, 92},   {36.2, 93},   {36.6, 94},   {37.1, 95},
    {37.5, 96},   {37.9, 97},   {38.3, 98},   {38.8, 99},   {39.1, 100},  {39.5, 101},
    {39.9, 102},  {40.3, 103},  {40.6, 104},  {41, 105},    {41.4, 106},  {41.8, 107},
    {42.1, 108},  {42.5, 109},  {42.9, 110},  {43.3, 111},  {43.6, 112},  {44, 113},
    {44.4, 114},  {44.8, 115},  {45.1, 116},  {45.5, 117},  {45.9, 118},  {46.3, 119},
    {46.6, 120},  {47, 121},    {47.4, 122},  {47.8, 123},  {48.1, 124},  {48.5, 125},
    {48.9, 126},  {49.3, 127},  {49.6, 128},  {50, 129},    {50.4, 130},  {50.8, 131},
    {51.2, 132},  {51.6, 133},  {52, 134},    {52.4, 135},  {52.9, 136},  {53.3, 137},
    {53.7, 138},  {54.1, 139},  {54.5, 140},  {55, 141},    {55.4, 142},  {55.8, 143},
    {56.2, 144},  {56.7, 145},  {57.1, 146},  {57.5, 147},  {58, 148},    {58.4, 149},
    {58.9, 150},  {59.4, 151},  {59.8, 152},  {60.3, 153},  {60.8, 154},  {61.3, 155},
    {61.7, 156},  {62.2, 157},  {62.7, 158},  {63.1, 159},  {63.6, 160},  {64.1, 161},
    {64.5, 162},  {65, 163},    {65.5, 164},  {66, 165},    {66.5, 166},  {67.1, 167},
    {67.6, 168},  {68.1, 169},  {68.6, 170},  {69.1, 171},  {69.6, 172},  {70.2, 173},
    {70.7, 174},  {71.2, 175},  {71.7, 176},  {72.2, 177},  {72.7, 178},  {73.3, 179},
    {73.8, 180},  {74.4, 181},  {74.9, 182},  {75.5, 183},  {76.1, 184},  {76.6, 185},
    {77.2, 186},  {77.8, 187},  {78.3, 188},  {78.9, 189},  {79.4, 190},  {80, 191},
    {80.6, 192},  {81.1, 193},  {81.7, 194},  {82.3, 195},  {83, 196},    {83.8, 197},
    {84.6, 198},  {85.4, 199},  {86.2, 200},  {87, 201},    {87.8, 202},  {88.6, 203},
    {89.4, 204},  {90.2, 205},  {91, 206},    {91.8, 207},  {92.6, 208},  {93.4, 209},
    {94.2, 210},  {95, 211},    {96.1, 212},  {97.2, 213},  {98.2, 214},  {99.3, 215},
    {100.4, 216}, {101.5, 217}, {102.5, 218}, {103.6, 219}, {104.7, 220}, {105.8, 221},
    {106.9, 222}, {107.9, 223}, {109, 224},   {110.1, 225}, {111.2, 226}, {112.3, 227},
    {114.5, 228}, {116.8, 229}, {119, 230},   {121.3, 231}, {123.5, 232}, {125.8, 233},
    {128, 234},   {130.3, 235}, {132.5, 236}, {134.8, 237}, {137, 238},   {139.3, 239},
    {141.5, 240}, {143.8, 241}, {146, 242},
};

// The second byte carries the message's whole length plus 52h, so 56h stands for 4 bytes, and the
// last byte brings the sum to a multiple of 256: F0 + 56 + E4 + D6 = 300h. Changing any byte of
// these constants means recomputing the last one.
const Bytes kMasterPoll = {0xF0, 0x56, 0xE4, 0xD6};
const Bytes kSilence = {0xE4, 0x56, 0x08, 0xBE};
const Bytes kPoll = {0xE4, 0x57, 0x01, 0x00, 0xC4};
const Bytes kClear = {0xE4, 0x56, 0x0A, 0xBC};
constexpr std::uint64_t kTurnaround = counts_ms(2.5);

}  // namespace

// Each engine value is turned back into the raw count that the formula beside it decodes, so a
// coolant of 80 C becomes (80 + 40) / 0.75 = 160. All values come from one snapshot and therefore
// belong to the same instant.
Bytes a258_data(const EngineSnapshot& e, const TroubleCodes& codes) {
    using namespace raw;
    // The size is tied to the length byte 99h in make_a258: 99h - 52h = 71 bytes, which is 3
    // header bytes, these 67 and the checksum. Positions not assigned below go out as zero.
    Bytes d(67, 0);
    std::uint8_t* f = d.data();
    put16(f + 0, u16(e.seconds));            // SEC = N
    f[2] = u8((e.coolant_c + 40.0) / 0.75);  // DEGREES C = N*.75 - 40
    f[3] = u8(e.battery_v * 10.0);           // VOLTS = N/10
    // This sensor is not linear, so no single formula fits: a count is worth about 1.9 degrees at
    // the cold end but only about 0.4 near 40 C. The table pairs 50 C with 129.
    f[4] = from_table(kMatTable, e.intake_c);
    f[5] = u8(e.map_kpa * 2.71 - 28.06);  // kpa = (N + 28.06)/2.71
    f[6] = u8(e.baro_kpa * 2.71 - 28.06);
    // Full scale is 255 here, not 256, so 5 V gives exactly 255.
    f[7] = u8(e.tps_volts * 255.0 / 5.0);                           // VOLTS = 5N/255
    f[8] = u8(e.throttle_pct * 2.55);                               // % = N/2.55
    f[10] = u8(e.mph);                                              // MPH = N
    f[11] = u8(e.desired_idle_rpm / 12.5);                          // RPM = 12.5N
    // The word is a period, so it shrinks as speed rises: 1024 rpm gives 1280. The limit of 20 rpm
    // avoids a division by zero and keeps the quotient below 65536, since 1310720 / 20 is already
    // 65536. A stopped engine reports the longest period, FFFFh.
    put16(f + 12, e.rpm > 20.0 ? u16(1310720.0 / e.rpm) : 0xFFFF);  // RPM = 1310720/N
    f[16] = u8(e.knock_retard_deg * 256.0 / 45.0);                  // DEG = 45N/256
    f[18] = u8(e.blm_cell);
    // A fixed 14.7:1, whatever the engine is doing.
    f[19] = u8(147);                             // AIR/FUEL = N/10
    put16(f + 20, u16(e.injector_ms * 65.536));  // mSEC = w/65.536
    f[22] = u8(e.block_learn + 1);
    // Mirrors the integrator around 128, so the two banks trim in opposite directions: 130 in
    // f[26] appears here as 126.
    f[23] = u8(256 - e.integrator);
    // In closed loop this sensor swings against the one in f[27]: 200 mV there is 740 mV here. In
    // open loop both report the same voltage.
    f[24] = u8((e.closed_loop ? 940.0 - e.o2_mv : e.o2_mv) / 4.42);  // MV = N * 4.42
    f[25] = u8(e.block_learn);
    f[26] = u8(e.integrator);
    f[27] = u8(e.o2_mv / 4.42);
    f[28] = u8(e.iac_steps);
    f[29] = 20;
    f[30] = u8(e.ppsw_v * 10.0);  // VOLTS = N/10
    // Spark can be negative, so the rounded value passes through a signed 16-bit type to keep its
    // two's complement pattern. For -9 degrees, -25.6 rounds to -26 and is sent as FFE6h.
    put16(f + 32, static_cast<std::uint16_t>(
                      static_cast<std::int16_t>(std::lround(e.spark_deg * 256.0 / 90.0))));
    f[34] = u8(e.closed_loop ? 30.0 * 2.55 : 0);  // % = N/2.55
    // Closed loop drives three bits together, so with learning enabled as well the byte is 1Dh.
    f[35] = static_cast<std::uint8_t>(bit(e.learn_enabled, 0) | bit(e.closed_loop, 2) |
                                      bit(e.closed_loop, 3) | bit(e.closed_loop, 4));
    // Bit 2 stays set in every state, so a running engine with the air conditioning off gives 05h.
    f[36] = static_cast<std::uint8_t>(bit(e.running, 0) | bit(true, 2) | bit(e.ac_request, 4) |
                                      bit(e.ac_clutch, 5));
    f[37] = static_cast<std::uint8_t>(bit(e.fan_on, 0));
    // One byte at this scale ends at 255 * 12.5 = 3187.5 rpm. Above that, only the period in f[12]
    // still tells the speed.
    f[39] = u8(e.rpm / 12.5);                                    // RPM = 12.5N
    // The pressure is one of two fixed levels chosen by the clutch: 180 PSI gives 198.75 / 1.875 =
    // 106, and 90 PSI gives 58.
    f[40] = u8(((e.ac_clutch ? 180.0 : 90.0) + 18.75) / 1.875);  // PSI = N*1.875 - 18.75
    // Inverted against bit 5 of f[36]: this bit is set while the clutch is off.
    f[41] = static_cast<std::uint8_t>(bit(!e.ac_clutch, 0));
    // Only the number of history codes is sent. Neither the code numbers nor the current codes
    // appear in this message.
    f[44] = static_cast<std::uint8_t>(codes.history.size());  // history codes stored
    return d;
}

std::unique_ptr<Bus8192> make_a258(std::uint64_t seed) {
    auto bus = std::make_unique<Bus8192>("a258", seed);
    // The reply builder and the module keep pointers into the bus. Returning the unique_ptr moves
    // only the ownership, not the object, so they stay valid while the bus lives.
    Bus8192* b = bus.get();
    std::vector<Chatter> chatter = {{kMasterPoll, counts_ms(500), counts_ms(120), false, true}};
    std::vector<Reaction> reactions;
    // No reply builder is given for mode 8 and mode 10; the final true has the request echoed
    // instead.
    reactions.push_back({kSilence, Action::kSilence, nullptr, true});
    reactions.push_back({kClear, Action::kClearCodes, nullptr, true});
    // The snapshot is taken for the time handed to the builder, so successive polls follow the
    // running engine.
    reactions.push_back({kPoll, Action::kReply, [b](std::uint64_t t) {
                             return with_data({0xE4, 0x99, 0x01},
                                              a258_data(b->engine().at(t), b->engine().codes()));
                         }});
    bus->add_module(std::make_unique<ScriptedModule>(std::move(chatter), std::move(reactions),
                                                     &b->engine().codes(), kTurnaround));
    return bus;
}

}  // namespace korvex::vehicles
