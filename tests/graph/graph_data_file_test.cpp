// Graphs of retrieved data files: a buffer file's record in time order and a
// frame file's one frame, which stands in the ring before the trigger. The
// files are written here byte by byte from the data file's layout.
#include <gtest/gtest.h>

#include "files/data_file.h"
#include "graph_fixture.h"

namespace korvex {
namespace {

using test::kGraphTwoFields;
using test::kLeaveProgram;
using test::kToMainMenu;
using test::picture_text;
using test::picture_text_down;

using Bytes = std::vector<u8>;

void word(Bytes& b, u16 v) {
    b.push_back(static_cast<u8>(v & 0xFF));
    b.push_back(static_cast<u8>(v >> 8));
}

// Kind, "GM6TBI1.DDF", the year, make and displacement offsets, the VIN and L = 8.
Bytes head(u8 kind) {
    Bytes b{kind};
    for (char c : std::string("GM6TBI1.DDF")) b.push_back(static_cast<u8>(c));
    word(b, 0);  // year offset
    word(b, 0);  // make offset
    word(b, 0);  // displacement offset
    for (char c : std::string("1G2NE27R1GC100001")) b.push_back(static_cast<u8>(c));
    word(b, 8);  // frame length
    return b;
}

test::ProgramResult graph_of_file(test::ProgramRun& run, const Bytes& bytes) {
    test::put_vin_tools(run);
    test::on_graph(run, [bytes](Context& cx) {
        DataFile file;
        ASSERT_EQ(parse_data_file(bytes, file).verdict, ParseVerdict::kValid);
        ASSERT_TRUE(restore_data_file(cx, file));
    });
    return run.run(kToMainMenu + kGraphTwoFields + "dump\nkey Esc\n" + kLeaveProgram);
}

TEST(GraphDataFile, BufferFileInTimeOrder) {
    Bytes b = head(kBufferFileKind);
    word(b, 0x0000);  // no DERM data
    word(b, 0xECEC);  // buffer marker
    word(b, 40);      // R
    word(b, 16);      // P: frame 16 is the trigger frame
    for (int n = 0; n < 40; ++n) {
        const u8 frame[8] = {static_cast<u8>(n + 1), 0, 0, static_cast<u8>(n >= 16), 0, 0, 0, 0};
        b.insert(b.end(), frame, frame + 8);
    }
    test::ProgramRun run;
    const auto r = graph_of_file(run, b);
    ASSERT_EQ(r.pictures.size(), 1u);
    const auto& p = r.pictures[0];
    EXPECT_EQ(picture_text(p, 24, 36, 15), "Record Len: 40 ");
    EXPECT_EQ(picture_text_down(p, 19, 13, 3), "16 ");     // frame 0 is 16 before the trigger
    EXPECT_EQ(picture_text(p, 1, 0, 12), "        1000");  // frame 39: 40 x 25 RPM
    EXPECT_EQ(picture_text(p, 9, 0, 12), "          25");
    // The cursor on the last frame, 39, at x = 146.
    EXPECT_EQ(test::px(p, 146, 200), 6);
    EXPECT_EQ(picture_text(p, 6, 0, 5), "1000 ");
    EXPECT_EQ(picture_text(p, 15, 0, 5), "On   ");
    EXPECT_EQ(run.state().graph_panels[1].min_frame, 15);  // the last frame before the trigger
}

TEST(GraphDataFile, FrameFileStandsBeforeTheTrigger) {
    Bytes b = head(kFrameFileKind);
    const u8 frame[8] = {40, 0, 0, 1, 0, 0, 0, 0};  // 1000 RPM, closed loop
    b.insert(b.end(), frame, frame + 8);
    word(b, 0x0000);  // no DERM data
    test::ProgramRun run;
    const auto r = graph_of_file(run, b);
    ASSERT_EQ(r.pictures.size(), 1u);
    // Ring position 1: graph frame 0 is slot 1, so the file's frame (slot 0)
    // is frame 15, the one just before the trigger.
    const auto& st = run.state();
    EXPECT_EQ(st.capture_write_pos, 1);
    EXPECT_EQ(st.graph_panels[0].max_frame, 15);
    EXPECT_EQ(st.graph_panels[1].max_frame, 15);
    EXPECT_EQ(picture_text(r.pictures[0], 1, 0, 12), "        1000");
}

}  // namespace
}  // namespace korvex
