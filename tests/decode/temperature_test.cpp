// The sensor tables: lookups at, between and outside their points, the
// Fahrenheit rule and the range bits that pick a code's second table.
#include <gtest/gtest.h>

#include "conversion_bench.h"
#include "decode/temperature_tables.h"

namespace korvex::test {
namespace {

struct LookupCase {
    char table;
    u8 x;
    int celsius;
};

// Between points: t0 moved towards t1 by floor(|t1 - t0| * (x - b0) / (b1 - b0)).
// clang-format off
const LookupCase kLookups[] = {
    {'A', 56, 0},    // below the first point
    {'A', 57, 120},  // the first point
    {'A', 100, 93},  // 95:95 .. 115:85, 10 of 20
    {'A', 250, -8},  // 249:-5 .. 252:-15, 1 of 3
    {'A', 252, -15},
    {'A', 253, 0},  // above the last point
    {'B', 0, 200},
    {'B', 100, 61},
    {'B', 252, -32},
    {'B', 255, -40},
    {'C', 30, 152},
    {'C', 254, -26},
    {'D', 2, -39},
    {'D', 57, 2},
    {'D', 254, 150},
    {'E', 1, -38},
    {'E', 250, 179},
    {'F', 15, 160},
    {'F', 130, 78},
    {'G', 130, 17},
    {'G', 255, -44},
    {'H', 8, -38},
    {'H', 248, 127},
    {'I', 11, 138},
    {'J', 4, 99},
    {'K', 8, 149},
    {'K', 4, 150},
    {'L', 0, -40},
    {'L', 100, 60},
    {'L', 255, 215},
    {'M', 1, 150},  // a flat stretch
    {'M', 10, 103},
    {'M', 250, -40},
    {'N', 0, 255},
    {'N', 15, 254},
    {'N', 254, 10},
    {'O', 5, -35},
    {'P', 245, -8},
    {'P', 255, -37},
    {'Q', 235, -4},
    {'R', 10, 108},
    {'R', 241, -35},
    {'S', 10, 151},
    {'S', 245, -6},
    {'T', 24, 131},
    {'T', 255, -35},
};
// clang-format on

TEST(TemperatureTables, LookupAtBetweenAndOutsidePoints) {
    for (const auto& c : kLookups)
        EXPECT_EQ(lookup_temperature(temp_table(c.table), c.x), c.celsius)
            << "table " << c.table << " x=" << int(c.x);
}

TEST(TemperatureTables, EveryTableRisesStrictlyInRawValue) {
    for (char t = 'A'; t <= 'T'; ++t) {
        const auto& p = temp_table(t).points;
        ASSERT_GE(p.size(), 2u) << t;
        for (std::size_t i = 1; i < p.size(); ++i)
            EXPECT_LT(p[i - 1].raw, p[i].raw) << t << " point " << i;
    }
    EXPECT_EQ(temp_table('A').points.size(), 17u);
    EXPECT_EQ(temp_table('D').points.size(), 52u);
    EXPECT_EQ(temp_table('L').points.size(), 2u);
    EXPECT_EQ(temp_table('T').points.size(), 34u);
}

struct FahrenheitCase {
    int celsius;
    char sign;
    u16 digits;
};

TEST(TemperatureTables, FahrenheitSignAndDigits) {
    const FahrenheitCase cases[] = {
        {0, ' ', 32},  {100, ' ', 212}, {17, ' ', 63},
        {-1, ' ', 30}, {-5, ' ', 23},   {-18, ' ', 0},  // 18000 is not above 18000
        {-19, '-', 2}, {-40, '-', 40},
    };
    for (const auto& c : cases) {
        const auto t = shown_temperature(c.celsius, 0);
        EXPECT_EQ(t.sign, c.sign) << c.celsius;
        EXPECT_EQ(t.digits, c.digits) << c.celsius;
    }
    EXPECT_EQ(shown_temperature(-40, 1).sign, '-');
    EXPECT_EQ(shown_temperature(-40, 1).digits, 40);
    EXPECT_EQ(shown_temperature(25, 1).sign, ' ');
}

TEST(TemperatureCodes, OutsideATableShowsZeroCelsiusOr32Fahrenheit) {
    ConversionBench b;
    EXPECT_EQ(b.value(10, 10), "   32 F  ");
    EXPECT_EQ(b.value(10, 255), "   32 F  ");
    EXPECT_EQ(b.value(10, 10, 0, 0, 1), "    0 C  ");
    EXPECT_EQ(b.value(10, 255, 0, 0, 1), "    0 C  ");
}

struct RangeCase {
    u8 code;
    u8 offset;  // distance of the range byte after the field
    u8 x;
    int clear_c;  // first table
    int set_c;    // second table
};

TEST(TemperatureCodes, RangeBitPicksTheSecondTable) {
    const RangeCase cases[] = {
        {38, 45, 130, 78, 17},    // F / G
        {46, 53, 4, 99, 150},     // J / K
        {69, 45, 4, 99, 150},     // J / K
        {75, 52, 10, 103, 255},   // M / N
        {95, 37, 10, 108, 151},   // R / S
        {97, 36, 10, 82, 151},    // R at x + 10 / S at x
        {110, 36, 10, 108, 151},  // R / S
    };
    auto shown = [](int c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%5d C  ", c);
        return std::string(buf);
    };
    for (const auto& c : cases) {
        ConversionBench b;
        const u16 range = ConversionBench::kPos + c.offset;
        // Only bit 0 of that one byte counts.
        b.st.current_frame[range] = 0xFE;
        b.st.current_frame[range - 1] = 0x01;
        b.st.current_frame[range + 1] = 0x01;
        EXPECT_EQ(b.value(c.code, c.x, 0, 0, 1), shown(c.clear_c))
            << "code " << int(c.code) << " clear";
        b.st.current_frame[range] = 0x01;
        EXPECT_EQ(b.value(c.code, c.x, 0, 0, 1), shown(c.set_c))
            << "code " << int(c.code) << " set";
    }
}

TEST(TemperatureCodes, Code97LooksUpTenHigherUntilThatPassesTheTable) {
    ConversionBench b;
    EXPECT_EQ(b.value(97, 245, 0, 0, 1), "  -39 C  ");  // 255
    EXPECT_EQ(b.value(97, 246, 0, 0, 1), "  -37 C  ");  // 246 itself
    EXPECT_EQ(b.value(97, 250, 0, 0, 1), "  -38 C  ");  // 250 itself
}

}  // namespace
}  // namespace korvex::test
