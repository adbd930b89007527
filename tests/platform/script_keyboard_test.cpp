// Key scripts: parsing, PC scan codes, program-time waits, dumps and the end
// of a script.
#include "platform/headless/script_keyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_video.h"
#include "platform/headless/inert_machine.h"

namespace korvex::platform {
namespace {

// Follows a key script from text to delivered keys. parse_key_script gives either steps or an
// error, and ScriptKeyboard plays the steps against a headless screen and machine. Asking for a
// key drives the script: waits and dumps that stand before it are worked through first, so a dump
// shows the screen as it is at that moment. Time is the machine's own count, moved on by polling
// and idling, which lets the tests check exact times. keys_of keeps the key steps alone, in order.
std::vector<Key> keys_of(const std::string& text) {
    auto s = parse_key_script(text);
    EXPECT_TRUE(s.ok()) << s.error;
    std::vector<Key> keys;
    for (const auto& step : s.steps)
        if (step.kind == ScriptStep::Kind::kKey) keys.push_back(step.key);
    return keys;
}

TEST(KeyScript, KeysCarryTheirPcScanCodes) {
    // The scan code names the physical key, so "a" and "A" share 1Eh and "3" and "#" share 04h,
    // with ch telling them apart. Keys without a character, such as arrows and function keys, have
    // ch 0. Key names match in any case, but a single character keeps its own.
    struct Row {
        const char* line;
        std::uint8_t scan, ch;
    } rows[] = {
        {"key Esc", 0x01, 0x1B},       {"key Enter", 0x1C, 0x0D},   {"key Space", 0x39, 0x20},
        {"key Backspace", 0x0E, 0x08}, {"key Tab", 0x0F, 0x09},     {"key Up", 0x48, 0},
        {"key Down", 0x50, 0},         {"key Left", 0x4B, 0},       {"key Right", 0x4D, 0},
        {"key PgUp", 0x49, 0},         {"key PgDn", 0x51, 0},       {"key Home", 0x47, 0},
        {"key End", 0x4F, 0},          {"key F1", 0x3B, 0},         {"key F10", 0x44, 0},
        {"key Ctrl+Left", 0x73, 0},    {"key Ctrl+Right", 0x74, 0}, {"key a", 0x1E, 'a'},
        {"key A", 0x1E, 'A'},          {"key !", 0x02, '!'},        {"key 3", 0x04, '3'},
        {"key y", 0x15, 'y'},          {"key N", 0x31, 'N'},        {"key /", 0x35, '/'},
        {"key #", 0x04, '#'},          {"key enter", 0x1C, 0x0D},   {"key \\", 0x2B, '\\'},
    };
    for (const auto& r : rows) {
        auto keys = keys_of(r.line);
        ASSERT_EQ(keys.size(), 1u) << r.line;
        EXPECT_EQ(keys[0].scan, r.scan) << r.line;
        EXPECT_EQ(keys[0].ch, r.ch) << r.line;
    }
}

TEST(KeyScript, TypeCommentsAndBlanks) {
    // In a type line "#" belongs to the text, while after a key name it starts a comment. The
    // carriage return is not typed, so six characters and Enter make seven keys.
    auto keys = keys_of("# a comment\n\n  type 1G1 x#\r\nkey Enter   # confirm\n");
    ASSERT_EQ(keys.size(), 7u);
    std::string typed;
    for (std::size_t i = 0; i < 6; ++i) typed += static_cast<char>(keys[i].ch);
    EXPECT_EQ(typed, "1G1 x#");
    EXPECT_EQ(keys[3].scan, 0x39);
    EXPECT_EQ(keys[6].scan, 0x1C);
}

TEST(KeyScript, ErrorsNameTheLine) {
    // In the "caf" row the reported 195 is C3h, the first byte of a two-byte UTF-8 letter. It must
    // be read as unsigned, or the message would show a negative number.
    struct Row {
        const char* text;
        const char* error;
    } rows[] = {
        {"key Enter\nkey Foo\n", "line 2: unknown key \"Foo\""},
        {"press Enter", "line 1: unknown directive \"press\""},
        {"key", "line 1: key needs a key name"},
        {"key Enter Esc", "line 1: unexpected text after the key name"},
        {"wait soon", "line 1: wait needs a number"},
        {"wait -1", "line 1: wait needs a number"},
        {"wait 1e9", "line 1: wait needs a number"},
        {"type", "line 1: type needs a text"},
        {"type caf\xC3\xA9", "line 1: type: character 195 is not on the keyboard"},
        {"dump now", "line 1: dump takes no argument"},
    };
    for (const auto& r : rows) {
        auto s = parse_key_script(r.text);
        EXPECT_FALSE(s.ok()) << r.text;
        EXPECT_NE(s.error.find(r.error), std::string::npos) << r.text << " -> " << s.error;
        // One bad line rejects the whole script: in the first row even the valid "key Enter"
        // before it is dropped.
        EXPECT_TRUE(s.steps.empty());
    }
}

// The members are built in the order they are declared, and keys receives video and machine, so it
// must stay below them.
struct Rig {
    explicit Rig(const std::string& script)
        : keys(parse_key_script(script).steps, video, machine) {}
    HeadlessVideo video;
    InertMachine machine;
    ScriptKeyboard keys;
};

TEST(ScriptKeyboard, WaitHoldsTheNextKeyForProgramTime) {
    Rig rig("key a\nwait 2\nkey b\n");
    EXPECT_TRUE(rig.keys.key_available());
    EXPECT_EQ(rig.keys.read_key().ch, 'a');
    // The wait is measured from here, once "a" has been taken, and the poll on the next line is
    // the first to meet it.
    std::uint64_t start = rig.machine.now_counts();
    EXPECT_FALSE(rig.keys.key_available());
    // Polling moves program time on, so a polling loop reaches the key.
    int polls = 1;
    while (!rig.keys.key_available()) ++polls;
    std::uint64_t elapsed = rig.machine.now_counts() - start;
    EXPECT_GE(elapsed, 2ull * kTimerHz);
    // Polling advances time in steps, so the key may show up slightly after the two seconds, but
    // by less than two steps.
    EXPECT_LT(elapsed, 2ull * kTimerHz + 2 * ScriptKeyboard::kPollCounts);
    EXPECT_GT(polls, 1);
    EXPECT_EQ(rig.keys.read_key().ch, 'b');
}

TEST(ScriptKeyboard, ReadKeyIdlesThroughAWait) {
    Rig rig("wait 0.5\nkey Esc\n");
    EXPECT_EQ(rig.keys.read_key().scan, scan::kEsc);
    // Unlike polling, a blocking read stops exactly at the end of the wait, so the count can be
    // compared for equality.
    EXPECT_EQ(rig.machine.now_counts(), static_cast<std::uint64_t>(kTimerHz / 2));
    // The BIOS clock ticks about 18.2 times a second, so half a second gives 9 ticks.
    EXPECT_GT(rig.machine.bios_ticks(), 8u);  // the clock ticked meanwhile
}

TEST(ScriptKeyboard, DumpsGoToTheFileWithASeparator) {
    std::string path = ::testing::TempDir() + "korvex-dump-test.txt";
    // A file left by a broken-off run is removed first, so that the text compared below comes from
    // this run alone.
    std::remove(path.c_str());
    Rig rig("dump\nkey x\n");
    rig.keys.set_dump_file(path);
    rig.video.write_cell(0, 0, 0xC9, 0x07);  // a double corner
    rig.video.write_cell(0, 1, 'K', 0x07);
    // Character 0 in the last cell must come out as a space, so that the row keeps its full 80
    // columns.
    rig.video.write_cell(24, 79, 0x00, 0x07);
    EXPECT_EQ(rig.keys.read_key().ch, 'x');
    rig.keys.final_dump();
    rig.keys.final_dump();  // taken once
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // C9h is a double corner in the PC character set and is written to the file as Unicode, still
    // counting as one column: corner, K and 78 spaces make 80.
    std::string one = "\u2554K" + std::string(78, ' ') + "\n";
    for (int r = 1; r < 25; ++r) one += std::string(80, ' ') + "\n";
    one += std::string(80, '=') + "\n";
    EXPECT_EQ(text.str(), one + one);
    EXPECT_EQ(rig.keys.dumps().size(), 2u);
    std::remove(path.c_str());
}

// "dump cursor" adds the cursor and the beeps since the dump before; "dump
// attributes" adds the attribute bytes after that; a plain dump stays as it was.
TEST(ScriptKeyboard, DumpsWithTheCursorLineAndTheAttributes) {
    std::string path = ::testing::TempDir() + "korvex-dump-detail-test.txt";
    std::remove(path.c_str());
    Rig rig("dump cursor\nkey x\ndump attributes\nkey y\ndump\nkey z\n");
    rig.keys.set_dump_file(path);
    rig.video.set_cursor(3, 17);
    // Each dump reports the beeps since the one before and starts the count again, so the three
    // dumps show 2, 0 and 1.
    rig.keys.note_beep();
    rig.keys.note_beep();
    EXPECT_EQ(rig.keys.read_key().ch, 'x');
    rig.video.write_cell(0, 0, 'K', 0x1F);  // white on blue
    rig.video.write_cell(24, 79, ' ', 0x70);
    rig.video.set_cursor_shape(0, 7);
    rig.video.set_cursor(24, 5);
    EXPECT_EQ(rig.keys.read_key().ch, 'y');
    rig.keys.note_beep();
    // Rows run from 0 to 24, so row 25 is off the screen and the cursor is reported as "hidden".
    rig.video.set_cursor(25, 0);
    EXPECT_EQ(rig.keys.read_key().ch, 'z');
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();

    const std::string blank = std::string(80, ' ') + "\n", rule = std::string(80, '=') + "\n";
    std::string empty_screen;
    for (int r = 0; r < 25; ++r) empty_screen += blank;
    std::string screen = "K" + std::string(79, ' ') + "\n";
    for (int r = 1; r < 25; ++r) screen += blank;
    // An attribute takes two hex digits per cell, so a full row is 160 characters. The first row
    // has 1F and 79 cells of 07; the last has 79 cells of 07 and then 70.
    auto sevens = [](int n) {
        std::string hex;
        for (int i = 0; i < n; ++i) hex += "07";
        return hex;
    };
    std::string attributes = "1F" + sevens(79) + "\n";
    for (int r = 1; r < 24; ++r) attributes += sevens(80) + "\n";
    attributes += sevens(79) + "70\n";

    EXPECT_EQ(text.str(), empty_screen + "cursor 3 17 underline beeps 2\n" + rule +  //
                              screen + "cursor 24 5 block beeps 0\n" + attributes + rule + screen +
                              rule);
    // A cursor line is kept for the plain dump too, although its text in the file does not contain
    // one.
    EXPECT_EQ(rig.keys.cursor_lines(), (std::vector<std::string>{"cursor 3 17 underline beeps 2",
                                                                 "cursor 24 5 block beeps 0",
                                                                 "cursor 25 0 hidden beeps 1"}));
    std::remove(path.c_str());
}

TEST(ScriptKeyboard, RunningOutWhileWaitingEndsWithStatusThree) {
    Rig rig("key x\n");
    rig.keys.read_key();
    try {
        rig.keys.read_key();
        // FAIL returns from the test instead of throwing, so the handler below sees nothing but
        // the keyboard's own ending.
        FAIL() << "a key came from nowhere";
    } catch (const ProgramTerminated& t) {
        EXPECT_EQ(t.exit_code, ScriptKeyboard::kExhaustedExit);
    }
    // Running out of keys takes the final dump by itself; final_dump is not called here.
    EXPECT_EQ(rig.keys.dumps().size(), 1u);
}

TEST(ScriptKeyboard, PollingForeverWithNoKeysEndsAfterTheIdleLimit) {
    Rig rig("");
    std::uint64_t polls = 0;
    try {
        while (!rig.keys.key_available()) ++polls;
        FAIL() << "a key came from nowhere";
    } catch (const ProgramTerminated& t) {
        EXPECT_EQ(t.exit_code, 3);
    }
    // The run may not end before the idle limit, or a program that polls for a while without a key
    // would be cut short.
    EXPECT_GE(rig.machine.now_counts(), ScriptKeyboard::kIdleLimitCounts);
    EXPECT_EQ(rig.keys.dumps().size(), 1u);
}

}  // namespace
}  // namespace korvex::platform
