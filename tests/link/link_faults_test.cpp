// The receivers against the vehicles' fault plans, through Link from the main
// menu: timing faults, a broken sync, bit errors and a vehicle that goes
// silent for a while.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "link_fixture.h"

namespace korvex::test {
namespace {

constexpr std::uint32_t kFivePercentCounts = 373;  // of a 7457-count bit cell

TEST(LinkFaults, FastTakesEveryFrameUnderTimingFaults) {
    struct Row {
        const char* what;
        vehicles::FaultPlan plan;
    } rows[] = {
        {"+-5% jitter on every edge",
         [] {
             vehicles::FaultPlan p;
             p.jitter_counts = kFivePercentCounts;
             return p;
         }()},
        {"bit clock 2% slow",
         [] {
             vehicles::FaultPlan p;
             p.drift_ppm = -20000;
             return p;
         }()},
        {"bit clock 2% fast",
         [] {
             vehicles::FaultPlan p;
             p.drift_ppm = 20000;
             return p;
         }()},
        // 20 us spikes, shorter than the time to the sample point.
        {"short glitches",
         [] {
             vehicles::FaultPlan p;
             p.glitches_per_second = 30;
             p.glitch_counts = 24;
             return p;
         }()},
    };
    for (const Row& row : rows) {
        LinkBench b(numbered_profile<20>());
        REQUIRE_TOOLS(b);
        b.ecm()->faults() = row.plan;
        b.link("key Space\nwait 20\nkey Esc\n", kFastRate);
        const auto rec = b.recorded();
        EXPECT_GE(rec.size(), 15u) << row.what;
        EXPECT_EQ(steps_of(rec), std::vector<int>(rec.size() - 1, 1))
            << row.what << ": " << ::testing::PrintToString(rec);
    }
}

// Bit errors in the data: frames are shown or skipped, nothing crashes and
// nothing is stored beyond the frame buffer; the link goes on to the end.
TEST(LinkFaults, BitErrorsNeverStorePastTheFrameBuffer) {
    for (const char* before : {"", kFastRate}) {
        LinkBench b(numbered_profile<179>());
        REQUIRE_TOOLS(b);
        b.ecm()->faults().bit_error_rate = 0.05;
        const auto r = b.link("wait 40\ndump\nkey Esc\n", before, "", kLeave);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(b.run.state().link_active, 0);
        EXPECT_LE(b.run.state().rx_byte_count, kFrameBufferSize);
    }
}

// A vehicle silent from 5 s to 12 s: the link waits ("Linked to vehicle"
// stays, nothing is shown meanwhile) and takes the frames again afterwards.
TEST(LinkFaults, SilentMidLinkAndBackIsPickedUpAgain) {
    for (const char* before : {"", kFastRate}) {
        LinkBench b(numbered_profile<20>());
        REQUIRE_TOOLS(b);
        auto* ecm = b.ecm();
        b.pc->schedule_action(5 * platform::kTimerHz,
                              [ecm] { ecm->faults().stop_answering_at = 0; });
        b.pc->schedule_action(12 * platform::kTimerHz, [ecm] {
            ecm->faults().stop_answering_at = std::numeric_limits<std::uint64_t>::max();
        });
        b.link("key Space\nwait 22\nkey Esc\n", before);
        const auto rec = b.recorded();
        ASSERT_GE(rec.size(), 4u);
        int before_gap = 0, after_gap = 0;
        for (std::size_t i = 0; i < rec.size(); ++i) {
            // Frames are numbered as built: the silence builds none.
            (rec[i] <= 5 ? before_gap : after_gap) += 1;
        }
        EXPECT_GE(before_gap, 1) << before;
        EXPECT_GE(after_gap, 3) << before;
    }
}

// The numbered A1 ECM with the fifth 1 bit of one frame's sync held low.
class SyncBreaker : public vehicles::Vehicle {
  public:
    explicit SyncBreaker(int broken)
        : Vehicle("sync breaker"), inner_(numbered_profile<20>()), broken_(broken) {}
    void tester_output(std::uint64_t t, bool low, std::uint8_t lines) override {
        inner_.tester_output(t, low, lines);
    }
    bool vehicle_pulls_low(std::uint64_t t, std::uint64_t& stable_until) override {
        bool low = inner_.vehicle_pulls_low(t, stable_until);
        for (const auto& f : inner_.sent()) {
            if (frame_number(f.bytes.data()) != broken_) continue;
            const auto cell = static_cast<std::uint64_t>(vehicles::Stream160Ecm::kCellCounts);
            const std::uint64_t from = f.sync_start + 4 * cell + 1000, to = from + 4000;
            if (t >= from && t < to) {
                low = true;
                stable_until = std::min(stable_until, to);
            } else if (t < from) {
                stable_until = std::min(stable_until, from);
            }
        }
        return low;
    }

  private:
    vehicles::Stream160Ecm inner_;
    int broken_;
};

TEST(LinkFaults, ABrokenSyncIsSkippedAndTheNextFrameTaken) {
    struct Row {
        const char* rate;
        const char* before;
        int broken;
    } rows[] = {{"Normal", "", 5}, {"Normal", "", 6}, {"Fast", kFastRate, 6}};
    for (const Row& row : rows) {
        g_frames_built = 0;
        LinkBench b(std::make_unique<SyncBreaker>(row.broken));
        REQUIRE_TOOLS(b);
        b.link("key Space\nwait 20\nkey Esc\n", row.before);
        const auto rec = b.recorded();
        ASSERT_GE(rec.size(), 6u) << row.rate;
        // Only whole frames reach the record: one frame is lost around the broken sync.
        const auto d = steps_of(rec);
        const int step = row.before[0] ? 1 : 2;
        EXPECT_EQ(std::count(d.begin(), d.end(), step), static_cast<long>(d.size()) - 1)
            << row.rate << " " << row.broken << ": " << ::testing::PrintToString(rec);
        EXPECT_EQ(std::count(d.begin(), d.end(), step + 1), 1)
            << row.rate << " " << row.broken << ": " << ::testing::PrintToString(rec);
    }
}

}  // namespace
}  // namespace korvex::test
