// A recorded line played into the virtual PC: the recording format, the line
// levels at given times through the cable's status bits, and the recordings
// under tests/fixtures/lines/ read back into their frames by a reference
// receiver at both sample timings.
#include "platform/sim/line_replay.h"

#include <gtest/gtest.h>

#include "support/line_fixtures.h"
#include "vehicles/reference_tester.h"

namespace korvex::sim {
namespace {

using platform::port::kLpt2;
namespace lpt_data = platform::lpt_data;

// Each edge is a time in microseconds and the level from then on.
constexpr const char* kSmall =
    "# korvex line recording 1\n"
    "# source: typed for this test\n"
    "# note: three edges\n"
    "100 0\n"
    "1100 1\n"
    "1100 1\n"  // the same level again is no edge
    "3000 0\n";

TEST(LineRecording, WhatIsRefusedAndWhy) {
    struct Row {
        std::string text;
        const char* error;
    };
    const std::string head = "# korvex line recording 1\n# source: here\n";
    const Row rows[] = {
        {"", "line 1: empty"},
        {"0 1\n", "line 1: not a line recording"},
        {"# korvex line recording 1\n0 1\n", "line 2: no \"# source:\" line"},
        {"# korvex line recording 1\n", "no \"# source:\" line"},
        {head + "10 1\n5 0\n", "line 4: the time goes back"},
        {head + "10 2\n", "line 3: the level is not 0 or 1"},
        {head + "-10 1\n", "line 3: the time is not a number"},
        {head + "10us 1\n", "line 3: the time is not a number"},
        {head + "99999999999999999999 1\n", "line 3: the time is not a number"},
        {head + "10\n", "line 3: a time and a level are needed"},
        {head + "10 1\n# source: late\n", "line 4: source after the first edge"},
    };
    for (const Row& r : rows) {
        const auto p = parse_line_recording(r.text);
        EXPECT_FALSE(p.recording) << r.error;
        // Only part of the message is compared, so a row may leave out the line number.
        EXPECT_NE(p.error.find(r.error), std::string::npos) << p.error;
    }
    const auto good = parse_line_recording(kSmall);
    ASSERT_TRUE(good.recording) << good.error;
    EXPECT_EQ(good.recording->source, std::vector<std::string>{"typed for this test"});
    // The repeated level is still stored as an entry; it just changes nothing when played.
    EXPECT_EQ(good.recording->edges.size(), 4u);
}

// The line is high before the first edge and keeps its last level after the final one. The rows
// test each edge at its own count and one count earlier. Part counts are dropped: 1100 us is about
// 1312.5 counts and becomes 1312.
TEST(LineReplay, LevelsAtGivenTimesThroughTheCablesStatusBits) {
    auto rec = parse_line_recording(kSmall).recording;
    ASSERT_TRUE(rec);
    const std::uint64_t start = 5000;
    LineReplay line(*rec, start);
    VirtualPc pc;
    pc.set_bus_counts(0);
    pc.attach_cable(kLpt2, &line);
    // 100 us = 119 counts, 1100 us = 1312 counts, 3000 us = 3579 counts.
    struct Row {
        std::uint64_t at;  // counts after the recording's start
        bool high;
    };
    const Row rows[] = {{0, true},    {118, true},  {119, false},  {1311, false},
                        {1312, true}, {3578, true}, {3579, false}, {500000, false}};
    pc.advance(start);
    std::uint64_t now = 0;
    for (const Row& r : rows) {
        // The rows give times from the start of the recording while advance() takes a step, so
        // only the difference is added.
        pc.advance(r.at - now);
        now = r.at;
        pc.out8(kLpt2, lpt_data::kReceiveSelect);  // link type 1: SELECT, as read
        const bool select = (pc.in8(kLpt2 + 1) & platform::lpt_status::kSelect) != 0;
        pc.out8(kLpt2, lpt_data::kReceiveBusy);  // link type 2: BUSY, inverted by the port
        const bool busy = (pc.in8(kLpt2 + 1) & platform::lpt_status::kBusy) != 0;
        EXPECT_EQ(select, r.high) << "at count " << r.at;
        EXPECT_EQ(busy, !r.high) << "at count " << r.at;
        EXPECT_EQ(pc.line_high(), r.high) << "at count " << r.at;
    }
    // The end is on the machine's clock, so it includes the start offset.
    EXPECT_EQ(line.end_counts(), start + 3579);
}

// Each pairing of recording and timing gets a new replay and a new machine, so playback starts
// from the beginning. Bus time stays at its default, which means the receiver's own port reads
// move the clock.
TEST(LineReplay, TheRecordedFramesComeBackAtBothSampleTimings) {
    struct Timing {
        std::uint16_t count;
        test::Receiver160::Timer timer;
        const char* what;
    };
    const Timing timings[] = {{2688, test::Receiver160::Timer::kOneShotLatched, "2.25 ms"},
                              {2256, test::Receiver160::Timer::kRateDirect, "1.68 ms"}};
    for (const std::string& name : test::line_fixture_names()) {
        const auto expected = test::load_expected_frames(name);
        // Without this check an empty list of frames could match a receiver that got nothing.
        ASSERT_FALSE(expected.empty()) << name;
        for (const Timing& t : timings) {
            LineReplay line(test::load_line_fixture(name));
            VirtualPc pc;
            pc.attach_cable(kLpt2, &line);
            pc.out8(kLpt2, lpt_data::kReceiveSelect);
            test::Receiver160 rx{pc};
            rx.sample_count = t.count;
            rx.timer = t.timer;
            // Each call finds the next sync, so every second frame arrives.
            std::vector<test::Bytes> got;
            // The end of the recording stops the loop, not a number of frames, so frame() has to
            // move the clock on even when it returns nothing. Such empty results are skipped.
            while (pc.now_counts() < line.end_counts())
                if (auto f = rx.frame()) got.push_back(*f);
            std::vector<test::Bytes> every_second;
            // Frames 0, 2, 4 and so on are kept: five recorded frames would leave three.
            for (std::size_t i = 0; i < expected.size(); i += 2)
                every_second.push_back(expected[i]);
            EXPECT_EQ(got, every_second) << name << " sampled at " << t.what;
        }
    }
}

}  // namespace
}  // namespace korvex::sim
