// The ECM mode patterns and the time of day through whole links: the
// GM6TBI1 of tests/fixtures/vin given mode variant 5 or 8, the A1 vehicle on
// the cable, the port writes traced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "link_fixture.h"
#include "support/vin_program.h"
#include "vehicles/raw.h"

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

namespace korvex::test {
namespace {

// The vin fixture's GM6TBI1 (fields on both pages) on an ECM that sends its
// layout: RPM/25, oxygen counts, coolant + 40, closed loop, codes, battery x 10.
void encode_fixture(const vehicles::EngineSnapshot& e, const vehicles::TroubleCodes&,
                    vehicles::EcmMode, std::uint8_t* f) {
    f[0] = vehicles::raw::u8(e.rpm / 25.0);
    f[1] = vehicles::raw::u8(e.o2_mv / 4.44);
    f[2] = vehicles::raw::u8(e.coolant_c + 40.0);
    f[3] = e.closed_loop ? 1 : 0;
    f[4] = f[5] = f[6] = 0;
    f[7] = vehicles::raw::u8(e.battery_v * 10.0);
}
const vehicles::Stream160Profile kFixtureStream{
    "fixture", 8, {vehicles::EcmMode::kAldl, vehicles::EcmMode::kNormal}, encode_fixture};

TEST(LinkPages, PageTwoDuringTheLinkShowsTheEngineToo) {
    LinkBench b(kFixtureStream);
    put_vin_tools(b.run);
    auto& s = b.ecm()->engine().scenario();
    s.battery_v = 12.9;
    s.throttle_pct = 15;
    const auto r = b.link("wait 4\ndump\nkey PgDn\nwait 3\ndump\nkey Esc\n", "", "", kLeave);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.dumps.size(), 2u);
    const auto& page2 = r.dumps[1];
    EXPECT_EQ(page2[6].substr(2, 19), "Coolant Temperature") << r.dump_text(1);
    EXPECT_EQ(page2[24].substr(16, 17), "Linked to vehicle");
    const auto& st = b.run.state();
    const vehicles::Stream160Ecm::SentFrame* shown = nullptr;
    for (const auto& f : b.ecm()->sent())
        if (std::equal(f.bytes.begin(), f.bytes.end(), st.current_frame.begin())) shown = &f;
    ASSERT_NE(shown, nullptr);
    const auto e = b.ecm()->engine().at(shown->sync_start);
    // Slot 31 (row 6) and slot 35 (row 10) hold counts.
    EXPECT_NEAR(std::stod(page2[6].substr(30, 5)), e.coolant_c + 40.0, 1.0) << r.dump_text(1);
    EXPECT_NEAR(std::stod(page2[10].substr(30, 5)), 129, 0.5) << "battery x 10";
    // Page 1 before: Engine Speed at 25 RPM a count.
    EXPECT_NEAR(std::stod(r.dumps[0][6].substr(30, 5)), e.rpm, 60) << r.dump_text(0);
}

}  // namespace
}  // namespace korvex::test

namespace korvex::test {
namespace {

// Link type 2 reads the line on status bit 7, which the port inverts; the
// Normal-rate receiver of the latched set raises DTR of COM1 around each sample.
TEST(LinkPages, LinkType2ReadsTheInvertedBusyLine) {
    LinkBench b(kFixtureStream);
    put_vin_tools(b.run);
    std::string master = vin_fixture("GMMASTR1.DDF.hex");
    const std::size_t id = master.find("GM6TBI1");
    ASSERT_NE(id, std::string::npos);
    master[id + 7 + 5] = 2;  // the link type, after 5 reserved bytes
    b.run.put_file("GM_TOOLS/GMMASTR1.DDF", master);
    b.pc->set_trace(true);
    const auto r = b.link("wait 5\ndump\nkey Esc\n", "", "", kLeave);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_FALSE(r.dumps.empty());
    EXPECT_EQ(r.dumps[0][24].substr(16, 17), "Linked to vehicle") << r.dump_text(0);
    int data_40 = 0, markers = 0;
    for (const auto& w : b.pc->trace()) {
        if (w.port == 0x378 && w.value == 0x42) ++data_40;  // Aldl plus the BUSY routing
        if (w.port == 0x3FC && w.value == 0x01) ++markers;
    }
    EXPECT_EQ(data_40, 1);
    EXPECT_GT(markers, 300) << "one marker a bit";
}

}  // namespace
}  // namespace korvex::test

