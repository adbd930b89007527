// The 160-baud ECM (A1) through the cable, read by the reference receiver.
#include "vehicles/stream160.h"

#include <gtest/gtest.h>

#include <cmath>

#include "reference_tester.h"
#include "vehicles/profiles.h"

namespace korvex::test {
namespace {

using vehicles::EcmMode;
using vehicles::Stream160Ecm;

struct Bench160 {
    std::unique_ptr<vehicles::SimulatedPc> pc = vehicles::make_simulated_pc("a001");
    Stream160Ecm& ecm = dynamic_cast<Stream160Ecm&>(*pc->vehicle());
};

// The sent frame whose first start bit begins at `edge`, as the receiver saw
// it: within the few counts of its status reads.
const Stream160Ecm::SentFrame* sent_at(const Stream160Ecm& ecm, std::uint64_t edge) {
    for (const auto& f : ecm.sent())
        if (f.data_start && edge >= f.data_start && edge < f.data_start + 4) return &f;
    return nullptr;
}

TEST(Stream160, DecodesToTheProfileFrameWithTheSyncInPlace) {
    struct Row {
        const char* receiver;
        std::uint8_t data;  // receiver enable plus the Aldl mode line
        std::uint8_t mask;
        bool inverted;
        std::uint16_t count;
        Receiver160::Timer timer;
    };
    const Row rows[] = {
        {"normal rate, status bit 4", 0x82, 0x10, false, 2688, Receiver160::Timer::kOneShotLatched},
        {"fast rate, status bit 7", 0x42, 0x80, true, 2256, Receiver160::Timer::kOneShotLatched},
        {"direct set", 0x82, 0x10, false, 2256, Receiver160::Timer::kRateDirect},
    };
    for (const Row& r : rows) {
        Bench160 b;
        b.pc->out8(kData, r.data);
        Receiver160 rx{*b.pc, r.mask, r.inverted, r.count, r.timer};
        for (int n = 0; n < 2; ++n) {
            const auto frame = rx.frame();
            ASSERT_TRUE(frame) << r.receiver;
            const auto* sent = sent_at(b.ecm, rx.first_start_edge);
            ASSERT_NE(sent, nullptr)
                << r.receiver << ": the sync ends right before the first start bit";
            EXPECT_EQ(*frame, sent->bytes) << r.receiver;
            // Nine 1 cells of sync, then the first start bit.
            EXPECT_NEAR(double(sent->data_start - sent->sync_start), 9 * Stream160Ecm::kCellCounts,
                        1.0);
            // The bytes are the A1 formulas applied to the engine at the frame's start.
            std::vector<std::uint8_t> expected(20);
            vehicles::kA001.encode(b.ecm.engine().at(sent->sync_start), b.ecm.engine().codes(),
                                   EcmMode::kAldl, expected.data());
            EXPECT_EQ(*frame, expected) << r.receiver;
        }
    }
}

TEST(Stream160, FrameBytesFollowTheEngineAndTheCodes) {
    Bench160 b;
    auto& s = b.ecm.engine().scenario();
    s.throttle_pct = 20;
    s.mph = 31;
    s.battery_v = 12.6;
    b.ecm.engine().codes().set(14);  // coolant sensor high temperature: word 12 bit 5
    b.ecm.engine().codes().set(51);  // PROM error: word 14 bit 4
    b.pc->out8(kData, 0x82);
    Receiver160 rx{*b.pc};
    const auto f = rx.frame();
    ASSERT_TRUE(f);
    const auto e = b.ecm.engine().at(sent_at(b.ecm, rx.first_start_edge)->sync_start);
    EXPECT_EQ((*f)[1] << 8 | (*f)[2], vehicles::kA001PromId);
    EXPECT_EQ((*f)[5], 31) << "MPH = N";
    EXPECT_EQ((*f)[7], std::lround(e.rpm / 25)) << "RPM = N*25";
    EXPECT_EQ((*f)[8], std::lround(e.tps_volts / 0.0196)) << "TPS volts = N*.0196";
    EXPECT_EQ((*f)[17], 126) << "volts = N*.1";
    EXPECT_EQ((*f)[11], 0x20);
    EXPECT_EQ((*f)[13], 0x10);
    EXPECT_EQ((*f)[0] & 0x38, 0x20) << "10K (Aldl) mode bit";
}

TEST(Stream160, ModeLinesSetTheModeWordAndPatternsSilenceA1) {
    struct Row {
        std::uint8_t lines;
        std::uint8_t mode_bits;  // word 1 bits 3 (3.9K), 4 (shorted), 5 (10K)
    };
    const Row rows[] = {{0x02, 0x20}, {0x04, 0x10}, {0x01, 0x08}, {0x00, 0x00}};
    for (const Row& r : rows) {
        Bench160 b;
        b.pc->out8(kData, static_cast<std::uint8_t>(0x80 | r.lines));
        Receiver160 rx{*b.pc};
        const auto f = rx.frame();
        ASSERT_TRUE(f) << int(r.lines);
        EXPECT_EQ((*f)[0] & 0x38, r.mode_bits) << "mode lines " << int(r.lines);
    }
}

// The tester's pattern generators on the timer tick, as the link runs them.
struct PatternCase {
    const char* name;
    std::uint16_t channel0;
    std::uint16_t pattern;  // 32 Hz: rotating pattern; 0: the 22 Hz pulse
    EcmMode mode;
};

TEST(Stream160, TimedPatternsOnTheDiagnosticLineAreDecoded) {
    const PatternCase rows[] = {
        {"Aldl 32 Hz", 37287, 0x0003, EcmMode::kAldlPattern},
        {"Lean", 37287, 0x07FF, EcmMode::kLean},
        {"Rich", 37287, 0x01FF, EcmMode::kRich},
        {"22 Hz", 54235, 0, EcmMode::kPulse22},
    };
    for (const PatternCase& r : rows) {
        Bench160 b;
        auto& pc = *b.pc;
        std::uint16_t pattern = r.pattern;
        int step = 10;
        pc.set_tick_hook([&] {
            if (r.pattern) {
                pc.out8(kData, static_cast<std::uint8_t>(0xC0 | ((pattern & 0x04) ? 0x04 : 0)));
                pattern = static_cast<std::uint16_t>((pattern >> 1) | (pattern << 15));
            } else {
                pc.out8(kData, step == 10 ? 0x44 : 0x40);
                step = step == 10 ? 0 : step + 1;
            }
        });
        pc.out8(0x43, 0x36);
        pc.out8(0x40, r.channel0 & 0xFF);
        pc.out8(0x40, r.channel0 >> 8);
        // The line is watched all along, so the ECM runs its stream meanwhile.
        auto watch = [&](std::uint64_t span) {
            bool fell = false;
            const std::uint64_t end = pc.now_counts() + span;
            while (pc.now_counts() < end) {
                // C0h routes the line to status bit 4, 40h to status bit 7 (inverted).
                const std::uint8_t st = pc.in8(kStatus);
                fell |= r.pattern ? !(st & 0x10) : (st & 0x80) != 0;
            }
            return fell;
        };
        watch(ms(1200));
        EXPECT_EQ(b.ecm.mode_at(pc.now_counts()), r.mode) << r.name;
        // A1 has no modulated mode: once the pattern is recognised the line stays idle.
        watch(ms(1300));
        EXPECT_FALSE(watch(ms(1500))) << r.name;
    }
}

// A profile of the test's own that streams only in the Lean mode, its mode in byte 0.
void encode_mode(const vehicles::EngineSnapshot&, const vehicles::TroubleCodes&, EcmMode mode,
                 std::uint8_t* f) {
    f[0] = static_cast<std::uint8_t>(mode);
    f[1] = 0xFF;  // a data byte of all ones is not a sync
}
const vehicles::Stream160Profile kLeanOnly{"lean-only", 2, {EcmMode::kLean}, encode_mode};

TEST(Stream160, StreamsInTheModesItsProfileNames) {
    auto pc = vehicles::make_simulated_pc(std::make_unique<Stream160Ecm>(kLeanOnly));
    auto& ecm = dynamic_cast<Stream160Ecm&>(*pc->vehicle());
    std::uint16_t pattern = 0x07FF;
    pc->set_tick_hook([&] {
        pc->out8(kData, static_cast<std::uint8_t>(0xC0 | ((pattern & 0x04) ? 0x04 : 0)));
        pattern = static_cast<std::uint16_t>((pattern >> 1) | (pattern << 15));
    });
    pc->out8(0x43, 0x36);
    pc->out8(0x40, 37287 & 0xFF);
    pc->out8(0x40, 37287 >> 8);
    Receiver160 rx{*pc};  // data bit 7 stays set: the line on status bit 4
    // The line stays idle (edge waits time out) until the pattern has been seen.
    std::optional<Bytes> f;
    for (int tries = 0; tries < 20 && !f; ++tries) f = rx.frame();
    ASSERT_TRUE(f) << "frames flow once the Lean pattern is recognised";
    EXPECT_EQ(*f, (Bytes{static_cast<std::uint8_t>(EcmMode::kLean), 0xFF}));
    EXPECT_EQ(ecm.mode_at(pc->now_counts()), EcmMode::kLean);
}

TEST(Stream160, TimingFaultsWithinToleranceStillDecode) {
    struct Row {
        const char* fault;
        double drift_ppm;
        std::uint32_t jitter;
    };
    const Row rows[] = {
        {"fast clock", 20000, 0}, {"slow clock", -20000, 0}, {"jitter 0.25 ms", 0, 300}};
    for (const Row& r : rows) {
        Bench160 b;
        b.ecm.faults().drift_ppm = r.drift_ppm;
        b.ecm.faults().jitter_counts = r.jitter;
        b.pc->out8(kData, 0x82);
        Receiver160 rx{*b.pc};
        for (int n = 0; n < 2; ++n) {
            const auto f = rx.frame();
            ASSERT_TRUE(f) << r.fault;
            ASSERT_NE(sent_at(b.ecm, rx.first_start_edge), nullptr) << r.fault;
            EXPECT_EQ(*f, sent_at(b.ecm, rx.first_start_edge)->bytes) << r.fault;
        }
    }
}

TEST(Stream160, ContentAndLineFaultsShowUpAtTheReceiver) {
    {  // a bit error in every byte: what arrives is not what the engine says
        Bench160 b;
        b.ecm.faults().bit_error_rate = 1.0;
        b.pc->out8(kData, 0x82);
        Receiver160 rx{*b.pc};
        const auto f = rx.frame();
        ASSERT_TRUE(f);
        const auto* sent = sent_at(b.ecm, rx.first_start_edge);
        std::vector<std::uint8_t> clean(20);
        vehicles::kA001.encode(b.ecm.engine().at(sent->sync_start), b.ecm.engine().codes(),
                               EcmMode::kAldl, clean.data());
        for (std::size_t i = 0; i < clean.size(); ++i)
            EXPECT_EQ(__builtin_popcount((*f)[i] ^ clean[i]), 1) << "byte " << i;
    }
    {  // glitches: spikes break bit cells, so some frames are lost or wrong
        Bench160 b;
        b.ecm.faults().glitches_per_second = 40;
        b.pc->out8(kData, 0x82);
        Receiver160 rx{*b.pc};
        int good = 0;
        for (int n = 0; n < 3; ++n) {
            const auto f = rx.frame();
            const auto* sent = sent_at(b.ecm, rx.first_start_edge);
            if (f && sent && *f == sent->bytes) ++good;
        }
        EXPECT_LT(good, 3);
    }
    {  // a vehicle that stops sending: the receiver times out on its edge wait
        Bench160 b;
        b.ecm.faults().stop_answering_at = b.pc->now_counts() + ms(100);
        b.pc->out8(kData, 0x82);
        Receiver160 rx{*b.pc};
        b.pc->advance(ms(1500));
        EXPECT_FALSE(rx.frame());
    }
}

}  // namespace
}  // namespace korvex::test
