// Start-up steps that stand alone: switches, date text, capture memory.
#include <gtest/gtest.h>

#include <string>

#include "shell/program.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

// Text before the first slash is skipped, and after it each known letter counts in either case,
// with or without another slash. The result is collected in a fixed order, so "/nc" is expected as
// "CN".
TEST(ParseSwitches, OnlyAfterTheFirstSlash) {
    struct Case {
        const char* tail;
        const char* set;  // switches set, in the order A P F C D N T
    } cases[] = {
        {"", ""},      {"apfcdnt", ""},  // no "/": nothing
        {"  nc", ""},  {"/nc", "CN"},   {"/NC", "CN"},  {"/A /P", "AP"}, {"/AP", "AP"},
        {"x /f", "F"}, {"/d/t", "DT"},  {"/a?z9", "A"},  // other characters are ignored
        {"/", ""},
    };
    for (const auto& c : cases) {
        test::Bench b;
        parse_switches(b.cx, c.tail);
        std::string set;
        if (b.st.switch_a) set += 'A';
        if (b.st.switch_p) set += 'P';
        if (b.st.switch_f) set += 'F';
        if (b.st.switch_c) set += 'C';
        if (b.st.switch_d) set += 'D';
        // N works the other way round: it clears a flag that is on by default.
        if (!b.st.bit_delay_on) set += 'N';
        if (b.st.switch_t) set += 'T';
        EXPECT_EQ(set, c.set) << '"' << c.tail << '"';
    }
}

class DatedDos : public test::NoDos {
  public:
    platform::DosDate d;
    platform::DosDate date() override { return d; }
};

// The year is padded to two digits, the month and day are not. The comparison reads up to the NUL,
// so one must follow the "$".
TEST(MakeTodayDate, MonthDayAndTwoDigitYear) {
    struct Case {
        std::uint16_t year;
        std::uint8_t month, day;
        const char* text;
    } cases[] = {
        {2003, 3, 7, "3/7/03$"},
        {1999, 12, 31, "12/31/99$"},
        {2000, 1, 1, "1/1/00$"},
        {2026, 10, 5, "10/5/26$"},
    };
    for (const auto& c : cases) {
        test::Bench b;
        DatedDos dos;
        dos.d = {c.year, c.month, c.day, 0};
        // The bench's own devices are kept and only DOS is exchanged, so the date is the one input
        // that varies.
        platform::Platform pf{b.video, b.keys, b.machine, dos};
        Context cx{b.st, pf};
        make_today_date(cx);
        EXPECT_EQ(std::string(b.st.today_date.data()), c.text);
    }
}

// A paragraph is 16 bytes, so the least accepted block, 4096 paragraphs, is 64 KB. The count is 16
// bits wide, which caps 1u << 20 free paragraphs at 65535. A refusal leaves a size of 0 and the
// end equal to the base.
TEST(AllocateCaptureMemory, LargestDescribableBlock) {
    struct Case {
        std::uint32_t free;
        bool ok;
        std::uint16_t paragraphs;
    } cases[] = {{4095, false, 0},
                 {4096, true, 4096},
                 {40000, true, 40000},
                 {65535, true, 65535},
                 {1u << 20, true, 65535}};
    for (const auto& c : cases) {
        test::Bench b;
        b.machine.set_free_memory_paragraphs(c.free);
        EXPECT_EQ(allocate_capture_memory(b.cx), c.ok) << c.free;
        EXPECT_EQ(b.st.capture_paragraphs, c.paragraphs) << c.free;
        EXPECT_EQ(b.st.capture_memory.size(), std::size_t{c.paragraphs} * 16) << c.free;
        // The end is a 16-bit sum and may wrap: with 65535 paragraphs it is the base minus one.
        EXPECT_EQ(b.st.capture_end, static_cast<u16>(b.st.capture_base + c.paragraphs)) << c.free;
        EXPECT_EQ(b.st.capture_write_pos, 0) << c.free;
    }
}

}  // namespace
}  // namespace korvex
