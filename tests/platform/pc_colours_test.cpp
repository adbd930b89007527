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

}  // namespace
}  // namespace korvex::platform
