// The remote capture button on COM1 through a whole link, and the cable
// presence test on a live 160-baud line.
#include <gtest/gtest.h>

#include <string>

#include "link/cable_test.h"
#include "link/line_drivers.h"
#include "link_fixture.h"
#include "support/test_machine.h"

namespace korvex::test {
namespace {

constexpr std::uint64_t kSecond = platform::kTimerHz;

TEST(RemoteButton, StartsTheLinkAndTriggersTheCapture) {
    LinkBench b;
    REQUIRE_TOOLS(b);
    OptionValues v;
    v.trigger_source = 2;  // Com1:
    b.options(v);
    b.pc->schedule_action(2 * kSecond, [&] { b.pc->set_remote_button(1, true); });
    b.pc->schedule_action(2 * kSecond + kSecond / 2, [&] { b.pc->set_remote_button(1, false); });
    b.pc->schedule_action(8 * kSecond, [&] { b.pc->set_remote_button(1, true); });
    b.pc->set_trace(true);
    const auto r = b.run.run(std::string(kToMainMenu) + "wait 11\ndump\nkey Esc\n" + kLeave);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.dumps.at(0)[24].substr(16, 17), "Capturing data   ") << r.dump_text(0);
    // The link's writes to the modem-control register: DTR (01h) at the first
    // frame, DTR and RTS (03h) when the button's CTS change triggers.
    std::vector<sim::PortWrite> mcr;
    for (const auto& w : b.pc->trace())
        if (w.port == 0x3FC && w.t > 2 * kSecond) mcr.push_back(w);
    std::uint64_t first_frame = 0, trigger = 0;
    for (const auto& w : mcr) {
        if (w.value == 0x03 && trigger == 0) trigger = w.t;
        if (w.value == 0x01 && first_frame == 0 && w.t > 3 * kSecond) first_frame = w.t;
    }
    ASSERT_NE(trigger, 0u);
    EXPECT_GT(trigger, 8 * kSecond);
    EXPECT_LT(trigger, 8 * kSecond + kSecond);
    EXPECT_NE(first_frame, 0u);
    EXPECT_LT(first_frame, trigger);
}

// Each link tests the cable while the ECM streams: at any phase of its bit
// cells, the cable is found every time.
TEST(CableTest, FoundOnEveryLinkOfALiveLine) {
    struct Row {
        const char* what;
        double drift_ppm;
    } rows[] = {{"nominal", 0.0}, {"5% slow", -50000.0}};
    for (const Row& row : rows) {
        auto pc = vehicles::make_simulated_pc("a001");
        pc->vehicle()->faults().drift_ppm = row.drift_ppm;
        platform::TextVideo video;
        QueueKeyboard keys;
        NoDos dos;
        platform::Platform pf{video, keys, *pc, dos};
        auto st = std::make_unique<ProgramState>();
        Context cx{*st, pf};
        st->link_type = 1;
        vehicles::Rng rng(7);
        int found = 0;
        for (int link = 0; link < 100; ++link) {
            pc->advance(1 + rng.next() % 20000);  // anywhere in a few bit cells
            bind_line_drivers(cx);
            test_cable(cx);
            found += st->status == kStatusOk;
            EXPECT_EQ(pc->port_value(0x378), 0x00);
        }
        EXPECT_EQ(found, 100) << row.what;
    }
}

TEST(CableTest, NotFoundWithoutACableOnEitherDriverSet) {
    for (u8 f : {0, 1}) {
        vehicles::SimOptions none;
        none.cable = false;
        auto pc = vehicles::make_simulated_pc("", none);
        platform::TextVideo video;
        QueueKeyboard keys;
        NoDos dos;
        platform::Platform pf{video, keys, *pc, dos};
        auto st = std::make_unique<ProgramState>();
        Context cx{*st, pf};
        st->switch_f = f;
        bind_line_drivers(cx);
        const auto t0 = pc->now_counts();
        test_cable(cx);
        EXPECT_EQ(st->status, err::kCableNotPresent) << int(f);
        // Three attempts of 2.5 ms each.
        EXPECT_GE(pc->now_counts() - t0, 3u * kCableAttemptCounts) << int(f);
        EXPECT_LT(pc->now_counts() - t0, 4u * kCableAttemptCounts) << int(f);
    }
}

// The program through its keys: 100 links in a row, each ended with Esc.
TEST(CableTest, HundredLinksInARowFromTheMainMenu) {
    LinkBench b;
    REQUIRE_TOOLS(b);
    std::string keys;
    for (int i = 0; i < 100; ++i) keys += "key l\nkey Esc\n";
    const auto r = b.run.run(std::string(kToMainMenu) + keys + kLeave);
    EXPECT_EQ(r.exit_code, 0);
    // The one beep is Exit's question about the unsaved data: no cable error.
    EXPECT_EQ(r.beeps, 1);
}

}  // namespace
}  // namespace korvex::test
