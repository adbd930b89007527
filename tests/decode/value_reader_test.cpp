// The value reader against the routines it stands in for: for every value
// code, both units and every byte value, the value it reads equals last_value
// (negated after a '-') as the routine leaves it with value_only and quiet 3.
#include <gtest/gtest.h>

#include "decode/conversions.h"
#include "decode/frame_layout.h"
#include "decode/text_output.h"
#include "support/test_machine.h"

namespace korvex::test {
namespace {

constexpr u16 kPos = 10;                 // the field's byte
constexpr u16 kStaleLastValue = 4321;    // what a code without a number leaves
constexpr std::size_t kShortFrame = 11;  // ends with the field's byte

// Frame bytes around the field that differ with the seed, so that pairs,
// range bits (up to 53 bytes on) and neighbours take both states.
u8 around(std::size_t i, int x, int seed) {
    return static_cast<u8>(x * 31 + static_cast<int>(i) * 17 + seed * 101);
}

// The routine's value on the frame as it lies in current_frame.
i32 routine_value(Bench& b, u8 code) {
    auto& st = b.st;
    st.last_value = kStaleLastValue;
    st.value_text[0] = ' ';
    kValueFormatters[code](b.cx, st.current_frame[kPos], 0, kPos);
    return st.value_text[0] == '-' ? -static_cast<i32>(st.last_value)
                                   : static_cast<i32>(st.last_value);
}

TEST(ValueReader, ReadsWhatTheRoutineLeavesForEveryCodeAndByte) {
    Bench b;
    auto& st = b.st;
    st.value_only = 1;
    st.quiet = kQuietDiscard;
    for (int code = 0; code < kValueCodeCount; ++code) {
        for (u8 metric : {0, 1}) {
            st.metric_units = metric;
            st.last_value = kStaleLastValue;
            const ValueReader reader(st, static_cast<u8>(code));
            for (int seed = 0; seed < 2; ++seed) {
                for (std::size_t length : {kFrameBufferSize, kShortFrame}) {
                    for (int x = 0; x < 256; ++x) {
                        std::array<u8, kFrameBufferSize> frame{};
                        for (std::size_t i = 0; i < frame.size(); ++i) {
                            frame[i] = around(i, x, seed);
                            // Beyond a short frame the routine reads what current_frame held.
                            st.current_frame[i] = i < length ? frame[i] : around(i, x, seed + 1);
                        }
                        frame[kPos] = static_cast<u8>(x);
                        st.current_frame[kPos] = static_cast<u8>(x);
                        const i32 expected = routine_value(b, static_cast<u8>(code));
                        ASSERT_EQ(reader.value(frame.data(), length, kPos), expected)
                            << "code " << code << (metric ? " metric" : " english") << " x " << x
                            << " seed " << seed << " length " << length;
                    }
                }
            }
        }
    }
}

TEST(ValueReader, KnowsTheCodesOfTheValueRoutinesOnly) {
    for (int code = 0; code < kValueCodeCount; ++code)
        EXPECT_EQ(value_code_of(kValueFormatters[static_cast<std::size_t>(code)]), code);
    EXPECT_EQ(value_code_of(kBitFormatters[1]), -1);
    EXPECT_EQ(value_code_of(format_prom_id), -1);
    EXPECT_EQ(value_code_of(nullptr), -1);
}

}  // namespace
}  // namespace korvex::test
