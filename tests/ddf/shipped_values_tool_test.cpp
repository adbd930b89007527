// Values shipped through the nearest catalogue code, decoded by korvex-decode
// from the built GM_TOOLS: each shown text is worked out by hand from the
// stream document's conversion, and lies within the error the data README
// states for that conversion.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

struct Value {
    int byte;  // frame byte (document word - 1); a 16-bit value names its high byte
    int raw;   // the byte, or the 16-bit word
    bool pair;
    const char* name;
    const char* shown;  // the text korvex-decode prints, in metric units
    double document;    // the document's conversion of raw
    double error;       // the largest error the README gives for the conversion
};

struct Frame {
    const char* system;
    int length;
    std::vector<Value> values;
};

// korvex-decode of one frame in metric units, from the built GM_TOOLS.
std::string decode_command(const std::string& system, const std::vector<int>& bytes) {
    std::string hex;
    for (int b : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    const fs::path tool = fs::path(KORVEX_BINARY_DIR) / "korvex-decode";
    return tool.string() + " --metric --tools " +
           (fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS").string() + " " + system + " " + hex + " 2>&1";
}

// Slot -> shown text of one field name, from the tool's "slot TAB name TAB text" lines.
std::map<std::string, std::string> decode(const std::string& system, const std::vector<int>& bytes,
                                          const std::string& name) {
    const auto run = test::run_command(decode_command(system, bytes));
    const std::string& out = run.out;
    EXPECT_EQ(run.exit_code, 0) << out;
    std::map<std::string, std::string> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto a = line.find('\t');
        const auto b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        if (line.substr(a + 1, b - a - 1) != name) continue;
        std::string text = line.substr(b + 1);
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        found[line.substr(0, a)] = text;
    }
    return found;
}

TEST(ShippedValuesTool, NewValuesAtBothLineSpeedsWithinTheirStatedError) {
    if (!fs::exists(fs::path(KORVEX_BINARY_DIR) / "korvex-decode")) GTEST_SKIP();
    const Frame frames[] = {
        // A1, 160 baud (the demo vehicle): word 11, MILLIVOLTS = N*4.44.
        // 100 * 4.44 = 444 mV; code 28 shows <1000000 / 2260> = 442.
        {"GM6TBI1", 20, {{10, 100, false, "Oxygen Sensor Voltage", "442 mV", 444, 4.32}}},
        // A28, 160 baud: word 5, DEG C = N*192/256 - 40: 150 gives 72.5 C; table D
        // has the point 150:73.
        {"GM6PFI4", 25, {{4, 150, false, "Coolant Temperature", "73 C", 72.5, 1.25}}},
        // A29, 160 baud: word 21, DEGREES = N*(90/256): 100 gives 35.16; code 34
        // shows <35300 / 100> tenths = 35.3. Word 5, DEG C = N*.75 - 40: 200 gives
        // 110 C, the table D point 200:110.
        {"GM6MFI1",
         25,
         {{20, 100, false, "Spark Advance", "35.3 DEG", 35.156, 0.409},
          {4, 200, false, "Coolant Temperature", "110 C", 110, 1.25}}},
        // A214, 8192 baud: word 3, DEGREES C = N*.75 - 40: 160 gives 80 C (point
        // 160:80). Word 8, VOLTS = N*(5/256): 128 gives 2.50 V; code 29 shows
        // <196 * 128 / 100> = 251 hundredths. Words 21-22, MSEC = N/65.536: 1000
        // gives 15.26 ms; code 27 shows <153000 / 1000> = 153 tenths. Words 33-34,
        // DEGREES = 90N/256 with N signed: FFF0h = -16 gives -5.625; code 73 shows
        // floor(352 * 16 / 100) = 56 tenths with a minus.
        {"GMDS66K",
         63,
         {{2, 160, false, "Coolant Temperature", "80 C", 80, 1.25},
          {7, 128, false, "Throttle Sensor Voltage", "2.51 VDC", 2.5, 0.021},
          {20, 1000, true, "Injector Pulse Width", "15.3 mS", 15.259, 0.35},
          {32, 0xFFF0, true, "Spark Adv Relative to TDC", "-5.6 DEG", -5.625, 0.109}}},
        // A221, 8192 baud: word 4, DEG C = .75N - 40: 100 gives 35 C (point 100:35).
        // Words 14-15, 90N/255 signed: 80 gives 28.24; code 73 shows
        // floor(352 * 80 / 100) = 281 tenths.
        {"GMFSFIW",
         67,
         {{3, 100, false, "Manifold Air Temperature", "35 C", 35, 1.25},
          {13, 80, true, "Spark Adv Relative to TDC", "28.1 DEG", 28.235, 0.329}}},
        // A263, 8192 baud: word 4, the document's air temperature table gives
        // 17.8 C at 100 counts; table O has the point 100:18.
        {"GMFSFIX", 67, {{3, 100, false, "Intake Air Temperature", "18 C", 17.8, 1.2}}},
    };
    int checked = 0;
    for (const Frame& f : frames) {
        std::vector<int> bytes(static_cast<std::size_t>(f.length), 0);
        for (const Value& v : f.values) {
            if (v.pair) {
                bytes[static_cast<std::size_t>(v.byte)] = v.raw >> 8;
                bytes[static_cast<std::size_t>(v.byte) + 1] = v.raw & 0xFF;
            } else {
                bytes[static_cast<std::size_t>(v.byte)] = v.raw;
            }
        }
        for (const Value& v : f.values) {
            const auto found = decode(f.system, bytes, v.name);
            ASSERT_FALSE(found.empty()) << f.system << " shows no " << v.name;
            for (const auto& [slot, text] : found) {
                EXPECT_EQ(text, v.shown) << f.system << " slot " << slot << " " << v.name;
                const double number = std::stod(text);
                EXPECT_LE(std::fabs(number - v.document), v.error + 1e-9)
                    << f.system << " " << v.name;
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 8);
}

// The lists of the GM30 body-computer line (device 4F, no mode byte: frame byte
// = document word - 1), decoded by korvex-decode with their trouble codes.
TEST(ShippedValuesTool, BodyComputerLineListsAsTheirDocumentsGiveThem) {
    if (!fs::exists(fs::path(KORVEX_BINARY_DIR) / "korvex-decode")) GTEST_SKIP();
    struct Code {
        const char* kind;
        int number;
    };
    struct Case {
        Frame frame;
        std::vector<std::pair<int, int>> bits;  // frame byte, bit set
        std::vector<Code> codes;
    };
    const Case cases[] = {
        // A23, 1986-87 4.1 L E/K (31 words): word 11 DEG C = (N*.75) - 40, 160 gives
        // 80 C (table D point 160:80); word 14 VOLTS = N/10; word 18 RPM = N*25;
        // word 22 DEG = N*.3516, 100 gives 35.16, code 34 shows <353 * 100 / 100>
        // tenths; word 23 manifold air (N*.75) - 40, 100 gives 35 C. Word 3 bit 7:
        // E012C, no distributor pulses.
        {{"GM6P023",
          31,
          {{10, 160, false, "Coolant Temperature", "80 C", 80, 1.25},
           {13, 141, false, "Battery Voltage", "14.1 VDC", 14.1, 0},
           {17, 32, false, "Engine Speed", "800 RPM", 800, 0},
           {21, 100, false, "Spark Advance", "35.3 DEG", 35.16, 0.4},
           {22, 100, false, "Manifold Air Temperature", "35 C", 35, 1.25}}},
         {{2, 7}},
         {{"current", 12}}},
        // A54, 1988-89 4.5 L E/K (the 33-word long list): word 10 T = (N*.75) - 40,
        // 120 gives 50 C; word 17 the same, 187 gives 100.25 C; word 20 V = N*.1;
        // word 24 RPM = N*25; words 26-27 N26*3.0966 + N27*.01526 ms, read with the
        // high word's weight 256 * .01526 = 3.9066: 1000 gives 15.26, code 27 shows
        // <153000 / 1000> tenths. Word 7 bit 7 E44 lean exhaust, word 8 bit 7 E52
        // the memory reset of the history codes.
        {{"GM8P054",
          33,
          {{9, 120, false, "Manifold Air Temperature", "50 C", 50, 1.25},
           {16, 187, false, "Coolant Temperature", "100 C", 100.25, 1.25},
           {19, 138, false, "Battery Voltage", "13.8 VDC", 13.8, 0},
           {23, 28, false, "Engine Speed", "700 RPM", 700, 0},
           {25, 1000, true, "Injector Pulse Width", "15.3 mS", 15.26, 0.35}}},
         {{6, 7}, {7, 7}},
         {{"current", 44}, {"history", 52}}},
        // A72, 1989 3800 behind a body computer (67 words): word 11 DEG C =
        // (N / 1.3333) - 40, 160 gives 80.0 C; word 13 VOLTS = N * .0196, 51 gives
        // 1.00; word 20 MILLIVOLTS = N * 4.44, 100 gives 444, code 28 shows
        // <1000000 / 2260> = 442; word 27 Deg. C = (N * .75) - 40, 100 gives 35 C;
        // words 37-38 MS = (MSB * 256 + LSB) * .015258, 1000 gives 15.26, code 27
        // shows <153000 / 1000> tenths. Word 46 bit 7 history code 13, word 56 bit 6
        // current code 14.
        {{"GM9B072",
          67,
          {{10, 160, false, "Coolant Temperature", "80 C", 80, 1.25},
           {12, 51, false, "Throttle Sensor Voltage", "1.00 VDC", 0.9996, 0.021},
           {19, 100, false, "Oxygen Sensor Voltage", "442 mV", 444, 4.32},
           {26, 100, false, "Intake Air Temperature", "35 C", 35, 1.25},
           {36, 1000, true, "Injector Pulse Width", "15.3 mS", 15.258, 0.35}}},
         {{45, 7}, {55, 6}},
         {{"history", 13}, {"current", 14}}},
    };
    for (const Case& c : cases) {
        const Frame& f = c.frame;
        SCOPED_TRACE(f.system);
        std::vector<int> bytes(static_cast<std::size_t>(f.length), 0);
        for (const Value& v : f.values) {
            if (v.pair) {
                bytes[static_cast<std::size_t>(v.byte)] = v.raw >> 8;
                bytes[static_cast<std::size_t>(v.byte) + 1] = v.raw & 0xFF;
            } else {
                bytes[static_cast<std::size_t>(v.byte)] = v.raw;
            }
        }
        for (const auto& [byte, bit] : c.bits) bytes[static_cast<std::size_t>(byte)] |= 1 << bit;
        for (const Value& v : f.values) {
            const auto found = decode(f.system, bytes, v.name);
            ASSERT_FALSE(found.empty()) << f.system << " shows no " << v.name;
            for (const auto& [slot, text] : found) {
                EXPECT_EQ(text, v.shown) << "slot " << slot << " " << v.name;
                EXPECT_LE(std::fabs(std::stod(text) - v.document), v.error + 1e-9) << v.name;
            }
        }
        // "CODE TAB kind TAB number TAB text": every code set, and no other.
        std::vector<std::string> want;
        for (const Code& code : c.codes)
            want.push_back(std::string(code.kind) + "\t" + std::to_string(code.number));
        const auto run = test::run_command(decode_command(f.system, bytes));
        std::vector<std::string> codes;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("CODE\t", 0) != 0) continue;
            const auto end = line.find('\t', line.find('\t', 5) + 1);
            codes.push_back(line.substr(5, end - 5));
        }
        EXPECT_EQ(codes, want) << run.out;
    }
}

}  // namespace
}  // namespace korvex
