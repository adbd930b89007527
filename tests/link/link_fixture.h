// The whole program on the virtual PC with a simulated vehicle on the cable
// and the shipped GM_TOOLS: the key path from the title screen to the main
// menu of the default VIN (1G2NE27R1GC100001, GM6TBI1, stream A1).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/program_harness.h"
#include "vehicles/simulated_pc.h"
#include "vehicles/stream160.h"

namespace korvex::test {

inline constexpr const char* kToMainMenu = "key Enter\nkey 2\nkey Enter\nkey Enter\n";
// Exit asks first once a link has shown vehicle data.
inline constexpr const char* kLeave = "key e\nkey y\nkey 3\n";

struct LinkBench {
    explicit LinkBench(const std::string& vehicle = "a001",
                       const vehicles::SimOptions& options = {}) {
        pc = vehicles::make_simulated_pc(vehicle, options);
        run.use_machine(*pc);
        tools_present = run.put_shipped_tools();
    }
    vehicles::Stream160Ecm* ecm() { return dynamic_cast<vehicles::Stream160Ecm*>(pc->vehicle()); }
    ProgramResult link(const std::string& keys_in_link, const std::string& tail = "") {
        return run.run(std::string(kToMainMenu) + "key l\n" + keys_in_link + kLeave, tail);
    }

    std::unique_ptr<vehicles::SimulatedPc> pc;
    ProgramRun run;
    bool tools_present = false;
};

#define REQUIRE_TOOLS(bench) \
    if (!(bench).tools_present) GTEST_SKIP() << "no shipped GM_TOOLS in this build"

}  // namespace korvex::test
