// Choosing a bench by vehicle name, and the benches without a talking vehicle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "reference_tester.h"
#include "support/program_harness.h"

namespace korvex::test {
namespace {

TEST(Catalogue, NamesAreTheStreamNamesInLowerCaseWithTheDemoVehicleFirst) {
    const auto& names = vehicles::simulated_vehicle_names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), vehicles::kDefaultSimulatedVehicle);
    EXPECT_EQ(std::string(vehicles::kDefaultSimulatedVehicle), "a001");
    for (const auto& n : names) {
        auto pc = vehicles::make_simulated_pc(n);
        ASSERT_NE(pc, nullptr) << n;
        EXPECT_EQ(pc->vehicle()->name(), n);
        EXPECT_FALSE(vehicles::describe_simulated_vehicle(n).empty()) << n;
    }
    EXPECT_NE(vehicles::make_simulated_pc("A143"), nullptr) << "names in any case";
    EXPECT_EQ(vehicles::make_simulated_pc("a999"), nullptr);
    EXPECT_EQ(vehicles::make_simulated_pc(""), nullptr);
}

// The help's VIN is made from the car's own VIN by the shipped reference files:
// a vehicle whose system a record names gets the car's engine and model year
// back (the catalogue and the data agree), one without a system gets none.
TEST(Catalogue, TheHelpsVinIsTheCarsOwnWhereTheReferenceFilesSelectItsSystem) {
    int with_vin = 0;
    for (const auto& n : vehicles::simulated_vehicle_names()) {
        SCOPED_TRACE(n);
        const auto help = shipped_help_vin(n);
        if (!help) GTEST_SKIP() << "no shipped GM_TOOLS in this build";
        const std::string system = vehicles::simulated_vehicle_system(n);
        EXPECT_EQ(system.empty(), vehicles::simulated_vehicle_vin(n).empty());
        if (!system.empty()) {
            EXPECT_TRUE(std::filesystem::exists(std::string(KORVEX_SOURCE_DIR) + "/data/systems/" +
                                                system + ".sys"))
                << system;
        }
        if (help->vin.empty()) continue;
        ++with_vin;
        EXPECT_EQ(help->vin, vehicles::simulated_vehicle_vin(n));
    }
    EXPECT_GE(with_vin, 13);
}

TEST(Catalogue, BenchesWithoutATalkingVehicle) {
    struct Row {
        const char* bench;
        vehicles::SimOptions options;
        std::uint8_t status_with_8192_enables;
    };
    vehicles::SimOptions no_cable;
    no_cable.cable = false;
    vehicles::SimOptions silent;
    silent.silent_vehicle = true;
    const Row rows[] = {
        {"no cable", no_cable, 0x7F},
        // ACK reads mark; BUSY sees the high line, so bit 7 reads 0; SELECT is not routed
        {"cable on a silent vehicle", silent, 0x6F},
    };
    for (const Row& r : rows) {
        auto pc = vehicles::make_simulated_pc("", r.options);
        ASSERT_NE(pc, nullptr) << r.bench;
        EXPECT_EQ(pc->vehicle(), nullptr) << r.bench;
        EXPECT_EQ(pc->has_cable(), r.options.cable) << r.bench;
        pc->out8(kData, 0x70);
        for (int i = 0; i < 1000; ++i) pc->advance(ms(1));
        EXPECT_EQ(pc->in8(kStatus), r.status_with_8192_enables) << r.bench;
    }
    // A named vehicle on such a bench must still be a known one.
    EXPECT_EQ(vehicles::make_simulated_pc("a999", no_cable), nullptr);
}

TEST(Catalogue, TheCableGoesOnTheChosenPort) {
    vehicles::SimOptions o;
    o.cable_port = 0x3BC;
    auto pc = vehicles::make_simulated_pc("a001", o);
    EXPECT_EQ(pc->cable_port(), 0x3BC);
    EXPECT_EQ(pc->in8(0x379), 0x7F) << "nothing on 378h";
}

}  // namespace
}  // namespace korvex::test
