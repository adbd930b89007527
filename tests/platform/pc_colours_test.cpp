// PC attributes on the terminal: colour numbers reordered, intensity and blink
// kept apart.
#include "platform/terminal/pc_colours.h"

#include <gtest/gtest.h>

namespace korvex::platform {
namespace {

TEST(PcColours, AttributesBecomeTerminalColours) {
    struct Row {
        std::uint8_t attr;
        int fg, bg;
        bool bright, blink;
    } rows[] = {
        {0x07, 7, 0, false, false},  // light grey on black
        {0x70, 0, 7, false, false},  // inverse
        {0x1E, 3, 4, true, false},   // yellow (bright brown) on blue
        {0x4F, 7, 1, true, false},   // white on red
        {0x82, 2, 0, false, true},   // blinking green
        {0x35, 5, 6, false, false},  // magenta on cyan
        {0xF9, 4, 7, true, true},    // blinking light blue on light grey
    };
    for (const auto& r : rows) {
        auto c = cell_colours(r.attr);
        EXPECT_EQ(c.foreground, r.fg) << int(r.attr);
        EXPECT_EQ(c.background, r.bg) << int(r.attr);
        EXPECT_EQ(c.bright, r.bright) << int(r.attr);
        EXPECT_EQ(c.blink, r.blink) << int(r.attr);
    }
}

TEST(PcColours, MonochromeAttributes) {
    struct Row {
        std::uint8_t attr;
        bool reverse, underline, bright, blink, hidden;
    } rows[] = {
        {0x07, false, false, false, false, false}, {0x70, true, false, false, false, false},
        {0x01, false, true, false, false, false},  {0x09, false, true, true, false, false},
        {0x0F, false, false, true, false, false},  {0xF0, true, false, false, true, false},
        {0x00, false, false, false, false, true},  {0x1E, false, false, true, false, false},
    };
    for (const auto& r : rows) {
        auto m = mono_style(r.attr);
        EXPECT_EQ(m.reverse, r.reverse) << int(r.attr);
        EXPECT_EQ(m.underline, r.underline) << int(r.attr);
        EXPECT_EQ(m.bright, r.bright) << int(r.attr);
        EXPECT_EQ(m.blink, r.blink) << int(r.attr);
        EXPECT_EQ(m.hidden, r.hidden) << int(r.attr);
    }
}

}  // namespace
}  // namespace korvex::platform
