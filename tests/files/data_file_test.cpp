// The data file's bytes: frame and buffer files built and read back, the
// refusals, the time order of the pre-store ring, the file list's key order.
#include "files/data_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/file_list.h"

namespace korvex {
namespace {

// Both shapes the tests need come from here: a frame file holds one frame, a buffer file five, two
// of them before the trigger. header_of() repeats the three offsets as literals, so a change to
// one needs the other.
DataFile sample(u8 kind, u16 length, bool derm) {
    DataFile f;
    f.kind = kind;
    std::memcpy(f.definition_name.data(), "GM6TBI1.DDF", 11);
    f.year_offset = 25;
    f.make_offset = 11;
    f.displacement_offset = 56;
    std::memcpy(f.vin.data(), "1G2NE27R1GC100001", 17);
    f.frame_length = length;
    if (derm) {
        f.derm_data = true;
        f.derm_code_bytes = {0x81, 0x00, 0x42};
    }
    if (kind == kFrameFileKind) {
        for (u16 i = 0; i < length; ++i) f.frames.push_back(static_cast<u8>(0x10 + i));
    } else {
        f.record_length = 5;
        f.prestore_length = 2;
        // Bytes count up through all the frames, so a misplaced one shows. At length 3 the frames
        // are 0 1 2, then 3 4 5, up to 12 13 14.
        for (int i = 0; i < 5 * length; ++i) f.frames.push_back(static_cast<u8>(i));
    }
    return f;
}

std::vector<u8> hex(std::initializer_list<int> bytes) {
    return {bytes.begin(), bytes.end()};
}

// Lays the header out by hand, without data_file_bytes(), so that the two can be compared: kind at
// 0, name at 1 to 11, three words at 12 to 17, VIN at 18 to 34, frame length at 35 and 36. Words
// go low byte first, and the high byte of the length is fixed at zero, so it must stay under 256.
std::vector<u8> header_of(const DataFile& f) {
    // Room first: g++ 12 at -O3 takes an insert behind a one-byte vector for
    // a write past its end.
    std::vector<u8> h;
    h.reserve(kDataHeaderLength);
    h.push_back(f.kind);
    h.insert(h.end(), f.definition_name.begin(), f.definition_name.end());
    const auto words = hex({25, 0, 11, 0, 56, 0});
    h.insert(h.end(), words.begin(), words.end());
    h.insert(h.end(), f.vin.begin(), f.vin.end());
    h.push_back(static_cast<u8>(f.frame_length));
    h.push_back(0);
    return h;
}

TEST(DataFileBytes, FrameFileWithoutDermIs37PlusLPlus2Bytes) {
    const DataFile f = sample(kFrameFileKind, 8, false);
    std::vector<u8> expected = header_of(f);
    ASSERT_EQ(expected.size(), kDataHeaderLength);
    const auto tail = hex({0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,  // the frame
                           0x00, 0x00});                                    // no DERM data
    expected.insert(expected.end(), tail.begin(), tail.end());
    const auto bytes = data_file_bytes(f);
    EXPECT_EQ(bytes.size(), 37u + 8u + 2u);
    EXPECT_EQ(bytes, expected);
}

TEST(DataFileBytes, BufferFileWithDermLaidDownInOrder) {
    const DataFile f = sample(kBufferFileKind, 3, true);
    std::vector<u8> expected = header_of(f);
    const auto tail = hex({0xED, 0xED, 0x03, 0x00, 0x81, 0x00, 0x42,  // DERM marker, N, bytes
                           0xEC, 0xEC, 0x05, 0x00, 0x02, 0x00,        // buffer marker, R, P
                           0,    1,    2,    3,    4,    5,    6,    7, 8, 9, 10, 11, 12, 13, 14});
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(data_file_bytes(f), expected);
    // The head is what stands before the frames: 65 bytes less 5 frames of 3 leave 50.
    EXPECT_EQ(data_file_head(f).size(), expected.size() - 15);
}

// The parsed file is built again and compared as bytes, so a written field that parsing loses
// shows up. Lengths 1 and 100 are the ends of the accepted range; RefusalsSayWhy has 0 and 101
// refused.
TEST(DataFileBytes, EveryKindReadsBackToTheSameFile) {
    const DataFile rows[] = {sample(kFrameFileKind, 8, false), sample(kFrameFileKind, 100, true),
                             sample(kBufferFileKind, 1, false), sample(kBufferFileKind, 25, true)};
    for (const DataFile& f : rows) {
        const auto bytes = data_file_bytes(f);
        DataFile back;
        const ParseOutcome outcome = parse_data_file(bytes, back);
        ASSERT_TRUE(outcome.ok()) << outcome.reason;
        EXPECT_EQ(data_file_bytes(back), bytes);
        EXPECT_EQ(back.system_id(), "GM6TBI1");
        EXPECT_EQ(back.system_code(), "TBI1");
        EXPECT_EQ(back.frame_count(), f.is_buffer() ? 5u : 1u);
        EXPECT_EQ(back.trigger_index(), f.is_buffer() ? 2u : 0u);
        // A frame file's single frame fills slot 0, which puts the write position at 1; a buffer
        // file's frames are already in time order, so it starts at 0.
        EXPECT_EQ(back.write_pos(), f.is_buffer() ? 0 : 1);
    }
}

// kNeedMore goes with input that ends too early, kInvalid with bytes that are wrong whatever
// follows. Error 21 covers a bad kind and lengths or counts out of range, 19 the other cases.
TEST(DataFileBytes, RefusalsSayWhy) {
    struct Case {
        const char* what;
        DataFile file;
        int keep;  // bytes kept of the built file; -1 = all
        int patch_at = -1;
        u8 patch = 0;
        u8 error;
        ParseVerdict verdict;
    };
    auto with = [](DataFile f, auto change) {
        change(f);
        return f;
    };
    const DataFile frame = sample(kFrameFileKind, 8, false);
    const DataFile buffer = sample(kBufferFileKind, 3, true);
    const auto I = ParseVerdict::kInvalid;
    const auto M = ParseVerdict::kNeedMore;
    // Offsets follow from the layout. The frame file is 37 + 8 + 2 = 47 bytes, so keeping 45 drops
    // just the DERM marker. The buffer file has its DERM marker at 37, the count at 39, the codes
    // at 41 to 43 and the buffer marker at 44; keeping 42 cuts the codes, and 60 cuts the frames,
    // which run from 50 to 64.
    const Case cases[] = {
        {"kind byte neither EAh nor EFh", frame, -1, 0, 0xEB, 21, I},
        {"frame length 0", frame, -1, 35, 0, 21, I},
        {"frame length 101", with(frame, [](DataFile& f) { f.frame_length = 101; }), -1, -1, 0, 21,
         I},
        {"31 DERM bytes", with(buffer, [](DataFile& f) { f.derm_code_bytes.assign(31, 1); }), -1,
         -1, 0, 21, I},
        {"empty", frame, 0, -1, 0, 19, M},
        {"header cut", frame, 36, -1, 0, 19, M},
        {"frame cut", frame, 40, -1, 0, 19, M},
        {"no DERM marker", frame, 45, -1, 0, 19, M},
        {"DERM bytes cut", buffer, 42, -1, 0, 19, M},
        {"frames cut", buffer, 60, -1, 0, 19, M},
        {"no buffer marker", buffer, -1, 44, 0xEE, 19, I},
        {"pre-store not below the record", with(buffer, [](DataFile& f) { f.prestore_length = 5; }),
         -1, -1, 0, 19, I},
    };
    for (const Case& c : cases) {
        std::vector<u8> bytes = data_file_bytes(c.file);
        if (c.keep >= 0) bytes.resize(static_cast<std::size_t>(c.keep));
        if (c.patch_at >= 0) bytes[static_cast<std::size_t>(c.patch_at)] = c.patch;
        DataFile out;
        out.frame_length = 77;  // untouched by a refusal
        const ParseOutcome outcome = parse_data_file(bytes, out);
        EXPECT_EQ(outcome.error, c.error) << c.what;
        EXPECT_EQ(outcome.verdict, c.verdict) << c.what;
        EXPECT_EQ(out.frame_length, 77) << c.what;
    }
    std::vector<u8> longer = data_file_bytes(frame);
    longer.push_back(0);
    DataFile out;
    EXPECT_EQ(parse_data_file(longer, out).error, 19) << "bytes after the last field";
}

TEST(DataFileBytes, OtherDermMarkersMeanNoDermData) {
    std::vector<u8> bytes = data_file_bytes(sample(kFrameFileKind, 8, false));
    bytes[45] = 0x12;
    bytes[46] = 0x34;
    DataFile back;
    ASSERT_TRUE(parse_data_file(bytes, back).ok());
    EXPECT_FALSE(back.derm_data);
}

// Time order of R = 8 slots with a ring of P = 4.
TEST(TimeOrderSlot, RingFilledStartedOrWrappedToTheMiddle) {
    struct Case {
        u16 write_pos;
        std::vector<u32> slots;
    } cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}},  // the ring never wrapped
        {4, {0, 1, 2, 3, 4, 5, 6, 7}},  // the ring just filled to its end
        {1, {1, 2, 3, 0, 4, 5, 6, 7}},  // a frame file retrieved: slot 0 is the newest
        {3, {3, 0, 1, 2, 4, 5, 6, 7}},  // w..P-1, 0..w-1, P..R-1
    };
    // Within the ring the expected slot is (i + w) mod 4, which gives w = 0 and w = 4 the same
    // order; from i = 4 on, the slot is i itself. With w = 3, i = 1 gives slot 0.
    for (const auto& c : cases) {
        std::vector<u32> got;
        for (u32 i = 0; i < 8; ++i) got.push_back(time_order_slot(i, c.write_pos, 4));
        EXPECT_EQ(got, c.slots) << "write position " << c.write_pos;
    }
}

