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

// Each value of the frame decoded, its text and its distance from the document's value.
void expect_values(const Frame& f) {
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
            EXPECT_LE(std::fabs(std::stod(text) - v.document), v.error + 1e-9)
                << f.system << " " << v.name;
        }
    }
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
    std::size_t checked = 0;
    for (const Frame& f : frames) {
        expect_values(f);
        checked += f.values.size();
    }
    EXPECT_GE(checked, 8u);
}

// The streams shipped for the central-control-module line (A223, set 4) and for the
// mid-function ECMs that send their list unasked (A27, A37, A55, set 1).
TEST(ShippedValuesTool, TheYCarPcmAndTheMidFunctionEcmsWithinTheirStatedError) {
    if (!fs::exists(fs::path(KORVEX_BINARY_DIR) / "korvex-decode")) GTEST_SKIP();
    const Frame frames[] = {
        // A223, 1995: word 23, DEG C = .75N - 40: 160 gives 80 C (table D point
        // 160:80); word 25, the same: 100 gives 35 C. Word 33, mV = 4.44N: 100 gives
        // 444 mV; code 28 shows <1000000 / 2260> = 442. Word 51, DEGREES = N: 20.
        // Words 42-43, MSEC = N/65.536: 1000 gives 15.26 ms; code 27 shows
        // <153000 / 1000> = 153 tenths.
        {"GMGS223",
         60,
         {{22, 160, false, "Coolant Temperature", "80 C", 80, 1.25},
          {24, 100, false, "Manifold Air Temperature", "35 C", 35, 1.25},
          {32, 100, false, "Left Oxygen Sensor Voltage", "442 mV", 444, 4.32},
          {50, 20, false, "Spark Advance", "20 DEG", 20, 0},
          {41, 1000, true, "Left Injector Pulse Width", "15.3 mS", 15.259, 0.318}}},
        // A27, 1987: word 6, DEG C = N*192/256 - 40: 160 gives 80 C. Word 15,
        // VOLTS = N/226: 100 gives 0.4425 V; code 28 shows 442 mV. Word 30,
        // DEG C = (N*192/256) - 40: 100 gives 35 C. Word 33, DEGREES = N*90/256:
        // 100 gives 35.16; code 34 shows <35300 / 100> tenths = 35.3.
        {"GM7T027",
         63,
         {{5, 160, false, "Coolant Temperature", "80 C", 80, 1.25},
          {14, 100, false, "Oxygen Sensor Voltage", "442 mV", 442.478, 0.496},
          {29, 100, false, "Manifold Air Temperature", "35 C", 35, 1.25},
          {32, 100, false, "Spark Advance", "35.3 DEG", 35.156, 0.409}}},
        // A55, 1989: word 30, "MANIFOLD ABSOLUTE TEMPERATURE", DEG C = (N*.75) - 40:
        // 200 gives 110 C (point 200:110).
        {"GM9T055", 63, {{29, 200, false, "Manifold Air Temperature", "110 C", 110, 1.25}}},
    };
    for (const Frame& f : frames) expect_values(f);
}

// A225's message 1 (set 24): frame byte 0 is the message number, byte k data word k.
// Word 2, VOLTS = N/10: 138 gives 13.8 V. Word 3 (boost sensor) and word 26 (pedal 1),
// VOLTS = N * 5/255: 100 gives 1.961 V, code 29 shows <196 * 100 / 100> = 196
// hundredths; 200 gives 3.922 V, code 29 shows 392. Word 29, %TPS = N/2.56: 128 gives
// 50 %. Word 17, KPA = N * .5: 61 gives 30.5 kPa; code 124 shows <100 * 61 / 200> = 31.
// Word 31: 40 gives 20 kPa. Words 18 and 51, % DC = N/2.56: 77 gives 30.08 %, shown
// <7700 / 256> = 30; 205 gives 80.08 %, shown 80.
TEST(ShippedValuesTool, TheDieselPcmsMessage1WithinItsStatedError) {
    if (!fs::exists(fs::path(KORVEX_BINARY_DIR) / "korvex-decode")) GTEST_SKIP();
    const Frame frames[] = {
        {"GMFP225",
         58,
         {{2, 138, false, "Battery Voltage", "13.8 VDC", 13.8, 0},
          {3, 100, false, "MAP Sensor Voltage", "1.96 VDC", 1.961, 0.007},
          {26, 200, false, "Throttle Sensor Voltage", "3.92 VDC", 3.922, 0.007},
          {29, 128, false, "Throttle Position", "50 %", 50, 0.5},
          {17, 61, false, "EGR Pressure (Desired)", "31 KPA", 30.5, 0.5},
          {31, 40, false, "EGR Pressure (Actual)", "20 KPA", 20, 0.5},
          {18, 77, false, "Wastegate Duty Cycle", "30 %", 30.078, 0.5},
          {51, 205, false, "EGR Duty Cycle", "80 %", 80.078, 0.5}}},
    };
    for (const Frame& f : frames) expect_values(f);
}

// The switches of message 1 by the sense the document states: word 16 = 43h is
// bit 0 (engine crank, 1 = ACTIVE), bit 1 (brake switch, 1 = CLOSED) and bit 6 (SCSW,
// 1 = YES); word 35 = 08h the check engine lamp (1 = ON); word 43 = 02h the A/C
// compressor engaged. No code word: the frame gives no code lines.
TEST(ShippedValuesTool, TheDieselPcmsSwitchesFollowTheDocumentsSense) {
    const fs::path tool = fs::path(KORVEX_BINARY_DIR) / "korvex-decode";
    if (!fs::exists(tool)) GTEST_SKIP();
    std::string hex(116, '0');
    auto put = [&hex](int byte, const char* two) { hex.replace(2 * byte, 2, two); };
    put(0, "01");
    put(16, "43");
    put(35, "08");
    put(43, "02");
    const auto run =
        test::run_command(tool.string() + " --tools " +
                          (fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS").string() + " GMFP225 " + hex);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    std::map<std::string, std::string> shown;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("CODE\t", 0), 0u) << line;
        const auto a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        std::string text = line.substr(b + 1);
        text.erase(0, text.find_first_not_of(' '));
        shown[line.substr(a + 1, b - a - 1)] = text;
    }
    const std::map<std::string, std::string> want = {
        {"Cruise ON/OFF Switch", "Off"},
        {"Engine Cranking Status", "Yes"},
        {"Brake Switch", "On"},
        {"Cruise SET Switch", "Yes"},
        {"Cruise RESUME Switch", "No"},
        {"Check Engine Light", "On"},
        {"A/C Clutch", "On"},
    };
    for (const auto& [name, text] : want) EXPECT_EQ(shown[name], text) << name << "\n" << run.out;
}

}  // namespace
}  // namespace korvex
