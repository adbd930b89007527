// The program's 160-baud receivers against recorded lines that the simulated
// ECM did not make (tests/fixtures/lines/, from an independent generator with
// its own bit timing: drift, jitter, other high times, pauses, a start in
// mid-frame): Normal rate takes every second frame, Fast rate every frame,
// with either driver set and on either status input.
#include <gtest/gtest.h>

#include "link/line_drivers.h"
#include "platform/pc_bits.h"
#include "platform/sim/virtual_pc.h"
#include "support/line_fixtures.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

namespace lpt_data = platform::lpt_data;

struct ReplayBench {
    platform::TextVideo video;
    test::QueueKeyboard keys;
    sim::VirtualPc pc;
    test::NoDos dos;
    platform::Platform pf{video, keys, pc, dos};
    ProgramState st;
    Context cx{st, pf};
};

TEST(LineReplayReceivers, RecordedFramesArriveAtEachRate) {
    struct Row {
        u8 update_rate;  // 0 Fast, 1 Normal
        u8 switch_f;     // 0 latched set, 1 direct set
        u8 link_type;    // 1 SELECT, 2 BUSY (inverted by the port)
        const char* what;
    };
    const Row rows[] = {
        {1, 0, 1, "Normal, latched set, SELECT"},
        {1, 1, 2, "Normal, direct set, BUSY"},
        {0, 0, 2, "Fast, latched set, BUSY"},
        {0, 1, 1, "Fast, direct set, SELECT"},
    };
    for (const std::string& name : test::line_fixture_names()) {
        const auto sent = test::load_expected_frames(name);
        for (const Row& r : rows) {
            ReplayBench b;
            sim::LineReplay line(test::load_line_fixture(name));
            b.pc.attach_cable(platform::port::kLpt2, &line);
            b.st.vehicle_port = 1;
            b.st.link_type = r.link_type;
            b.st.mode_variant = 0;
            b.st.update_rate = r.update_rate;
            b.st.switch_f = r.switch_f;
            b.st.frame_length = static_cast<u16>(sent.front().size());
            bind_line_drivers(b.cx);
            b.pc.out8(b.st.data_port,
                      r.link_type == 1 ? lpt_data::kReceiveSelect : lpt_data::kReceiveBusy);
            std::vector<std::vector<u8>> got;
            while (b.pc.now_counts() < line.end_counts()) {
                if (b.st.frame_receiver(b.cx) != 0) continue;
                got.emplace_back(b.st.current_frame.begin(),
                                 b.st.current_frame.begin() + b.st.frame_length);
                b.st.units_drawn = 1;  // as the link loop leaves it once a frame is shown
            }
            std::vector<std::vector<u8>> want;
            const std::size_t step = r.update_rate == 0 ? 1 : 2;
            for (std::size_t i = 0; i < sent.size(); i += step) want.push_back(sent[i]);
            EXPECT_EQ(got, want) << name << ": " << r.what;
        }
    }
}

}  // namespace
}  // namespace korvex
