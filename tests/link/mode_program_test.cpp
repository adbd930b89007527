// The ECM mode patterns and the time of day through whole links: the
// GM6TBI1 of tests/fixtures/vin given mode variant 5 or 8, the A1 vehicle on
// the cable, the port writes traced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "link_fixture.h"
#include "vin/vin_program.h"

namespace korvex::test {
namespace {

constexpr std::uint16_t kData = 0x378;

// The vin fixture's tools with GM6TBI1's mode variant replaced.
void put_variant_tools(ProgramRun& run, u8 variant) {
    put_vin_tools(run);
    std::string master = vin_fixture("GMMASTR1.DDF.hex");
    const std::size_t id = master.find("GM6TBI1");
    ASSERT_NE(id, std::string::npos);
    master[id + 7 + 5 + 1] =
        static_cast<char>(variant);  // after 5 reserved bytes and the link type
    run.put_file("GM_TOOLS/GMMASTR1.DDF", master);
}

std::vector<sim::PortWrite> writes_to(const sim::VirtualPc& pc, std::uint16_t port) {
    std::vector<sim::PortWrite> out;
    for (const auto& w : pc.trace())
        if (w.port == port) out.push_back(w);
    return out;
}

// The BIOS tick count against the virtual clock: 65,536 counts a tick.
void expect_time_of_day_kept(vehicles::SimulatedPc& pc, const char* what) {
    const double expected = static_cast<double>(pc.now_counts()) / 65536.0;
    EXPECT_NEAR(static_cast<double>(pc.bios_ticks()), expected, 2.0) << what;
    EXPECT_EQ(pc.timer().reload(0), 65536u) << what << ": channel 0 back at 18.2 Hz";
}

TEST(ModeProgram, Variant5LeanPutsElevenHighTicksInSixteenAt32Hz) {
    LinkBench b;
    put_variant_tools(b.run, 5);
    b.pc->set_trace(true);
    // Mode, Lean (L), then Link.
    const auto r = b.run.run(std::string(kToVinEntry) + "key Enter\nkey y\nkey m\nkey l\nkey l\n" +
                             "wait 3\ndump\nkey Esc\n" + kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(b.run.state().ecm_mode, 1);
    std::vector<sim::PortWrite> ticks;
    for (const auto& w : writes_to(*b.pc, kData))
        if (w.value == 0xC0 || w.value == 0xC4) ticks.push_back(w);
    ASSERT_GE(ticks.size(), 64u);
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_NEAR(double(ticks[i].t - ticks[i - 1].t), 37287.0, 4.0) << i;
    for (std::size_t start = 0; start + 16 <= ticks.size(); start += 16) {
        int high = 0;
        for (std::size_t i = start; i < start + 16; ++i) high += ticks[i].value == 0xC4;
        EXPECT_EQ(high, 11) << "ticks " << start;
    }
    // The mode lines are released after the last tick: control 0Bh, then idle at the end.
    const auto control = writes_to(*b.pc, kData + 2);
    ASSERT_GE(control.size(), 2u);
    EXPECT_EQ(control[control.size() - 2].value, 0x0B);
    EXPECT_GT(control[control.size() - 2].t, ticks.back().t);
    EXPECT_EQ(b.pc->port_value(kData), 0x00);
    EXPECT_EQ(b.pc->port_value(kData + 2), 0x0F) << "idle at the program's end";
    expect_time_of_day_kept(*b.pc, "variant 5");
}

TEST(ModeProgram, Variant8PutsOne44hTickInElevenAt22HzAndGoesOnBetweenLinks) {
    LinkBench b;
    put_variant_tools(b.run, 8);
    b.pc->set_trace(true);
    const auto r =
        b.run.run(std::string(kToVinEntry) + "key Enter\nkey y\n" +
                  "key l\nwait 2.2\nkey Esc\nkey l\nwait 2.2\nkey Esc\n" + kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    std::vector<sim::PortWrite> ticks;
    for (const auto& w : writes_to(*b.pc, kData))
        if (w.value == 0x40 || w.value == 0x44) ticks.push_back(w);
    ASSERT_GE(ticks.size(), 80u);
    // The first link begins with the 44h tick; the 11-tick cycle runs on
    // across both links (each link ends with its own 40h before the first tick).
    std::vector<int> positions;
    int n = 0;
    std::uint64_t last = 0;
    for (const auto& w : ticks) {
        const bool tick = last != 0 && w.t - last > 50000 && w.t - last < 58000;
        if (w.value == 0x44) positions.push_back(n);
        if (tick || w.value == 0x44) ++n;
        last = w.t;
    }
    ASSERT_GE(positions.size(), 8u);
    EXPECT_EQ(positions.front(), 0);
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_EQ(positions[i] - positions[i - 1], 11) << i;
    expect_time_of_day_kept(*b.pc, "variant 8");
}

TEST(ModeProgram, TimeOfDayKeptThroughNormalAndFastLinks) {
    struct Row {
        const char* what;
        const char* before;
    } rows[] = {{"Normal", ""}, {"Fast", kFastRate}};
    for (const Row& row : rows) {
        LinkBench b;
        REQUIRE_TOOLS(b);
        const auto r = b.link("wait 20\nkey Esc\n", row.before, "", kLeave);
        EXPECT_EQ(r.exit_code, 0) << row.what;
        expect_time_of_day_kept(*b.pc, row.what);
    }
}

}  // namespace
}  // namespace korvex::test
