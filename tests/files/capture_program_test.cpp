// A capture of the simulated A1 vehicle kept and brought back: Link with a
// ring of 8 that wraps, Space, Esc; Save the buffer; Retrieve it; step
// through its frames from the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "config/settings_bytes.h"
#include "files/data_file.h"
#include "link/link_fixture.h"

namespace korvex::test {
namespace {

TEST(CaptureProgram, LinkCaptureSaveRetrieveStep) {
    LinkBench b;
    REQUIRE_TOOLS(b);
    OptionValues options;
    options.prestore_length = 8;
    options.record_length = 40;
    const auto o = options_bytes(options);
    b.run.put_file("GM_TOOLS/GMOPTN.DAT", std::string(o.begin(), o.end()));

    // About 1.4 s a frame: 15 s wrap the ring, 10 s record some frames.
    const auto r = b.run.run(std::string(kToMainMenu) +
                             "key l\nwait 15\nkey Space\nwait 10\nkey Esc\n"
                             "key d\nkey s\nkey b\ntype CAP\nkey Enter\nkey e\n"
                             "key d\nkey r\ntype CAP\nkey Enter\nkey e\ndump\n"
                             "key Down\ndump\nkey Up\nkey Up\ndump\nkey e\nkey 3\n");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.dumps.size(), 4u);

    DataFile cap;
    const std::string text = b.run.read_file("CAP.GDF");
    ASSERT_TRUE(parse_data_file(std::vector<u8>(text.begin(), text.end()), cap).ok());
    EXPECT_EQ(cap.kind, kBufferFileKind);
    EXPECT_EQ(cap.system_id(), "GM6TBI1");
    EXPECT_EQ(cap.record_length, 40);
    EXPECT_EQ(cap.prestore_length, 8);
    auto received = [&](std::size_t i) {
        const auto f = cap.frame(i);
        return std::any_of(f.begin(), f.end(), [](u8 v) { return v != 0; });
    };
    // The wrapped ring holds 8 frames before the trigger; the record has a
    // few after it and empty slots up to its end.
    for (std::size_t i = 0; i <= 8; ++i) EXPECT_TRUE(received(i)) << "frame " << i;
    EXPECT_FALSE(received(39));

    // Retrieved: the trigger frame, then one older, then one newer than it.
    EXPECT_EQ(r.dumps[0][22].substr(1, 9), "Configure");
    EXPECT_EQ(r.dumps[1][23].substr(0, 49), "Diagnostic data trace:      Relative time frame =");
    EXPECT_EQ(r.dumps[1][23].substr(49, 2), "-1");
    EXPECT_EQ(r.dumps[2][23].substr(49, 2), "+1");
    const ProgramState& st = b.run.state();
    EXPECT_TRUE(std::equal(st.current_frame.begin(), st.current_frame.begin() + cap.frame_length,
                           cap.frame(9).begin()));
    EXPECT_EQ(st.vehicle_data_unsaved, 0);
}

}  // namespace
}  // namespace korvex::test
