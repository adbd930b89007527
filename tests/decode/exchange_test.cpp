// The slot swap of the Exchange command over a definition record's layout list.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "decode/exchange_command.h"

namespace korvex {
namespace {

// Header of 19 bytes, then the layout list.
std::vector<u8> record(std::initializer_list<u8> layout) {
    static constexpr u8 kHeader[] = {0xE7, 'G', 'M', '6', 'T', 'B', 'I', '1', 0, 0,
                                     0,    0,   0,   1,   0,   0,   0,   0,   1};
    // Sized once and filled in place: g++ 12 at -O3 takes an insert behind a
    // 19-byte vector for a write past its end.
    std::vector<u8> r(sizeof kHeader + layout.size());
    std::copy(std::begin(kHeader), std::end(kHeader), r.begin());
    std::copy(layout.begin(), layout.end(), r.begin() + sizeof kHeader);
    return r;
}

TEST(ExchangeSwap, ValueAndBitSlotsSwapBothWays) {
    // E3 code slot name; E1 bits of code name slot, FEh alone for an empty bit.
    const auto rec =
        record({0xE3, 0x01, 0x05, 0x05,  // value in slot 5, name 5
                0xE1, 0x01, 0x07, 0x07, 0xFE, 0x02, 0x05, 0x09, 0xFE, 0xFE, 0xFE, 0xFE,
                0xFE, 0xE5, 0x07, 0x05, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE,  // codes: never slots
                0xE9, 0x05,                                                  // PROM byte
                0xE3, 0x03, 0x07, 0x01, 0xFA});
    auto work = rec;
    ASSERT_TRUE(swap_record_slots(rec, work, 5, 7));
    auto expected = rec;
    expected[19 + 2] = 7;  // the value's slot
    expected[23 + 3] = 5;  // bit 0's slot (its name 7 stays)
    expected[47 + 2] = 5;  // the last value's slot
    EXPECT_EQ(work, expected);
}

TEST(ExchangeSwap, ASlotWithItselfLeavesTheRecord) {
    const auto rec = record({0xE3, 0x01, 0x05, 0x05, 0xE3, 0x01, 0x06, 0x02, 0xFA});
    auto work = rec;
    ASSERT_TRUE(swap_record_slots(rec, work, 5, 5));
    EXPECT_EQ(work, rec);
}

// Shipped records run past 400 bytes; a slot kept only in the first 400 would
// leave two fields in one slot.
TEST(ExchangeSwap, SlotsBeyondTheFirst400BytesSwapToo) {
    std::vector<u8> rec = record({});
    for (int i = 0; i < 99; ++i) rec.insert(rec.end(), {0xE3, 0x01, 0x00, 0x05});  // not shown
    rec.insert(rec.end(), {0xE3, 0x01, 0x07, 0x09, 0xFA});                         // slot 7
    rec[19 + 2] = 0x05;  // the first in slot 5
    ASSERT_GT(rec.size(), 400u);
    auto work = rec;
    ASSERT_TRUE(swap_record_slots(rec, work, 5, 7));
    EXPECT_EQ(work[19 + 2], 7);
    EXPECT_EQ(work[rec.size() - 3], 5);
}

TEST(ExchangeSwap, DamagedLayoutsAreRefused) {
    const std::vector<std::vector<u8>> damaged = {
        record({0xE3, 0x01, 0x05, 0x05, 0xE2, 0xFA}),  // unknown kind byte
        record({0xE3, 0x01, 0x05, 0x05}),              // no end marker
        record({0xE1, 0x01, 0x05}),                    // a bit entry cut short
    };
    for (const auto& rec : damaged) {
        auto work = rec;
        EXPECT_FALSE(swap_record_slots(rec, work, 5, 6));
    }
}

}  // namespace
}  // namespace korvex
