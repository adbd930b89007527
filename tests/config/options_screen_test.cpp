// The Options screen: its values, the colour rules, the monochrome refusal,
// the two-choice menus and the capture-setting dialogs with their messages.
#include <gtest/gtest.h>

#include <functional>

#include "config/options.h"
#include "settings_bench.h"

namespace korvex {
namespace {

using platform::scan::kEnter;
using platform::scan::kEsc;
using platform::scan::kLeft;
using platform::scan::kRight;

constexpr const char* kSameColours = "SAME FOREGROUND AND BACKGROUND COLORS NOT ALLOWED";

// Queues the same arrow n times; the colour tests use it to move a menu n places from its current
// choice.
void arrows(test::SettingsBench& b, u8 scan, int n) {
    for (int i = 0; i < n; ++i) b.keys.push(scan);
}

// Adds the key that ends the screen, so the keys for the test itself must be queued before this
// call. A further call on the same bench makes a second visit.
u8 run_options(test::SettingsBench& b) {
    b.keys.type("e");  // Exit
    return options_command(b.cx);
}

// The options are set away from the bench's start values where the screen should prove that it
// reads the state. Update rate 0 is the faster of the two. Attribute 1Eh has the background in the
// high half (1, blue) and the foreground in the low half (Eh, yellow).
TEST(OptionsScreen, ShowsEveryValueInItsFrame) {
    test::SettingsBench b;
    b.st.attr = 0x1E;
    b.st.prompts_flash = 1;
    b.st.metric_units = 1;
    b.st.update_rate = 0;
    b.st.trigger_source = 1;
    b.st.graphic_printer = 1;
    b.st.sample_divisor = 3;
    EXPECT_EQ(run_options(b), 0);
    const std::string& s = b.keys.screen(0);
    auto at = [&](int row, int col, std::size_t n) { return s.substr(row * 81 + col, n); };
    EXPECT_EQ(at(0, 29, 22), "KORVEX OPTION SETTINGS");
    EXPECT_EQ(at(2, 19, 4), "Blue");
    EXPECT_EQ(at(2, 58, 6), "Yellow");
    EXPECT_EQ(at(4, 8, 7), "Enabled");
    EXPECT_EQ(at(4, 49, 8), "Flashing");
    EXPECT_EQ(at(6, 8, 6), "Metric");
    EXPECT_EQ(at(6, 54, 4), "Fast");
    // 64 KiB of 25-byte frames: the record of 65535 is capped to 2621.
    EXPECT_EQ(at(8, 24, 3), "16 ");
    EXPECT_EQ(at(8, 55, 5), "2621 ");
    EXPECT_EQ(at(10, 17, 19), "T-Code or Space Bar");
    EXPECT_EQ(at(10, 40, 22), "Frame Capacity = 2621 ");
    EXPECT_EQ(at(12, 1, 29), "Capture Memory = 65536 bytes ");
    EXPECT_EQ(at(12, 57, 11), "HP LaserJet");
    EXPECT_EQ(at(14, 1, 28), "Sample Frequency Divisor: 3 ");
    EXPECT_EQ(at(21, 0, 8), "OPTIONS:");
    // Values in inverse of yellow on blue; " bytes" after the memory size is not.
    for (auto [row, col] :
         {std::pair{2, 19}, {2, 58}, {4, 8}, {8, 24}, {10, 57}, {12, 18}, {14, 27}})
        EXPECT_EQ(b.keys.attr_at(0, row, col), 0x61) << row << "," << col;
    EXPECT_EQ(b.keys.attr_at(0, 12, 24), 0x1E);
    EXPECT_EQ(at(22, 0, 80),
              "Back  Cache  Exit  Fore  freQ  Graph  Len  Prompt  Rate  Sound  Trig  Unit  Xchg");
    EXPECT_EQ(at(23, 0, 14), "Exit this mode");
    // Frame corners and junctions.
    EXPECT_EQ(static_cast<u8>(s[1 * 81 + 0]), 0xC9);
    // The divider in column 39 begins in the top border, crosses the last inner line in row 13,
    // passes the divisor's row as a plain bar and ends in the bottom border.
    EXPECT_EQ(static_cast<u8>(s[1 * 81 + 39]), 0xD1);
    EXPECT_EQ(static_cast<u8>(s[13 * 81 + 39]), 0xC5);
    EXPECT_EQ(static_cast<u8>(s[14 * 81 + 39]), 0xB3);
    EXPECT_EQ(static_cast<u8>(s[15 * 81 + 39]), 0xCF);
    EXPECT_EQ(static_cast<u8>(s[15 * 81 + 78]), 0xBC);
}

// A colour attribute before and after one scripted visit. The function queues the keys, and
// refused tells whether the equal-colours message must appear.
struct ColourCase {
    const char* what;
    u8 attr_before;
    std::function<void(test::SettingsBench&)> keys;
    u8 attr_after;
    bool refused;
};

// Foreground and background may not be equal, and the background is compared without the blink
// bit: 9Eh has background 1, not 9. After a refusal the old attribute stays and the same menu
// comes back.
TEST(OptionsScreen, ColourRules) {
    const ColourCase cases[] = {
        {"light blue on blue is accepted", 0x17,
         [](auto& b) {
             b.keys.type("f");
             // The menu starts on the current foreground 7, so two steps right reach 9, light
             // blue. The background is 1, a different colour.
             arrows(b, kRight, 2);
             b.keys.enter();
         },
         0x19, false},
        {"blue on blue is refused, then the menu runs again", 0x17,
         [](auto& b) {
             b.keys.type("f");
             // Six steps left of 7 is 1, the same as the background.
             arrows(b, kLeft, 6);
             b.keys.enter();
             b.keys.esc();
             // The menu that comes back starts on the old 7 again, so Enter keeps 17h.
             b.keys.enter();
         },
         0x17, true},
        {"background equal to the foreground is refused", 0x14,
         [](auto& b) {
             // Red is 4, the foreground of 14h.
             b.keys.type("br");
             b.keys.esc();
             // Answers the menu that returns after the message: cyan is 3, which makes 34h.
             b.keys.type("c");
         },
         0x34, true},
        {"choosing a background clears the blink bit", 0x9E, [](auto& b) { b.keys.type("bg"); },
         0x2E, false},
        {"a blink bit is no background colour", 0x9E,
         [](auto& b) {
             b.keys.type("f");
             // From 14 five steps left to 9. With the blink bit counted as part of the background
             // this would be 9 on 9 and refused.
             arrows(b, kLeft, 5);
             b.keys.enter();
         },
         0x99, false},
        {"blue on blinking blue is refused", 0x9E,
         [](auto& b) {
             b.keys.type("f");
             // From 14 thirteen steps left to 1, which equals the background once the blink bit is
             // masked out of 9.
             arrows(b, kLeft, 13);
             b.keys.enter();
             b.keys.esc();
             b.keys.enter();
         },
         0x9E, true},
    };
    for (const ColourCase& c : cases) {
        test::SettingsBench b;
        b.st.attr = c.attr_before;
        c.keys(b);
        run_options(b);
        EXPECT_EQ(b.st.attr, c.attr_after) << c.what;
        // Compared both ways, so an accepted colour must also not raise the message.
        EXPECT_EQ(b.keys.was_shown(kSameColours), c.refused) << c.what;
    }
}

// The border takes the number of the new background, the high half of 37h.
TEST(OptionsScreen, BackgroundSetsTheBorder) {
    test::SettingsBench b;
    b.keys.type("bc");
    run_options(b);
    EXPECT_EQ(b.st.attr, 0x37);
    EXPECT_EQ(b.video.border(), 3);
}

// Both colour items stop at the message and open no menu. The count goes by waits for a key: the
// wrong key makes the first message wait twice, and the foreground item adds the third.
TEST(OptionsScreen, MonochromeRefusesColours) {
    test::SettingsBench b;
    b.st.mono = 1;
    b.keys.type("bx");  // x only beeps
    b.keys.esc();
    b.keys.type("f");
    b.keys.esc();
    run_options(b);
    EXPECT_EQ(b.st.attr, 0x07);
    EXPECT_EQ(b.keys.times_shown("ERROR=> OPTION VALID WITH COLOR DISPLAY ONLY"), 3);
    EXPECT_FALSE(b.keys.was_shown("Colors: Blk"));
    EXPECT_GE(b.machine.beeps(), 3);
}

// The first letter opens a menu and the second picks by initial. Stored values do not follow the
// menu order: Flashing comes first and is 1, Fast comes first and is 0. The start value is the
// opposite of the expected one, so a key without effect fails.
TEST(OptionsScreen, TwoChoiceMenus) {
    struct Case {
        const char* keys;
        // A pointer to the member under test, so one loop can set and check different options.
        u8 ProgramState::*field;
        u8 start, expected;
        const char* title;
    } cases[] = {
        {"sd", &ProgramState::sound_on, 1, 0, "SOUND:  Disable  Enable"},
        {"se", &ProgramState::sound_on, 0, 1, "SOUND:  Disable  Enable"},
        {"ps", &ProgramState::prompts_flash, 1, 0, "PROMPTS:  Flashing  Steady"},
        {"pf", &ProgramState::prompts_flash, 0, 1, "PROMPTS:  Flashing  Steady"},
        {"um", &ProgramState::metric_units, 0, 1, "UNITS:  English  Metric"},
        {"ue", &ProgramState::metric_units, 1, 0, "UNITS:  English  Metric"},
        {"rf", &ProgramState::update_rate, 1, 0, "RATE:  Fast  Normal"},
        {"rn", &ProgramState::update_rate, 0, 1, "RATE:  Fast  Normal"},
    };
    for (const Case& c : cases) {
        test::SettingsBench b;
        b.st.*c.field = c.start;
        b.keys.type(c.keys);
        run_options(b);
        EXPECT_EQ(b.st.*c.field, c.expected) << c.keys;
        EXPECT_TRUE(b.keys.was_shown(c.title)) << c.keys;
    }
    // The menu starts on the current choice: Enter keeps it.
    test::SettingsBench b;
    // Steady is the second entry; a menu that started on the first would turn the prompts to
    // flashing on Enter.
    b.st.prompts_flash = 0;
    b.keys.type("p");
    b.keys.enter();
    run_options(b);
    EXPECT_EQ(b.st.prompts_flash, 0);
}

// One dialog visit with its entries and the three capture settings expected afterwards, whether or
// not the dialog changed them.
struct DialogCase {
    const char* what;
    const char* item;
    std::vector<const char*> entries;  // each typed and ended with Enter; "<esc>" presses Esc
    u16 prestore, record;
    u8 divisor;
    const char* message;  // shown at least once, or nullptr for none
};

// The bench's record of 65535 is capped to 2621 frames, which is why untouched records end at that
// number. A refused entry needs one Esc for the message; the dialog then returns and takes a
// second Esc, which keeps the old value, or a new entry.
TEST(OptionsScreen, CaptureSettingDialogs) {
    const DialogCase cases[] = {
        {"pre-store 50 is accepted", "c", {"50"}, 50, 2621, 1, nullptr},
        {"pre-store 51",
         "c",
         {"51", "<esc>", "<esc>"},
         16,
         2621,
         1,
         "PRESTORE MUST BE LESS THAN 50"},
        {"pre-store 0", "c", {"0", "<esc>", "7"}, 7, 2621, 1, "LENGTH MUST BE GREATER THAN 0"},
        {"record 1 with pre-store 1",
         "l",
         {"1", "<esc>", "<esc>"},
         1,
         2621,
         1,
         "LENGTH MUST BE GREATER THAN FRAME PRE-STORE VALUE"},
        {"record above the capacity",
         "l",
         {"2622", "<esc>", "<esc>"},
         16,
         2621,
         1,
         "LENGTH CANNOT BE GREATER THAN FRAME CAPACITY"},
        {"record of five nines",
         "l",
         {"99999", "<esc>", "<esc>"},
         16,
         2621,
         1,
         "LENGTH CANNOT BE GREATER THAN FRAME CAPACITY"},
        {"record at the capacity", "l", {"2621"}, 16, 2621, 1, nullptr},
        {"record 500", "l", {"500"}, 16, 500, 1, nullptr},
        {"Esc keeps the record", "l", {"<esc>"}, 16, 2621, 1, nullptr},
        {"an empty entry keeps the divisor", "q", {""}, 16, 2621, 1, nullptr},
        {"divisor 0", "q", {"0", "<esc>", "9"}, 16, 2621, 9, "FREQUENCY DIVISOR MUST BE 1-9"},
    };
    for (const DialogCase& c : cases) {
        test::SettingsBench b;
        // The pre-store must be 1 here to test a record equal to it; with the usual 16 the record
        // of 1 would be refused for being smaller.
        if (std::string(c.what) == "record 1 with pre-store 1") b.st.prestore_length = 1;
        b.keys.type(c.item);
        for (const char* e : c.entries) {
            if (std::string(e) == "<esc>") {
                b.keys.esc();
                // Esc ends the message or dialog by itself; an Enter after it would go to whatever
                // waits next.
                continue;
            }
            b.keys.type(e);
            b.keys.enter();
        }
        run_options(b);
        EXPECT_EQ(b.st.prestore_length, c.prestore) << c.what;
        EXPECT_EQ(b.st.record_length, c.record) << c.what;
        EXPECT_EQ(b.st.sample_divisor, c.divisor) << c.what;
        // Without an expected message the general error prefix is searched, so no error of
        // whatever wording may have appeared.
        if (c.message != nullptr)
            EXPECT_TRUE(b.keys.was_shown(std::string("ERROR=> ") + c.message)) << c.what;
        else
            EXPECT_FALSE(b.keys.was_shown("ERROR=>")) << c.what;
        // A key left over means that a message or dialog closed earlier than the script assumes.
        EXPECT_EQ(b.keys.pending(), 0u) << c.what;
    }
}

// 30 is within the limit of 50, so the comparison with the record alone can refuse it. The record
// of 30 lies below the capacity and is not changed by capping.
TEST(OptionsScreen, PreStoreEqualToTheRecordIsRefused) {
    test::SettingsBench b;
    b.st.record_length = 30;
    b.keys.type("c30");
    b.keys.enter();
    b.keys.esc();
    b.keys.esc();
    run_options(b);
    EXPECT_TRUE(b.keys.was_shown("LENGTH MUST BE LESS THAN RECORD LENGTH"));
    EXPECT_EQ(b.st.prestore_length, 16);
}

TEST(OptionsScreen, NumberDialogShowsItsPromptAndEntryLine) {
    test::SettingsBench b;
    b.keys.type("q");
    b.keys.esc();
    run_options(b);
    // Screen 0 is the Options menu, screen 1 the dialog opened by the first key.
    const std::string& s = b.keys.screen(1);
    EXPECT_EQ(s.substr(22 * 81, 33), "SAMPLE FREQUENCY DIVISOR (1-9): _");
    EXPECT_EQ(s.substr(23 * 81, 20), "Example: 1=Read ever");
    EXPECT_EQ(s.substr(24 * 81 + 10, 45), "ENTER NEW SAMPLING DIVISOR THEN PRESS \"Enter\"");
    // Starts at column 61 so that its 19 characters end in the last column, 79.
    EXPECT_EQ(s.substr(24 * 81 + 61, 19), "PRESS \"Esc\" TO EXIT");
}

// The keys in this menu are the port numbers, while the stored source is one higher: key 2 selects
// Com2: as source 3. The port addresses must change along with it.
TEST(OptionsScreen, TriggerSourceAndGraphicPrinter) {
    test::SettingsBench b;
    b.keys.type("t2");  // Com2:
    run_options(b);
    EXPECT_EQ(b.st.trigger_source, 3);
    EXPECT_EQ(b.st.remote_status_port, 0x2FE);
    EXPECT_EQ(b.st.remote_control_port, 0x2FC);

    test::SettingsBench c;
    c.st.trigger_source = 2;
    c.keys.type("t");
    c.keys.enter();  // starts on Com1:
    c.keys.type("gh");
    run_options(c);
    EXPECT_EQ(c.st.trigger_source, 2);
    EXPECT_EQ(c.st.remote_status_port, 0x3FE);
    EXPECT_EQ(c.st.graphic_printer, 1);
    // The description belongs to the highlighted entry; seeing the one for port 1 without an arrow
    // key proves where the menu started.
    EXPECT_TRUE(c.keys.was_shown("Initiate data capture via remote connected to serial port #1"));
}

// Exchange empties the capture memory, so a marker byte tells whether that has happened. Answering
// No must leave it in place.
TEST(OptionsScreen, ExchangeAsksBeforeTheCaptureIsLost) {
    test::SettingsBench b;
    b.st.capture_memory[100] = 0x5A;
    b.keys.type("xn");
    run_options(b);
    EXPECT_EQ(b.st.capture_memory[100], 0x5A);

    b.keys.type("xy");
    b.keys.esc();  // no master definition file in this GM_TOOLS
    run_options(b);
    EXPECT_TRUE(b.keys.was_shown("ERROR=> CANNOT FIND"));
    // The capture is gone although the definition file could not be read: clearing does not wait
    // for a successful load.
    EXPECT_EQ(b.st.capture_memory[100], 0x00);
    // The previous frame is filled with FFh, unlike the capture memory, which is set to zero.
    EXPECT_EQ(b.st.previous_frame[0], 0xFF);
}

}  // namespace
}  // namespace korvex
