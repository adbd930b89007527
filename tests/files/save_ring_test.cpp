// Save of a capture store as the link loop leaves it: the ring just filled to
// its end, and wrapped with its write position in the middle. Frames of 100
// bytes go 51 to a filling of io_block, so R = 120 takes three fillings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/save_retrieve.h"
#include "support/program_harness.h"

namespace korvex {
namespace {

constexpr u16 kLength = 100, kRecord = 120, kRing = 16;

void fill_store(Context& cx, u16 write_pos) {
    auto& st = cx.st;
    std::string dir;
    cx.pf.dos.current_directory(cx.pf.dos.current_drive(), dir);
    st.start_dir = {'\\'};
    std::copy(dir.begin(), dir.end(), st.start_dir.begin() + 1);
    st.data_dir = st.start_dir;
    st.data_drive = static_cast<char>('A' + cx.pf.dos.current_drive());
    std::memcpy(st.definition_name.data(), "GM6TBI1.DDF", 11);
    std::memcpy(st.vin.data(), "1G2NE27R1GC100001", 17);
    st.frame_length = kLength;
    st.record_length = kRecord;
    st.prestore_length = kRing;
    st.capture_write_pos = write_pos;
    st.vehicle_data_unsaved = 1;
    st.capture_memory.assign(64 * 1024, 0);
    // Every byte of slot s holds s.
    for (u16 s = 0; s < kRecord; ++s)
        std::memset(st.capture_memory.data() + s * kLength, s, kLength);
}

TEST(SaveRing, FramesInTimeOrderAcrossFillings) {
    struct Case {
        const char* what;
        u16 write_pos;
        std::vector<u8> first_slots;  // the slots of the file's first 18 frames
    } cases[] = {
        {"ring just filled", kRing, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"write position 5", 5, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 16, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ProgramRun run;
        u16 browse_after = 0;
        u8 unsaved_after = 1;
        run.run_entry(
            [&](Context& cx, const std::string&) {
                fill_store(cx, c.write_pos);
                cx.st.browse_pos = 20;
                save_data_file(cx);
                browse_after = cx.st.browse_pos;
                unsaved_after = cx.st.vehicle_data_unsaved;
            },
            "key b\ntype RING\nkey Enter\n");
        const std::string text = run.read_file("RING.GDF");
        ASSERT_EQ(text.size(), 45u + kRecord * kLength);
        DataFile f;
        ASSERT_TRUE(parse_data_file(std::vector<u8>(text.begin(), text.end()), f).ok());
        EXPECT_EQ(f.record_length, kRecord);
        EXPECT_EQ(f.prestore_length, kRing);
        std::vector<u8> slots;
        for (std::size_t i = 0; i < f.frame_count(); ++i) {
            const auto frame = f.frame(i);
            ASSERT_TRUE(
                std::all_of(frame.begin(), frame.end(), [&](u8 b) { return b == frame[0]; }))
                << "frame " << i << " is not one slot";
            slots.push_back(frame[0]);
        }
        EXPECT_EQ(std::vector<u8>(slots.begin(), slots.begin() + 18), c.first_slots);
        for (std::size_t i = kRing; i < kRecord; ++i) EXPECT_EQ(slots[i], i) << "frame " << i;
        EXPECT_EQ(browse_after, 20);  // the browse position is left as it was
        EXPECT_EQ(unsaved_after, 0);
    }
}

}  // namespace
}  // namespace korvex
