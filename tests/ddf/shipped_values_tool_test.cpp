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
        // A135, 8192 baud, the list the ECM sends unasked: word 6, DEGREES C = N*.75 - 40:
        // 160 gives 80 C (point 160:80); word 30, the same for the air: 100 gives 35 C.
        // Word 15, MILLIVOLTS = N*4.42: 100 gives 442; code 28 shows <1000000 / 2260> =
        // 442. Word 33, DEGREES = N*90/256: 100 gives 35.16, code 34 shows 35.3. Words
        // 36-37, mSEC = N/65.536: 1000 gives 15.26 ms; code 27 shows 153 tenths.
        {"GMAT135",
         63,
         {{5, 160, false, "Coolant Temperature", "80 C", 80, 1.25},
          {29, 100, false, "Manifold Air Temperature", "35 C", 35, 1.25},
          {14, 100, false, "Oxygen Sensor Voltage", "442 mV", 442, 1.62},
          {32, 100, false, "Spark Advance", "35.3 DEG", 35.156, 0.409},
          {35, 1000, true, "Injector Pulse Width", "15.3 mS", 15.259, 0.318}}},
        // A88, 8192 baud: word 8, N = (DEG C + 40)*256/192: 120 gives 50 C (point
        // 120:50). Word 20, MILLIVOLTS = N*4.44: 200 gives 888; code 28 shows
        // <2000000 / 2260> = 885. Word 46, the knock retard, DEGREES = N*90/256: 40
        // gives 14.06; code 34 shows <353 * 40 / 100> = 141 tenths. Word 57, the
        // corrosivity sensor, VOLTS = N *.0196: 200 gives 3.92; code 29 shows 392 hundredths.
        {"GM7P088",
         63,
         {{7, 120, false, "Coolant Temperature", "50 C", 50, 1.25},
          {19, 200, false, "Oxygen Sensor Voltage", "885 mV", 888, 4.32},
          {45, 40, false, "Knock Retard", "14.1 DEG", 14.063, 0.409},
          {56, 200, false, "Coolant Corrosivity Volts", "3.92 VDC", 3.92, 0.005}}},
        // A73, 8192 baud: word 11, DEG. C = (N / 1.3333) - 40: 200 gives 110 C (point
        // 200:110). Word 26, RPM = N * 12.5: 60 gives 750; code 33 shows <125 * 60 / 10>.
        {"GM9P073",
         67,
         {{10, 200, false, "Coolant Temperature", "110 C", 110, 1.251},
          {25, 60, false, "Desired Idle Speed", "750 RPM", 750, 0.5}}},
        // A187, 8192 baud, the variable-fuel car: word 60, % = N/2: 170 gives 85; code 87
        // shows floor(170 / 2). Word 36, DEGREES C = N * .375 - 30: 160 gives 30 C; code 86
        // shows <375 * 160 / 1000> - 30 with its sign.
        {"GMCP187",
         63,
         {{59, 170, false, "Alcohol Percentage", "85 %", 85, 0.5},
          {35, 160, false, "Fuel Temperature", "+30 C", 30, 0.5}}},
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
