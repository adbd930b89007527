// The share of the frames a 160-baud vehicle sends that the link loop puts on
// the screen, at the Normal and the Fast rate: 60 s of vehicle time (or the
// seconds given) with +-5% jitter on every bit edge. Goals: 0.5 and 1.0.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "link/link_loop.h"
#include "platform/pc_keys.h"
#include "tests/support/test_machine.h"
#include "vehicles/profiles.h"
#include "vehicles/simulated_pc.h"

namespace {

using namespace korvex;

// When each frame the ECM built began (its first sync edge), in seconds.
std::vector<double> g_frame_starts;

void encode_counted(const vehicles::EngineSnapshot& e, const vehicles::TroubleCodes& codes,
                    vehicles::EcmMode mode, std::uint8_t* f) {
    vehicles::kA001.encode(e, codes, mode, f);
    g_frame_starts.push_back(e.seconds);
}

// A 20-byte frame with its sync: 189 bit cells.
constexpr double kFrameSeconds = 189 / 160.0;

const vehicles::Stream160Profile kCounted{
    "a001",
    20,
    {vehicles::EcmMode::kAldl, vehicles::EcmMode::kBackup, vehicles::EcmMode::kNormal,
     vehicles::EcmMode::kDiagnostic},
    encode_counted};

// Space at once (every shown frame goes into the record), Esc after the span.
class SpanKeys : public platform::Keyboard {
  public:
    SpanKeys(platform::Machine& m, std::uint64_t end) : m_(m), end_(end) {}
    platform::Key read_key() override {
        if (!space_read_) {
            space_read_ = true;
            return {platform::scan::kSpace, ' '};
        }
        return {platform::scan::kEsc, 0x1B};
    }
    bool key_available() override { return !space_read_ || m_.now_counts() >= end_; }

  private:
    platform::Machine& m_;
    std::uint64_t end_;
    bool space_read_ = false;
};

double share(u8 update_rate, double seconds) {
    g_frame_starts.clear();
    auto pc = vehicles::make_simulated_pc(std::make_unique<vehicles::Stream160Ecm>(kCounted));
    pc->vehicle()->faults().jitter_counts = 373;  // 5% of a 7457-count bit cell
    // The link starts in the middle of a frame, as it would on a running car.
    pc->advance(platform::kTimerHz / 2);
    const double start = static_cast<double>(pc->now_counts()) / platform::kTimerHz;
    const std::uint64_t end =
        pc->now_counts() + static_cast<std::uint64_t>(seconds * platform::kTimerHz);
    platform::TextVideo video;
    SpanKeys keys(*pc, end);
    test::NoDos dos;
    platform::Platform pf{video, keys, *pc, dos};
    auto st = std::make_unique<ProgramState>();
    Context cx{*st, pf};
    st->link_type = 1;
    st->mode_variant = 2;
    st->frame_length = 20;
    st->update_rate = update_rate;
    st->prestore_length = 1;
    st->record_length = 4000;
    st->capture_memory.assign(std::size_t{4000} * 20, 0);
    run_link(cx);
    const double stop = static_cast<double>(pc->now_counts()) / platform::kTimerHz;
    // The frames sent whole while the link listened.
    int sent = 0;
    for (double t : g_frame_starts) sent += t >= start && t + kFrameSeconds <= stop;
    const int shown = st->capture_write_pos + (st->browse_pos - st->prestore_length);
    std::printf("%s rate: %d frames sent, %d shown in %.1f s of vehicle time\n",
                update_rate ? "Normal" : "Fast", sent, shown, seconds);
    return sent > 0 ? static_cast<double>(shown) / sent : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const double normal = share(1, seconds);
    const double fast = share(0, seconds);
    std::printf("frames_normal %.2f\n", normal);
    std::printf("frames_fast %.2f\n", fast);
    return normal > 0 && fast > 0 ? 0 : 1;
}
