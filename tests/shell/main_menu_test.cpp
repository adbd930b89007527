// The main menu: its descriptor against the title line, the loop and Exit.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/screen.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

namespace scan = platform::scan;

// The title, columns, lengths, hotkeys and help texts are separate data that have to agree item by
// item. A column is a screen position: Disk stands at column 12, which is index 11 in the title
// because the title starts at column 1.
TEST(MainMenu, ItemsStandWhereTheTitleLineHasThem) {
    const std::string title(kMainMenu.title);
    const char* names[] = {"Configure", "Disk", "Exit",    "Graph", "Info",
                           "Link",      "Mode", "Options", "Print", "Trbl_codes"};
    const char* help[] = {"Change program configuration",
                          "Save or retrieve vehicle data",
                          "Abort this mode and return to main menu",
                          "Select and graph vehicle data",
                          "Request system information",
                          "Establish communication with vehicle",
                          "Select vehicle test mode",
                          "Set user options",
                          "Print current vehicle data",
                          "Display vehicle trouble codes"};
    // These are keyboard scan codes of the items' first letters, not characters: 0x2E is the C
    // key, 0x12 is E and 0x14 is T.
    const u8 hotkeys[] = {0x2E, 0x20, 0x12, 0x22, 0x17, 0x26, 0x32, 0x18, 0x19, 0x14};
    test::Bench b;
    for (int i = 0; i < kMainMenuItems; ++i) {
        const std::string name = names[i];
        // The title is drawn at column 1.
        EXPECT_EQ(title.substr(kMainMenu.item_cols[i] - 1, name.size()), name) << name;
        EXPECT_EQ(kMainMenu.item_lens[i], name.size()) << name;
        EXPECT_EQ(kMainMenu.hotkeys[i], hotkeys[i]) << name;
        // nth_text counts from 1 while the items count from 0. The text it gives runs on into the
        // following ones, so it is cut at its '$'.
        std::string h = nth_text(b.cx, kMainMenu.help_texts, i + 1u);
        EXPECT_EQ(h.substr(0, h.find('$')), help[i]) << name;
    }
    EXPECT_EQ(kMainMenu.last_index, 9);
    // Item 5 is Link, counted from Configure as 0.
    EXPECT_EQ(kMainMenu.initial_item, 5);
}

void push_char(test::Bench& b, u8 scan_code, char ch) {
    b.keys.push(scan_code, static_cast<u8>(ch));
}

// No answer is queued after the E key. If the question about unsaved data came up here, the wait
// for its answer would run out of keys.
TEST(MainMenu, ExitWithoutDataLeavesAtOnce) {
    test::Bench b;
    draw_main_menu_line(b.cx);
    push_char(b, 0x12, 'e');
    EXPECT_EQ(run_main_menu(b.cx), kStatusCancelled);
    EXPECT_EQ(b.machine.beeps(), 0);
    // The menu has to leave these flags at 0 on its way out, so that they do not act on what runs
    // next.
    EXPECT_EQ(b.st.menu_paging, 0);
    EXPECT_EQ(b.st.menu_stepping, 0);
    EXPECT_EQ(b.st.command_running, 0);
}

// kStatusCancelled means leave and kStatusOk means stay. Leaving clears the unsaved mark, while
// both ways of staying keep it.
TEST(ConfirmExit, AsksOnlyWithUnsavedData) {
    struct Case {
        const char* what;
        std::vector<std::pair<u8, char>> keys;
        u8 result;
        u8 unsaved_after;
        // The question itself beeps once and each refused key once more, so Enter, x and Y give 1
        // + 2 = 3.
        int beeps;
    } cases[] = {
        {"Y leaves and forgets the data", {{0x15, 'y'}}, kStatusCancelled, 0, 1},
        {"N stays", {{0x31, 'n'}}, kStatusOk, 1, 1},
        {"Esc stays", {{scan::kEsc, 0x1B}}, kStatusOk, 1, 1},
        {"other keys beep and are read again",
         {{0x1C, 0x0D}, {0x2D, 'x'}, {0x15, 'Y'}},
         kStatusCancelled,
         0,
         3},
    };
    for (const auto& c : cases) {
        test::Bench b;
        b.st.vehicle_data_unsaved = 1;
        for (auto [s, ch] : c.keys) b.keys.push(s, static_cast<u8>(ch));
        EXPECT_EQ(confirm_exit(b.cx), c.result) << c.what;
        EXPECT_EQ(b.st.vehicle_data_unsaved, c.unsaved_after) << c.what;
        EXPECT_EQ(b.machine.beeps(), c.beeps) << c.what;
        const std::string question =
            "CURRENT VEHICLE DATA WILL BE LOST, DO YOU REALLY WANT TO EXIT? (Y/N)";
        // The question starts at column 10 of the bottom row and is still there when the call
        // returns.
        EXPECT_EQ(b.row_text(24).substr(10, question.size()), question) << c.what;
        EXPECT_EQ(b.video.read_cell(24, 10).attr, 0x70) << c.what;
    }
}

// The first E leads to the question and Esc answers it, so the loop must go on and read the second
// E. If the menu left at Esc, two keys would stay in the queue.
TEST(MainMenu, EscAtTheExitQuestionKeepsTheMenu) {
    test::Bench b;
    b.st.vehicle_data_unsaved = 1;
    push_char(b, 0x12, 'e');
    b.keys.push(scan::kEsc, 0x1B);
    push_char(b, 0x12, 'e');
    push_char(b, 0x15, 'y');
    EXPECT_EQ(run_main_menu(b.cx), kStatusCancelled);
    EXPECT_EQ(b.keys.pending(), 0u);
    EXPECT_EQ(b.st.vehicle_data_unsaved, 0);
}

TEST(MainMenu, SerialTriggerArmsTheRemoteButton) {
    test::Bench b;
    // Source 2 makes the menu arm the remote button by itself; the test does not set
    // remote_button.
    b.st.trigger_source = 2;
    // The inert port space reads CTS as it was last written: never the button.
    push_char(b, 0x12, 'e');
    EXPECT_EQ(run_main_menu(b.cx), kStatusCancelled);
    EXPECT_EQ(b.st.remote_button, 0);  // the key disarmed it
    // Modem control ends at 0, so the DTR line that feeds the button is low again.
    EXPECT_EQ(b.machine.port_value(platform::port::kCom1ModemControl), 0);
}

}  // namespace
}  // namespace korvex
