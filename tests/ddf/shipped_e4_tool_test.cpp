// Frames of the ECMs polled as F4 that answer as E4 (streams A210, A253, A254,
// A255), decoded by korvex-decode from the built GM_TOOLS. Their systems read
// message 1, which keeps its number at byte 0, so word n of the document's
// message-1 list is frame byte n. Each value expected below is worked out by
// hand from the document's conversion; where a catalogue code shows it, the
// difference stays within the error data/README.md states for that code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/command.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

std::string decode(const std::string& system, const std::string& hex, bool metric) {
    const fs::path tool = fs::path(KORVEX_BINARY_DIR) / "korvex-decode";
    const auto run = test::run_command(tool.string() + (metric ? " --metric" : "") + " --tools " +
                                       (fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS").string() + " " +
                                       system + " '" + hex + "' 2>&1");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    return run.out;
}

// Byte 0: the message number 01.
// Word 1 = 51h: bit 0 canister purge enabled (1 = YES), bit 4 service engine
//   soon light (1 = ON), bit 5 fan 2 off, bit 6 fan 1 on.
// Word 2 = DDh: bit 0 EST enabled, bit 2 low coolant switch 1 = OK (so "No"),
//   bit 3 throttle switch 1 = CLOSED, bit 4 BLM learning enabled, bit 5 right O2
//   0 = LEAN, bit 6 left O2 1 = RICH, bit 7 loop 1 = CLOSED.
// Word 3 = 80h: QDM #1 1 = OK (Pass), QDM #2 0 = FAULT (Fail).
// Word 5 = 29h, raw pintle position 5N/256: 0.801 V (code 29: 0.80).
// Word 10 = 37h, MPH = N: 55 (88.55 km/h, shown 88.6). Word 11, the fraction: not shown.
// Words 12-13 = 02EEh, RPM = N: 750.
// Words 14-15 = A0h, the right and left oxygen sensors 4.448N mV: 711.7 mV; code
//   28 shows <10000 * 160 / 2260> = 708, within its 6.3 mV.
// Word 20 = B0h, coolant .75N - 40: 92.0 C (197.6 F); table D shows 91 C and
//   196 F, within its 1.25 C.
// Word 21 = 50h, manifold air .75N - 40: 20.0 C (68 F).
// Word 22 = 4Ch, MAP (N + 28.06)/2.71: 38.40 kPa (11.3 inHg); shown 38 and 11.
// Word 23 = F3h, baro: 100.02 kPa (29.5 inHg); shown 100 and 29.
// Words 24-25 = 00C4h, right pulse width N/65.536: 2.991 ms (code 27: 3.0).
// Words 26-27 = 00C8h, left: 3.052 ms (code 27: 3.1, within its 0.318 ms).
// Word 28 = 1Ah, throttle position 5N/256: 0.508 V (0.51).
// Word 30 = 8Dh, fuel pump N/10: 14.1 V. Word 31 = 8Eh, ignition N/10: 14.2 V.
// Word 33 = 20h, knock retard 45N/256: 5.625 degrees (code 19: 5.6, within 0.103).
// Words 35-41: right and left integrators 126 and 130, block learns 129 and
// 128, cell 3, right and left cross counts 42 and 43.
// Word 42 = 4Dh, canister purge N/2.56: 30.08 % (30).
// Words 47-48 = 91A6h, the calibration PROM ID the document says not to show.
const char* const kFrame =
    "01 51 DD 80 20 29 00 00 00 00 37 80 02EE A0 A0 00 00 00 00 B0 50 4C F3"
    " 00C4 00C8 1A 00 8D 8E 00 20 00 7E 82 81 80 03 2A 2B 4D 00 00 00 00 91A6";

std::string bits_and_values(const char* speed, const char* coolant, const char* air,
                            const char* map, const char* baro) {
    return std::string(
               "25\tCanister Purge Solenoid\t  Yes\n"
               "26\tCheck Engine Light\t   On\n"
               "27\tFan 2\t  Off\n"
               "28\tFan 1\t   On\n"
               "29\tElectronic Spark Timing\t  Yes\n"
               "30\tLow Coolant Detect\t   No\n"
               "31\tFully Closed Throttle\t  Yes\n"
               "32\tLearn Control\t  Yes\n"
               "33\tRight Fuel Mixture Status\t Lean\n"
               "34\tLeft Fuel Mixture Status\t Rich\n"
               "35\tClosed Loop Status\t  Yes\n"
               "36\tQuad Driver Module 2\t Fail\n"
               "37\tQuad Driver Module 1\t Pass\n"
               "23\tEGR Pos. Sensor Voltage\t 0.80 VDC\n"
               "8\tVehicle Speed\t") +
           speed +
           "\n"
           "1\tEngine Speed\t  750 RPM\n"
           "2\tEngine Speed\t  750 RPM\n"
           "7\tRight Oxygen Sensor Voltage\t  708 mV \n"
           "6\tLeft Oxygen Sensor Voltage\t  708 mV \n"
           "3\tCoolant Temperature\t" +
           coolant +
           "\n"
           "10\tManifold Air Temperature\t" +
           air +
           "\n"
           "4\tManifold Absolute Pressure\t" +
           map +
           "\n"
           "22\tBarometric Pressure\t" +
           baro +
           "\n"
           "14\tRight Injector Pulse Width\t  3.0 mS \n"
           "15\tRight Injector Pulse Width\t  3.0 mS \n"
           "12\tLeft Injector Pulse Width\t  3.1 mS \n"
           "13\tLeft Injector Pulse Width\t  3.1 mS \n"
           "5\tThrottle Sensor Voltage\t 0.51 VDC\n"
           "24\tFuel Pump Relay Voltage\t 14.1 VDC\n"
           "9\tBattery Voltage\t 14.2 VDC\n"
           "11\tKnock Retard\t  5.6 DEG\n"
           "19\tRight Integrator\t  126 #  \n"
           "18\tLeft Integrator\t  130 #  \n"
           "17\tRight Block Learn\t  129 #  \n"
           "16\tLeft Block Learn\t  128 #  \n"
           "38\tBlock Learn Cell Number\t    3 #  \n"
           "21\tRight O2 Transitions\t   42 #  \n"
           "20\tLeft O2 Transitions\t   43 #  \n"
           "39\tCanister Purge Duty Cycle\t   30 %  \n"
           // Message 1 has no code words: both lists stay empty.
           "CURRENT\n"
           "HISTORY\n";
}

TEST(ShippedE4Tool, MessageOneFramesShowTheEngineValuesByTheDocumentsWords) {
    if (!fs::exists(fs::path(KORVEX_BINARY_DIR) / "korvex-decode")) GTEST_SKIP();
    const std::string english =
        bits_and_values("   55 MPH", "  196 F  ", "   68 F  ", "   11 Hg ", "   29 Hg ");
    const std::string metric =
        bits_and_values(" 88.6 KPH", "   91 C  ", "   20 C  ", "   38 KPA", "  100 KPA");
    for (const char* system : {"GMCS210", "GMDS210", "GMDS253", "GMFS254", "GMGS254", "GMGS255"}) {
        SCOPED_TRACE(system);
        EXPECT_EQ(decode(system, kFrame, false), english);
        EXPECT_EQ(decode(system, kFrame, true), metric);
    }
}

}  // namespace
}  // namespace korvex
