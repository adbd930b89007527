// Frames of the ECMs polled as F4 that answer as E4 (streams A210, A253, A254,
// A255), decoded by korvex-decode from the built GM_TOOLS. Their message 0 keeps
// its number at byte 0, so word n of the document is frame byte n; each line
// expected below is worked out by hand from the document's data list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/command.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

std::string decode(const std::string& system, const std::string& hex) {
    const fs::path tool = fs::path(KORVEX_BINARY_DIR) / "korvex-decode";
    const auto run = test::run_command(tool.string() + " --tools " +
                                       (fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS").string() + " " +
                                       system + " '" + hex + "' 2>&1");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    return run.out;
}

TEST(ShippedCodesTool, AnswersAsE4FramesShowTheirPromAndCodesByTheDocumentsWords) {
    if (!fs::exists(fs::path(KORVEX_BINARY_DIR) / "korvex-decode")) GTEST_SKIP();
    // Byte 0, the message number 00. Words 1-2, PROMID MSB and LSB: 2E 4D is
    // 11853. Words 3-4, the calibration PROM ID (91 A6): not shown.
    // Word 5 = 20h: bit 5, code 14 "SHORTED COOLANT TEMPERATURE SENSOR"; and 02h
    // (bit 1, code 18 "LOOP OVERRUN"), which the first set has no text for.
    // Word 9 = 80h: bit 7, code 44 "RIGHT O2 SENSOR LEAN TO LONG".
    // Word 15 = 10h: bit 4, code 95 "ENGINE STALL DETECTED".
    // Word 20 = 01h: bit 0, code 139 (no text; the word shows nothing).
    // Word 21 = 20h: history 14. Word 26 = 02h: history bit 1, code 58 "VEHICLE
    // ANTI-THEFT SYSTEM MALFUNCTION". Word 37, not used: FFh shows nothing.
    const std::string frame =
        "00 2E4D 91A6 22 00 00 00 80 00 00 00 00 00 10 00 00 00 00 01"
        " 20 00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 FF";
    const std::string expected =
        "F1\tECM PROM ID\t 11853\n"
        "CURRENT 4 86 178\n"
        "HISTORY 4 97\n"
        "CODE\tcurrent\t14\tHIGH COOLANT SENSOR TEMPERATURE OR SHORTED CIRCUIT\n"
        "CODE\tcurrent\t44\tOXYGEN SENSOR LEAN\n"
        "CODE\tcurrent\t95\tENGINE STALL\n"
        "CODE\thistory\t14\tHIGH COOLANT SENSOR TEMPERATURE OR SHORTED CIRCUIT\n"
        "CODE\thistory\t58\tVEHICLE ANTI-THEFT SYSTEM MALFUNCTION\n";
    for (const char* system : {"GMCS210", "GMDS210", "GMDS253", "GMFS254", "GMGS254", "GMGS255"}) {
        SCOPED_TRACE(system);
        EXPECT_EQ(decode(system, frame), expected);
    }
}

}  // namespace
}  // namespace korvex
