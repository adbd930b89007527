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

// The frame's bytes: zero but for its values.
std::vector<int> frame_bytes(const Frame& f) {
    std::vector<int> bytes(static_cast<std::size_t>(f.length), 0);
    for (const Value& v : f.values) {
        if (v.pair) {
            bytes[static_cast<std::size_t>(v.byte)] = v.raw >> 8;
            bytes[static_cast<std::size_t>(v.byte) + 1] = v.raw & 0xFF;
        } else {
            bytes[static_cast<std::size_t>(v.byte)] = v.raw;
        }
    }
    return bytes;
}

// Every value's text against the hand-worked one and the document within the
// stated error.
void check_values(const Frame& f, const std::vector<int>& bytes) {
    for (const Value& v : f.values) {
        const auto found = decode(f.system, bytes, v.name);
        EXPECT_FALSE(found.empty()) << f.system << " shows no " << v.name;
        for (const auto& [slot, text] : found) {
            EXPECT_EQ(text, v.shown) << f.system << " slot " << slot << " " << v.name;
            EXPECT_LE(std::fabs(std::stod(text) - v.document), v.error + 1e-9)
                << f.system << " " << v.name;
        }
    }
}

// Decodes each frame and checks its values; returns the number of values checked.
int check_frames(const std::vector<Frame>& frames) {
    int checked = 0;
    for (const Frame& f : frames) {
        check_values(f, frame_bytes(f));
        checked += static_cast<int>(f.values.size());
    }
    return checked;
}

