// The whole program with the GM_TOOLS of tests/fixtures/vin: the reference
// and master files from their annotated hex, GMSYST.INF, GMDFLT.DAT and
// GMOPTN.DAT built here.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings_bytes.h"
#include "support/program_harness.h"
#include "vehicle/fixture_bytes.h"
#include "vehicle/information_scramble.h"

namespace korvex::test {

inline std::string vin_fixture(const std::string& name) {
    std::ifstream in(std::string(KORVEX_SOURCE_DIR) + "/tests/fixtures/vin/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    const auto bytes = bytes_from_annotated(ss.str());
    return std::string(bytes.begin(), bytes.end());
}

// Record n describes field name n: "Field n" and for Engine Speed (35) two lines.
inline std::string information_file() {
    std::string out = "GMSYST.INF";
    auto line = [&](const std::string& text) {
        for (char c : text) out += static_cast<char>(*scramble_info_byte(static_cast<u8>(c)));
        out += '\0';
        out += '\n';  // the byte after the line end is skipped
    };
    for (int n = 1; n <= 60; ++n) {
        out += '\xFE';
        if (n == 35) {
            line("Engine Speed is the crankshaft speed in revolutions per minute,");
            line("taken from the distributor reference pulses.");
        } else {
            line("Field " + std::to_string(n));
        }
    }
    return out;
}

inline void put_vin_tools(ProgramRun& run, const char* default_vin = "1G2NE27R1GC100001") {
    ConfigurationValues cfg;
    cfg.vin = default_vin;
    const auto c = configuration_bytes(cfg);
    const auto o = default_options_bytes();
    run.put_file("GM_TOOLS/GMDFLT.DAT", std::string(c.begin(), c.end()));
    run.put_file("GM_TOOLS/GMOPTN.DAT", std::string(o.begin(), o.end()));
    run.put_file("GM_TOOLS/GMVN1.REF", vin_fixture("GMVN1.REF.hex"));
    run.put_file("GM_TOOLS/GMMASTR1.DDF", vin_fixture("GMMASTR1.DDF.hex"));
    run.put_file("GM_TOOLS/GMSYST.INF", information_file());
}

// Title screen, start menu item 2: the VIN entry comes next.
inline const char* kToVinEntry = "key Enter\nkey 2\n";
// Main-menu Exit, start-menu item 3: the program ends.
inline const char* kLeaveProgram = "key e\nkey 3\n";

}  // namespace korvex::test