TEST(DataFileFromState, BufferTakesTheFramesInTimeOrder) {
    auto st = std::make_unique<ProgramState>();
    st->frame_length = 2;
    st->record_length = 6;
    st->prestore_length = 3;
    st->capture_write_pos = 2;
    st->capture_memory.assign(64, 0);
    // Each slot's first byte is its own number, at two bytes a slot, so the order can be read back
    // from the frames. The ring is slots 0 to 2 and the write position 2, so slot 2 is the oldest;
    // slots 3 to 5 stay where they are.
    for (u8 slot = 0; slot < 6; ++slot) st->capture_memory[slot * 2u] = slot;
    std::memcpy(st->definition_name.data(), "GM6TBI1.DDF", 11);
    const DataFile f = data_file_from_state(*st, kBufferFileKind);
    std::vector<u8> firsts;
    for (std::size_t i = 0; i < f.frame_count(); ++i) firsts.push_back(f.frame(i)[0]);
    EXPECT_EQ(firsts, (std::vector<u8>{2, 0, 1, 3, 4, 5}));
    EXPECT_FALSE(f.derm_data);
    // derm_frame_length sets how many code bytes are taken: two here, the second being the zero
    // the state starts with.
    st->has_derm = 1;
    st->derm_frame_length = 2;
    st->derm_code_bytes[0] = 0x55;
    EXPECT_EQ(data_file_from_state(*st, kFrameFileKind).derm_code_bytes,
              (std::vector<u8>{0x55, 0x00}));
}

// Names are compared character by character, not as numbers: RUN10 comes before RUN2 because 1
// sorts before 2, and A9 before A0 because 0 is the last digit. Case does not count in comparing,
// yet the names come back as they were given.
TEST(FileListOrder, EndOfNameThenDigitsOneToZeroThenLetters) {
    struct Case {
        std::vector<std::string> names, sorted;
    } cases[] = {
        {{"RUN9", "RUN10", "RUN2"}, {"RUN10", "RUN2", "RUN9"}},
        {{"A0", "A9"}, {"A9", "A0"}},
        {{"B", "A", "AB", "A1"}, {"A", "A1", "AB", "B"}},
        {{"_X", "-X", "&X", "ZX", "/X", "@X", "#X"}, {"ZX", "&X", "#X", "@X", "-X", "_X", "/X"}},
        {{"run2", "RUN1"}, {"RUN1", "run2"}},    // lower case counts as upper case
        {{"A$", "A/", "A"}, {"A", "A/", "A$"}},  // outside the key order: after it
    };
    for (const auto& c : cases) EXPECT_EQ(sort_file_names(c.names), c.sorted) << c.sorted[0];
}

}  // namespace
}  // namespace korvex
