// Link from the main menu on the virtual PC: the A1 vehicle and ECMs of its
// kind whose frames carry their own number.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "link_fixture.h"

namespace korvex::test {
namespace {

// The value cell of a page-1 slot of the left column, as a number.
double value_of(const ScreenRows& rows, int slot) {
    return std::stod(rows[5 + slot].substr(30, 5));
}

TEST(LinkProgram, ValuesFollowTheEngineAndEscEndsTheLink) {
    LinkBench b;
    REQUIRE_TOOLS(b);
    auto& s = b.ecm()->engine().scenario();
    s.throttle_pct = 25;
    s.mph = 37;
    s.battery_v = 13.7;
    const auto r = b.link("wait 4\ndump\nkey Esc\ndump\n", "", "", kLeave);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.dumps.size(), 2u);
    const auto& linked = r.dumps[0];
    EXPECT_EQ(linked[24].substr(0, 37), "PROGRAM STATUS: Linked to vehicle    ") << r.dump_text(0);
    EXPECT_EQ(linked[22].substr(0, 5), "LINK:");
    EXPECT_EQ(r.dumps[1][4].substr(18, 12), "NOT LINKED  ") << r.dump_text(1);

    // The frame on the screen is one the ECM sent; its values are the engine's
    // at that frame within the rounding of each conversion.
    const auto& st = b.run.state();
    const vehicles::Stream160Ecm::SentFrame* shown = nullptr;
    for (const auto& f : b.ecm()->sent())
        if (std::equal(f.bytes.begin(), f.bytes.end(), st.current_frame.begin())) shown = &f;
    ASSERT_NE(shown, nullptr);
    const auto e = b.ecm()->engine().at(shown->sync_start);
    EXPECT_NEAR(value_of(linked, 1), e.rpm, 12.5) << "Engine Speed, 25 RPM a count";
    const double map_volts = (e.map_kpa * 2.71 - 28.06) * 5.0 / 256.0;
    EXPECT_NEAR(value_of(linked, 2), map_volts, 0.0196 / 2 + 0.01) << "MAP volts, N*.0196";
    EXPECT_NEAR(value_of(linked, 3), e.tps_volts, 0.0196 / 2 + 0.01) << "TPS volts";
    EXPECT_NEAR(value_of(linked, 5), 37, 0.5) << "Vehicle Speed, MPH = N";
    EXPECT_NEAR(value_of(linked, 6), 13.7, 0.05 + 1e-9) << "Battery, tenths of a volt";
    EXPECT_GT(e.rpm, 1000);
}

TEST(LinkProgram, NormalTakesEverySecondFrameFastEveryFrame) {
    struct Row {
        const char* rate;
        const char* before;
        const char* switches;
        int step;
    } rows[] = {{"Normal", "", "", 2},
                {"Fast", kFastRate, "", 1},
                {"Normal, direct set /F", "", "/F", 2},
                {"Fast, direct set /F", kFastRate, "/F", 1}};
    for (const Row& row : rows) {
        LinkBench b(numbered_profile<20>());
        REQUIRE_TOOLS(b);
        // Space twice: the second press is dropped, the record runs from the first.
        const auto r =
            b.link("key Space\nwait 14\nkey Space\nwait 6\nkey Esc\n", row.before, row.switches);
        const auto rec = b.recorded();
        ASSERT_GE(rec.size(), row.step == 1 ? 14u : 7u) << row.rate << r.text();
        for (int d : steps_of(rec)) EXPECT_EQ(d, row.step) << row.rate;
        // The first frame was shown before the Space was read: the ring holds it.
        EXPECT_EQ(b.run.state().capture_write_pos, 1) << row.rate;
        EXPECT_EQ(b.ring()[0] + row.step, rec.front()) << row.rate;
    }
}

TEST(LinkProgram, NormalFrameOf179BytesIsTakenAnd180Fail) {
    LinkBench ok(numbered_profile<179>());
    REQUIRE_TOOLS(ok);
    const auto r = ok.link("wait 8\ndump\nkey Esc\n");
    EXPECT_EQ(r.dumps.at(0)[24].substr(16, 17), "Linked to vehicle") << r.dump_text(0);

    LinkBench too_long(numbered_profile<180>());
    const auto f = too_long.link("wait 8\ndump\nkey Esc\n");
    EXPECT_EQ(f.dumps.at(0)[24].substr(16, 21), "Linking to vehicle...") << f.dump_text(0);
}

TEST(LinkProgram, DataByteFFhIsStored) {
    LinkBench b(numbered_profile<20, 0xFF>());
    REQUIRE_TOOLS(b);
    const auto r = b.link("wait 4\ndump\nkey Esc\n");
    // Idle Air Position (byte 3, a count) in slot 7.
    EXPECT_EQ(r.dumps.at(0)[12].substr(30, 8), "  255 # ") << r.dump_text(0);
    EXPECT_EQ(b.run.state().capture_memory[3], 0xFF);
}

TEST(LinkProgram, FastSkipsBytesBeyondTheFrameLength) {
    LinkBench b(numbered_profile<24>());
    REQUIRE_TOOLS(b);
    b.link("key Space\nwait 10\nkey Esc\n", kFastRate);
    const auto rec = b.recorded();
    ASSERT_GE(rec.size(), 6u);
    for (int d : steps_of(rec)) EXPECT_EQ(d, 1);
    const auto& st = b.run.state();
    for (int i = 20; i < 24; ++i) EXPECT_EQ(st.current_frame[i], 0) << i;
}

// A beep (PgUp on page 1) holds the next call back more than 43 ms: that call
// searches afresh and the frame after the one on screen is lost.
TEST(LinkProgram, FastCallAfterTheOneShotSearchesAfresh) {
    LinkBench b(numbered_profile<20>());
    REQUIRE_TOOLS(b);
    b.link("key Space\nwait 6\nkey PgUp\nwait 6\nkey Esc\n", kFastRate);
    const auto rec = b.recorded();
    ASSERT_GE(rec.size(), 8u);
    const auto d = steps_of(rec);
    EXPECT_EQ(std::count(d.begin(), d.end(), 2), 0) << "keys are dropped while capturing";

    LinkBench c(numbered_profile<20>());
    c.link("wait 6\nkey PgUp\nwait 2\nkey Space\nwait 1\nkey Esc\n", kFastRate);
    // The ring: every frame, but the one after the beep.
    const auto ring = c.ring_written();
    const auto rd = steps_of(ring);
    ASSERT_GE(rd.size(), 5u);
    EXPECT_EQ(std::count(rd.begin(), rd.end(), 2), 1) << ::testing::PrintToString(ring);
    EXPECT_EQ(std::count(rd.begin(), rd.end(), 1), static_cast<long>(rd.size()) - 1);
}

TEST(LinkProgram, SampleDivisorThreeShowsTheFirstFrameThenEveryThird) {
    LinkBench b(numbered_profile<20>());
    REQUIRE_TOOLS(b);
    OptionValues v;
    v.sample_divisor = 3;
    v.prestore_length = 50;
    b.options(v);
    b.link("wait 16\nkey Esc\n", kFastRate);
    const auto shown = b.ring_written();
    ASSERT_GE(shown.size(), 4u);
    // The first whole frame after the link started is shown at once.
    EXPECT_LE(shown[0], 2);
    for (int d : steps_of(shown)) EXPECT_EQ(d, 3);
}

TEST(LinkProgram, TroubleCodeTriggerStoresItsFrameInTheRing) {
    LinkBench b(numbered_profile<20>());
    REQUIRE_TOOLS(b);
    b.ecm()->engine().codes().set(14);
    OptionValues v;
    v.trigger_source = 1;  // T-Code or Space Bar
    b.options(v);
    const auto r = b.link("wait 6\ndump\nkey Esc\n");
    EXPECT_EQ(r.dumps.at(0)[24].substr(16, 17), "Capturing data   ") << r.dump_text(0);
    // The first frame carries the code: it is stored in the ring, the record
    // begins with the next frame shown (every second one at the Normal rate).
    EXPECT_EQ(b.run.state().capture_write_pos, 1);
    ASSERT_FALSE(b.recorded().empty());
    EXPECT_EQ(b.recorded().front(), b.ring()[0] + 2);
}

TEST(LinkProgram, AFullRecordBeepsShowsItsLastFrameAndEndsTheLink) {
    LinkBench b(numbered_profile<20>());
    REQUIRE_TOOLS(b);
    OptionValues v;
    v.prestore_length = 2;
    v.record_length = 5;
    b.options(v);
    const auto r = b.link("key Space\n", "", "", "wait 30\n");
    const auto& st = b.run.state();
    EXPECT_EQ(st.capture_state, 2);
    EXPECT_EQ(st.browse_pos, 5);
    const auto rec = b.recorded();
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(frame_number(st.current_frame.data()), rec.back());
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(r.row(4).substr(18, 12), "NOT LINKED  ");
}

// A wrapped ring holds the last P frames; Down and Up step through the ring
// and the record with the relative frame number, beeping at both ends.
TEST(LinkProgram, WrappedRingAndSteppingBothWays) {
    LinkBench b(numbered_profile<20>());
    REQUIRE_TOOLS(b);
    OptionValues v;
    v.prestore_length = 3;
    v.record_length = 5;
    b.options(v);
    std::string steps;
    for (int i = 0; i < 6; ++i) steps += "key Down\ndump\n";
    for (int i = 0; i < 6; ++i) steps += "key Up\ndump\n";
    const auto r = b.link("wait 14\nkey Space\n", "", "", std::string("wait 30\n") + steps);
    const auto& st = b.run.state();
    ASSERT_EQ(st.capture_state, 2);
    const auto ring = b.ring();
    // The record is slots 3 and 4 (browse_pos is the stepping's now).
    const std::vector<int> rec{frame_number(&st.capture_memory[3 * 20]),
                               frame_number(&st.capture_memory[4 * 20])};
    EXPECT_EQ(rec[1], rec[0] + 2);
    // Oldest first from W: the three frames shown right before the record
    // (every second frame at the Normal rate).
    std::vector<int> ordered;
    for (u16 i = 0; i < 3; ++i) ordered.push_back(ring[(st.capture_write_pos + i) % 3]);
    EXPECT_EQ(ordered, (std::vector<int>{rec[0] - 6, rec[0] - 4, rec[0] - 2}));
    EXPECT_GT(rec[0] - 6, 6) << "the ring has wrapped";

    // After the link B is R = 5: Down goes to 4, 3 (the trigger frame), then the ring.
    const char* expected[] = {"+1", " 0", "-1", "-2", "-3", "-3",
                              "-2", "-1", " 0", "+1", "+1", "+1"};
    ASSERT_EQ(r.dumps.size(), 13u);
    for (int i = 0; i < 12; ++i) {
        const auto& row = r.dumps[i][23];
        EXPECT_EQ(row.substr(0, 49), "Diagnostic data trace:      Relative time frame =") << i;
        EXPECT_EQ(row.substr(49, 2), expected[i]) << i;
    }
    // Down at the oldest frame and Up at the last slot beep: at -3, +1, +1.
    EXPECT_EQ(r.beeps, 1 + 3);
}

TEST(LinkProgram, NoCableAndSwitchC) {
    vehicles::SimOptions none;
    none.cable = false;
    LinkBench b("", none);
    REQUIRE_TOOLS(b);
    const auto r = b.link("dump\nkey Esc\ndump\n", "", "", "key e\nkey 3\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.dumps.at(0)[24].substr(0, 47), "ERROR=> VEHICLE COMMUNICATION CABLE NOT PRESENT")
        << r.dump_text(0);
    EXPECT_EQ(r.dumps.at(1)[4].substr(18, 12), "NOT LINKED  ");
    EXPECT_EQ(r.dumps.at(1)[22].substr(1, 9), "Configure");

    LinkBench c("", none);
    const auto s = c.link("wait 2\ndump\nkey Esc\n", "", "/C", "key e\nkey 3\n");
    EXPECT_EQ(s.dumps.at(0)[24].substr(16, 21), "Linking to vehicle...") << s.dump_text(0);
}

TEST(LinkProgram, SilentVehicleKeepsLinkingUntilEsc) {
    vehicles::SimOptions silent;
    silent.silent_vehicle = true;
    LinkBench b("", silent);
    REQUIRE_TOOLS(b);
    const auto r = b.link("wait 20\ndump\nkey Esc\ndump\n", "", "", "key e\nkey 3\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.dumps.at(0)[24].substr(16, 21), "Linking to vehicle...") << r.dump_text(0);
    EXPECT_EQ(r.dumps.at(0)[4].substr(18, 12), "----------  ");
    EXPECT_EQ(r.dumps.at(1)[4].substr(18, 12), "NOT LINKED  ");
    EXPECT_EQ(r.beeps, 0);
}

}  // namespace
}  // namespace korvex::test

namespace korvex::test {
namespace {

// The A28 ECM in its diagnostic mode: 1987 5.0 L TPI (VIN engine code F),
// whose Diagnostic system GM7PFI7 reads the 160-baud list.
TEST(LinkProgram, A28LinksAt160BaudInItsDiagnosticMode) {
    LinkBench b("a028");
    REQUIRE_TOOLS(b);
    const auto r =
        b.run.run(std::string("key Enter\nkey 2\ntype ") + vehicles::simulated_vehicle_vin("a028") +
                  "\nkey Enter\nkey Enter\ndump\nkey Enter\ndump\nkey m\nkey d\ndump\n"
                  "key l\nwait 8\ndump\nkey Esc\n" +
                  kLeave);
    std::string all;
    for (std::size_t i = 0; i < r.dumps.size(); ++i) all += r.dump_text(i);
    ASSERT_GE(r.dumps.size(), 4u) << all;
    EXPECT_EQ(r.dumps[3][24].substr(16, 17), "Linked to vehicle") << all;
    EXPECT_EQ(r.dumps[3][4].substr(18, 12), "DIAGNOSTIC  ") << all;
}

// The A28 ECM in its ALDL mode: 160-baud frames with a listening gap between
// them, for a 1987 5.0 L TPI (VIN engine code F).
TEST(LinkProgram, A28LinksAt160Baud) {
    LinkBench b("a028");
    REQUIRE_TOOLS(b);
    const auto r = b.run.run(std::string("key Enter\nkey 2\ntype 1G1FP87F0HN100001\nkey Enter\n") +
                             "key y\ndump\nkey Enter\nkey l\nwait 6\ndump\nkey Esc\n" + kLeave);
    EXPECT_EQ(r.exit_code, 0) << r.text();
    ASSERT_GE(r.dumps.size(), 2u) << r.text();
    EXPECT_EQ(r.dumps[1][24].substr(16, 17), "Linked to vehicle")
        << r.dump_text(0) << r.dump_text(1);
    EXPECT_EQ(r.dumps[1][4].substr(18, 12), "ALDL        ") << r.dump_text(1);
}

}  // namespace
}  // namespace korvex::test