namespace korvex::test {
namespace {

// A 1988 C-car ECM (DATA STREAM A52): it sends its 33-word long list only while
// pin B is grounded 25 to 62.5 ms of every 500 ms, and keeps the line idle in
// the other modes.
void encode_a052(const vehicles::EngineSnapshot& e, const vehicles::TroubleCodes&,
                 vehicles::EcmMode, std::uint8_t* f) {
    using vehicles::raw::u8;
    for (int i = 0; i < 33; ++i) f[i] = 0;
    f[0] = 0x2B;  // PROM identification
    f[1] = 0x52;
    f[16] = u8((e.coolant_c + 40.0) / 0.75);  // word 17, DEGREES C = (N*.75) - 40
    f[19] = u8(e.battery_v / 0.1);            // word 20, V = N*.1
    f[23] = u8(e.rpm / 25.0);                 // word 24, RPM = N*25
    f[24] = u8(e.mph);                        // word 25, MPH = counts
    f[27] = static_cast<std::uint8_t>((e.closed_loop ? 0x40 : 0) | (e.park_neutral ? 0x20 : 0));
}
const vehicles::Stream160Profile kA052Stream{
    "a052", 33, {vehicles::EcmMode::kAldlPattern}, encode_a052};

TEST(ModeProgram, TheCCarEcmListComesWithVariant5sAldlPattern) {
    LinkBench b(kA052Stream);
    REQUIRE_TOOLS(b);
    auto& s = b.ecm()->engine().scenario();
    s.mph = 37;
    s.battery_v = 13.7;
    b.pc->set_trace(true);
    // A 1988 C car, engine 5: the first (or only) system offered is the C car's.
    const auto r = b.run.run(
        "key Enter\nkey 2\ntype 1g6cd5155j4200001\nkey Enter\nkey Enter\n"
        "key l\nwait 6\ndump\nkey Esc\n" +
        std::string(kLeave));
    EXPECT_EQ(r.exit_code, 0) << r.text();
    EXPECT_EQ(std::string(b.run.state().system_id.data()), "GM8P052");
    ASSERT_GE(r.dumps.size(), 1u);
    const auto& linked = r.dumps[0];
    EXPECT_EQ(linked[24].substr(0, 37), "PROGRAM STATUS: Linked to vehicle    ") << r.dump_text(0);
    // The mode line: two high ticks in every sixteen at 32 Hz (62.5 ms of 500 ms).
    std::vector<sim::PortWrite> ticks;
    for (const auto& w : writes_to(*b.pc, kData))
        if (w.value == 0xC0 || w.value == 0xC4) ticks.push_back(w);
    ASSERT_GE(ticks.size(), 32u);
    for (std::size_t start = 0; start + 16 <= ticks.size(); start += 16) {
        int high = 0;
        for (std::size_t i = start; i < start + 16; ++i) high += ticks[i].value == 0xC4;
        EXPECT_EQ(high, 2) << "ticks " << start;
    }
    // The frame on the screen is one the ECM sent in that mode, shown by the
    // document's conversions.
    const auto& st = b.run.state();
    const vehicles::Stream160Ecm::SentFrame* shown = nullptr;
    for (const auto& f : b.ecm()->sent())
        if (std::equal(f.bytes.begin(), f.bytes.end(), st.current_frame.begin())) shown = &f;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mode, vehicles::EcmMode::kAldlPattern);
    EXPECT_EQ(std::stol(linked[6].substr(30, 5)), 25L * shown->bytes[23]) << r.dump_text(0);
    EXPECT_EQ(st.current_frame[24], 37);
}

}  // namespace
}  // namespace korvex::test
