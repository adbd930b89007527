// The two trouble-code text sets as stored and as looked up by number.
#include "decode/code_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace korvex::test {
namespace {

TEST(CodeTexts, SetsHoldTheirTextsAndBytes) {
    for (auto [set, count, bytes] : {std::tuple{1, kCodeTextSet1Count, kCodeTextSet1Bytes},
                                     std::tuple{2, kCodeTextSet2Count, kCodeTextSet2Bytes}}) {
        const std::string_view all = code_text_set_bytes(static_cast<u8>(set));
        EXPECT_EQ(all.size(), bytes);
        // Each text ends in one '$', so counting them counts the texts; a text added without its
        // terminator would merge with the one after it.
        EXPECT_EQ(static_cast<std::size_t>(std::count(all.begin(), all.end(), '$')), count);
        // Together with the count, this rules out stray characters after the last terminator.
        EXPECT_EQ(all.back(), '$');
    }
}

TEST(CodeTexts, LookupByNumber) {
    struct Case {
        u8 set;
        // Position within the set, counted from 1, not the trouble code in the text: number 1 of
        // set 1 reads (12). Zero and numbers past the end, 254 in set 1 or 143 in set 2, give an
        // empty text.
        u16 n;
        const char* text;
    } cases[] = {
        {1, 1, "(12) NO DISTRIBUTOR REFERENCE PULSES"},
        {1, 61, "(26) QUAD DRIVER MODULE FAULT / QUAD DRIVER \"A\" FAULT"},
        {1, 250, "(00) "},
        {1, 253, "(52) SYSTEM VOLATAGE HIGH"},
        {0, 1, "(12) NO DISTRIBUTOR REFERENCE PULSES"},  // anything but 2 is the first set
        {3, 253, "(52) SYSTEM VOLATAGE HIGH"},
        {2, 1, "(11) MALFUNCTION INDICATOR LAMP FAULT"},
        {2, 65, " 107 MAP CIRCUIT VOLTAGE LOW"},
        {2, 142, " 484 LINEAR EGR FEEDPIPE FAILURE"},
        {1, 0, ""},
        {1, 254, ""},
        {2, 143, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_text_of_set(c.set, c.n), c.text) << "set " << int(c.set) << " text " << c.n;
}

}  // namespace
}  // namespace korvex::test
