// The range search against the field's routines run frame by frame through
// field_value: the same maximum, minimum, frames and scale, and the same
// current_frame, last_value and value_text left behind.
#include <gtest/gtest.h>

#include "decode/frame_layout.h"
#include "decode/text_output.h"
#include "graph/graph_values.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

// The field sits at byte 3, so a range bit 53 bytes on is at byte 56, still inside a 60-byte
// frame.
constexpr u16 kLength = 60;  // room for range bits 53 bytes after the field
constexpr u8 kByte = 3;
constexpr u16 kRecord = 300;
// Non-zero, so that a routine which leaves last_value alone can be told from one that stores 0.
constexpr u16 kStaleLastValue = 777;
constexpr int kPanelHeight = 237;

struct SearchCase {
    const char* what;
    u8 kind;
    u8 code;  // for a bit byte: the code of bits 2 and 5, which share the slot
};

const SearchCase kCases[] = {
    {"scaled byte", kKindValueByte, 1},
    {"signed special", kKindValueByte, 22},
    {"special reading its neighbours", kKindValueByte, 134},
    {"period of a pair", kKindValueByte, 80},
    {"low byte of a pair", kKindValueByte, 48},
    {"temperature with a range bit", kKindValueByte, 38},
    {"signed temperature", kKindValueByte, 10},
    {"mode text", kKindValueByte, 21},
    {"hex", kKindValueByte, 100},
    {"nothing", kKindValueByte, 93},
    {"two-state bits", kKindBitFlags, 1},
    {"bits that keep a value", kKindBitFlags, 6},
};

// Replaces the whole state, because the test calls it once before each of its two passes and both
// must start from identical data.
void set_up(ProgramState& st, const SearchCase& c, u8 metric) {
    st = ProgramState{};
    st.frame_length = kLength;
    st.prestore_length = 16;
    st.capture_write_pos = 5;
    st.record_length = kRecord;
    st.metric_units = metric;
    st.quiet = kQuietDiscard;
    st.last_value = kStaleLastValue;
    // The last frames of the record lie beyond the capture memory.
    st.capture_memory.resize(static_cast<std::size_t>(kRecord - 3) * kLength);
    // The i / 13 term keeps the bytes from simply repeating every 256: byte 13 is 91 + 1 = 92.
    for (std::size_t i = 0; i < st.capture_memory.size(); ++i)
        st.capture_memory[i] = static_cast<u8>(i * 7 + i / 13);
    st.current_frame.fill(0x5A);
    st.frame_layout[kByte] = {c.kind, 0};
    if (c.kind == kKindValueByte) {
        st.field_count = 1;
        st.fields[0] = {lookup_formatter(FormatterTable::kValue, c.code), 35, 1, c.code};
        return;
    }
    st.field_count = 8;
    // Only bits 2 and 5 get slot 1, the slot the test looks up; the other six stay in slot 0 with
    // the formatter of code 0.
    for (int bit = 0; bit < 8; ++bit) {
        const bool graphed = bit == 2 || bit == 5;
        st.fields[bit] = {lookup_formatter(FormatterTable::kBit, graphed ? c.code : 0), 35,
                          static_cast<u8>(graphed ? 1 : 0), 0};
    }
}

// The first pass builds the reference by calling field_value on each of the 300 frames; the second
// runs search_range once from the same start and must match it, side effects included.
TEST(GraphSearch, FindsWhatTheRoutinesFindFrameByFrame) {
    for (const SearchCase& c : kCases) {
        for (u8 metric : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (metric ? " metric" : " english"));
            test::Bench b;
            auto& st = b.st;

            set_up(st, c, metric);
            GraphPanel expected{};
            ASSERT_TRUE(find_panel_field(st, 1, expected));
            st.value_only = 1;
            for (u16 n = 0; n < kRecord; ++n) {
                const i32 v = field_value(b.cx, expected, n, nullptr);
                // Ties are settled differently: the maximum keeps its first frame, the minimum
                // moves to its last. Values 5, 9, 9, 5 give max_frame 1 and min_frame 3, and a
                // constant field gives 0 and 299.
                if (n == 0 || v > expected.max_value)
                    expected.max_value = v, expected.max_frame = n;
                if (n == 0 || v <= expected.min_value)
                    expected.min_value = v, expected.min_frame = n;
            }
            // Copied now, since the next set_up wipes the state.
            const auto frame_after = st.current_frame;
            const auto text_after = st.value_text;
            const u16 last_after = st.last_value;

            set_up(st, c, metric);
            GraphPanel panel{};
            ASSERT_TRUE(find_panel_field(st, 1, panel));
            search_range(b.cx, panel, kPanelHeight);
            EXPECT_EQ(panel.max_value, expected.max_value);
            EXPECT_EQ(panel.max_frame, expected.max_frame);
            EXPECT_EQ(panel.min_value, expected.min_value);
            EXPECT_EQ(panel.min_frame, expected.min_frame);
            // Widened before subtracting, as a range above 214748 times 10000 no longer fits 32
            // bits. The division truncates: a range of 4975 gives 49750000 / 237 = 209915.
            const std::int64_t range =
                static_cast<std::int64_t>(expected.max_value) - expected.min_value;
            EXPECT_EQ(panel.scale, static_cast<i32>(range * 10000 / kPanelHeight));
            EXPECT_EQ(st.current_frame, frame_after);
            EXPECT_EQ(st.value_text, text_after);
            EXPECT_EQ(st.last_value, last_after);
            EXPECT_EQ(st.value_only, 0);
        }
    }
}

}  // namespace
}  // namespace korvex