TEST(ShippedValuesTool, NewValuesAtBothLineSpeedsWithinTheirStatedError) {
    if (!fs::exists(fs::path(KORVEX_BINARY_DIR) / "korvex-decode")) GTEST_SKIP();
    const std::vector<Frame> frames = {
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
    const int checked = check_frames(frames);
    EXPECT_GE(checked, 8);
}

// The streams shipped for the central-control-module line (A223, set 4) and for the
// mid-function ECMs that send their list unasked (A27, A37, A55, set 1).
TEST(ShippedValuesTool, TheYCarPcmAndTheMidFunctionEcmsWithinTheirStatedError) {
    if (!fs::exists(fs::path(KORVEX_BINARY_DIR) / "korvex-decode")) GTEST_SKIP();
    const std::vector<Frame> frames = {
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
    check_frames(frames);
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
    const std::vector<Frame> frames = {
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
    check_frames(frames);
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

// The values read first that the documents' other forms give: a screen drawing
// (A63), a list indented further (A65), conversions after the name (A72), a
// 16-bit word written as (N 35 *256+N 36 ) or (N 32 *256 + N 33 ) (A53, A26),
// spark values named "unlimited" (A57), tables with decimals without a leading
// digit (A130) and tables standing side by side (A172).
TEST(ShippedValuesTool, ValuesReadFirstFromTheDocumentsOtherFormsWithinTheirStatedError) {
    if (!fs::exists(fs::path(KORVEX_BINARY_DIR) / "korvex-decode")) GTEST_SKIP();
    const std::vector<Frame> frames = {
        // A65, 160 baud: word 14, MILLIVOLTS = N * 4.44: 100 gives 444 mV; code 28
        // shows <1000000 / 2260> = 442.
        {"GM1CCC1", 20, {{13, 100, false, "Oxygen Sensor Voltage", "442 mV", 444, 4.32}}},
        // A63, 160 baud: the screen's OXYGEN [11]*4.44: 200 gives 888 mV; code 28
        // shows <2000000 / 2260> = 885.
        {"GM3CFI1", 20, {{10, 200, false, "Oxygen Sensor Voltage", "885 mV", 888, 4.32}}},
        // A25, 8192 baud: word 8, N = (DEG C + 40)*256/192: 160 gives 80 C (the
        // table D point 160:80). Word 20, MILLIVOLTS = N*4.44: 50 gives 222 mV;
        // code 28 shows <500000 / 2260> = 221.
        {"GM7PFI2",
         63,
         {{7, 160, false, "Coolant Temperature", "80 C", 80, 1.25},
          {19, 50, false, "Oxygen Sensor Voltage", "221 mV", 222, 4.32}}},
        // A72, 8192 baud: word 27, Deg. C = (N * .75) - 40: 100 gives 35 C (point
        // 100:35). Words 33-34, DEG = (MSB * 256 + LSB) * .3516: 80 gives 28.13;
        // code 73 shows floor(352 * 80 / 100) = 281 tenths.
        {"GM9S072",
         67,
         {{26, 100, false, "Intake Air Temperature", "35 C", 35, 1.25},
          {32, 80, true, "Spark Adv Relative to TDC", "28.1 DEG", 28.128, 0.1}}},
        // A130, 8192 baud: word 4, the MAT table gives 17.7 C at 100 counts (read
        // from rows such as "52  -.8"); table O has the point 100:18.
        {"GMBSFIQ", 64, {{3, 100, false, "Manifold Air Temperature", "18 C", 17.7, 1.3}}},
        // A172, 8192 baud: word 28, the MAT column of the three tables side by
        // side gives 41.0 C at 150 counts; table Q has the point 150:41.
        {"GMCSFI2", 63, {{27, 150, false, "Manifold Air Temperature", "41 C", 41, 1.3}}},
        // A57, 8192 baud: word 40, DEGREES = VALUE * 90/256: 64 gives 22.5; code 34
        // shows <353 * 64 / 100> = 226 tenths. Words 38-39, 2's complement
        // value * 90/256: FFE0h = -32 gives -11.25; code 73 shows floor(352 * 32 /
        // 100) = 112 tenths with a minus.
        {"GM7PFI8",
         63,
         {{39, 64, false, "Spark Adv Relative to Ref", "22.6 DEG", 22.5, 0.409},
          {37, 0xFFE0, true, "Spark Adv Relative to TDC", "-11.2 DEG", -11.25, 0.109}}},
        // A53, 8192 baud: words 35-36, MSEC=(N 35 *256+N 36 )*.0153: 1000 gives
        // 15.3 ms; code 27 shows <153000 / 1000> = 153 tenths.
        {"GM7T053", 63, {{34, 1000, true, "Injector Pulse Width", "15.3 mS", 15.3, 0.05}}},
        // A26, 8192 baud: words 32-33, MSEC = (N 32 *256 + N 33 )/65.536: 3000
        // gives 45.78 ms; code 27 shows <459000 / 1000> = 459 tenths.
        {"GM7PFI1", 63, {{31, 3000, true, "Injector Pulse Width", "45.9 mS", 45.776, 0.35}}},
        // A145, 8192 baud: word 41, DEGREES C = (N*.75)-40 (its number marked as
        // revised): 180 gives 95 C, the table D point 180:95.
        {"GMBPFIE", 63, {{40, 180, false, "Coolant Temperature", "95 C", 95, 1.25}}},
    };
    EXPECT_GE(check_frames(frames), 8);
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
    const std::vector<Case> cases = {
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
        // A75, 1986 3800 behind the Toronado body computer (31 words): word 10
        // DEGREES C = N*.75 - 40, 160 gives 80 C; word 12 MILLIVOLTS = N * 4.424, 100
        // gives 442.4, code 28 shows <1000000 / 2260> = 442; word 13 VOLTS = N/10;
        // word 17 RPM = N * 25; words 19-20 MS = X * .015259, 1000 gives 15.26, code
        // 27 shows <153000 / 1000> tenths; words 21-22 DEGREES = X*90/256, 100 gives
        // 35.16, code 73 shows floor(35200 / 100) tenths, and -100 (FF9C) -35.16;
        // word 29 DEGREES = N * .176, 50 gives 8.8. Word 3 bit 7 code 13, word 5
        // bit 5 code 42 (spark timing monitor).
        {{"GM6S075",
          31,
          {{9, 160, false, "Coolant Temperature", "80 C", 80, 1.25},
           {11, 100, false, "Oxygen Sensor Voltage", "442 mV", 442.4, 0.664},
           {12, 141, false, "Battery Voltage", "14.1 VDC", 14.1, 0},
           {16, 32, false, "Engine Speed", "800 RPM", 800, 0},
           {18, 1000, true, "Injector Pulse Width", "15.3 mS", 15.259, 0.35},
           {20, 100, true, "Spark Advance", "35.2 DEG", 35.16, 0.45},
           {28, 50, false, "Knock Retard", "8.8 DEG", 8.8, 0}}},
         {{2, 7}, {4, 5}},
         {{"current", 13}, {"current", 42}}},
        {{"GM6S075", 31, {{20, 0xFF9C, true, "Spark Advance", "-35.2 DEG", -35.16, 0.45}}}, {}, {}},
        // A74, 1987 3800 (the same list, fewer conversions): word 10 (N / 1.3333) -
        // 40, 160 gives 80.0 C; word 17 RPM = N * 25. Word 5 bit 5 "EST MONITOR
        // ERROR", code 42, word 4 bit 5 code 32 (EGR) and word 6 bit 7 code 52.
        {{"GM7S074",
          31,
          {{9, 160, false, "Coolant Temperature", "80 C", 80.002, 1.25},
           {16, 40, false, "Engine Speed", "1000 RPM", 1000, 0}}},
         {{3, 5}, {4, 5}, {5, 7}},
         {{"current", 32}, {"current", 42}, {"current", 52}}},
    };
    for (const Case& c : cases) {
        const Frame& f = c.frame;
        SCOPED_TRACE(f.system);
        std::vector<int> bytes = frame_bytes(f);
        for (const auto& [byte, bit] : c.bits) bytes[static_cast<std::size_t>(byte)] |= 1 << bit;
        check_values(f, bytes);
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
