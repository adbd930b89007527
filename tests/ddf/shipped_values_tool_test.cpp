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

// Slot -> shown text of one field name, from the tool's "slot TAB name TAB text" lines.
std::map<std::string, std::string> decode(const std::string& system, const std::vector<int>& bytes,
                                          const std::string& name) {
    std::string hex;
    for (int b : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    const fs::path tool = fs::path(KORVEX_BINARY_DIR) / "korvex-decode";
    const std::string cmd = tool.string() + " --metric --tools " +
                            (fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS").string() + " " + system +
                            " " + hex + " 2>&1";
    const auto run = test::run_command(cmd);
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
        // A3, 160 baud: word 21, EU = N*(90/255): 100 gives 35.29; code 34 shows 35.3.
        {"GM6S003", 25, {{20, 100, false, "Spark Advance", "35.3 DEG", 35.294, 0.065}}},
        // A30, 160 baud: word 5, the document's table 1 has the point 165:35, as table B.
        {"GM6T030", 20, {{4, 165, false, "Coolant Temperature", "35 C", 35, 0}}},
        // A52, 160 baud (the 1988 Cadillac C car): word 17, DEGREES C = (N*.75) - 40:
        // 160 gives 80 C. Word 19, mV = N*4.448: 100 gives 444.8; code 28 shows 442
        // (the head states at most 5.9 mV). Word 15, % = N*.39: 128 gives 49.92;
        // code 6 shows <12800 / 256> = 50.
        {"GM8P052",
         33,
         {{16, 160, false, "Coolant Temperature", "80 C", 80, 1.25},
          {18, 100, false, "Oxygen Sensor Voltage", "442 mV", 444.8, 5.9},
          {14, 128, false, "EGR Duty Cycle", "50 %", 49.92, 0.64}}},
        // A32, 8192 baud: word 15, VOLTS = N/226: 100 gives 442.48 mV, code 28's own
        // scale; the shown value drops the fraction.
        {"GM7P032", 63, {{14, 100, false, "Oxygen Sensor Voltage", "442 mV", 442.478, 1}}},
        // A44, 8192 baud: words 39-40, DEGREES = value * 90/256, two's complement:
        // FFF0h = -16 gives -5.625; code 73 shows floor(352 * 16 / 100) = 56 tenths.
        {"GM8P044",
         64,
         {{38, 0xFFF0, true, "Spark Adv Relative to TDC", "-5.6 DEG", -5.625, 0.109}}},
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

}  // namespace
}  // namespace korvex
