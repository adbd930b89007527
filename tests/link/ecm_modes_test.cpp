// The Mode command's menus and the mode lines a link puts on the cable.
#include "link/ecm_modes.h"

#include <gtest/gtest.h>

#include <string>

#include "link/line_drivers.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

// Every menu variant: its title, and per item the text at its column, the
// hotkey's choice and the help line.
TEST(EcmModes, MenuOfEveryVariant) {
    // The mode code is not the item's position, and its meaning depends on the variant: 1 is
    // Diagnostic in variant 0 but Lean in variant 5. The hotkey is the scan code pushed into the
    // key queue.
    struct Item {
        const char* text;
        u8 hotkey;
        u8 mode_code;
        const char* help;
    };
    const Item aldl{"Aldl", 0x1E, 0, "Enable assembly line data link mode"};
    const Item diag{"Diagnostic", 0x20, 1, "Enable field service diagnostic mode"};
    const Item normal{"Normal", 0x31, 2, "Enable normal operating mode"};
    const Item backup{"System_Backup", 0x1F, 3, "Enable ECM system backup mode"};
    const Item lean{"Lean", 0x26, 1, "Enable lean fuel mixture mode"};
    const Item rich{"Rich", 0x13, 2, "Enable rich fuel mixture mode"};
    struct Row {
        u8 variant;
        const char* title;
        std::vector<Item> items;
    } rows[] = {
        {0, "ECM MODE:  Aldl  Diagnostic  Normal  System_Backup", {aldl, diag, normal, backup}},
        {1, "ECM MODE:  Aldl  Diagnostic  Normal  System_Backup", {aldl, diag, normal, backup}},
        {2, "ECM MODE:  Aldl  Diagnostic  Normal", {aldl, diag, normal}},
        {3, "ECM MODE:  Aldl  Diagnostic", {aldl, diag}},
        {4, "ECM MODE:  Aldl", {aldl}},
        {5, "ECM MODE:  Aldl  Lean  Rich", {aldl, lean, rich}},
        {6, "ECM MODE:  Aldl  System_Backup", {aldl, backup}},
        {7, "ECM MODE:  Aldl  Diagnostic  System_Backup", {aldl, diag, backup}},
        {8, "ECM MODE:  Aldl", {aldl}},
        {9, "ECM MODE:  Aldl  Diagnostic  Normal  System_Backup", {aldl, diag, normal, backup}},
    };
    for (const Row& r : rows) {
        for (std::size_t i = 0; i < r.items.size(); ++i) {
            // A fresh bench per item keeps the mode chosen in one pass from becoming the preset of
            // the next.
            test::Bench b;
            b.st.mode_variant = r.variant;
            b.keys.push(r.items[i].hotkey);
            choose_ecm_mode(b.cx);
            EXPECT_EQ(b.st.ecm_mode, r.items[i].mode_code) << int(r.variant) << " " << i;
            // The position is stored beside the code because the two differ once a menu leaves
            // items out: System_Backup has code 3, but it is item 3 in variant 0, item 2 in
            // variant 7 and item 1 in variant 6.
            EXPECT_EQ(b.st.ecm_mode_item, i) << int(r.variant);
            // The main-menu line is back on row 22.
            EXPECT_EQ(b.row_text(22).substr(1, 9), "Configure") << int(r.variant);

            const ModeMenu& menu = mode_menu(r.variant);
            EXPECT_EQ(std::string(menu.title), r.title) << int(r.variant);
            // A menu with too few items has to end the test here, since menu.items[i] below could
            // reach past them.
            ASSERT_EQ(menu.item_count, r.items.size()) << int(r.variant);
            const ModeItem& item = menu.items[i];
            // Columns count from the start of the title. Its prefix with two blanks takes 11
            // characters, so Aldl is at column 11 with length 4, and Diagnostic at 11 + 4 + 2 =
            // 17.
            EXPECT_EQ(std::string(menu.title).substr(item.col, item.len), r.items[i].text)
                << int(r.variant) << " " << i;
            EXPECT_EQ(std::string(item.help), r.items[i].help);
        }
    }
}

TEST(EcmModes, MenuStartsAtTheLastItemAndShowsItsHelp) {
    test::Bench b;
    b.st.mode_variant = 7;
    b.st.ecm_mode_item = 2;
    // The menu is gone once choose_ecm_mode returns, because row 22 gets the main-menu line back.
    // This keyboard copies both rows at the moment a key is asked for, then passes the request on
    // to the bench's queue.
    struct Peek : platform::Keyboard {
        test::Bench& b;
        std::string help, title;
        explicit Peek(test::Bench& bench) : b(bench) {}
        platform::Key read_key() override {
            title = b.row_text(22);
            help = b.row_text(23);
            return b.keys.read_key();
        }
        bool key_available() override { return b.keys.key_available(); }
    } peek(b);
    // Peek replaces the bench's keyboard, while screen, machine and state stay shared, so the
    // result can still be read from b.
    platform::Platform pf{b.video, peek, b.machine, b.dos};
    Context cx{b.st, pf};
    // Enter without a move takes the preselected item, index 2 of variant 7, whose mode code is 3.
    b.keys.push(platform::scan::kEnter, 0x0D);
    choose_ecm_mode(cx);
    EXPECT_EQ(peek.title.substr(0, 42), "ECM MODE:  Aldl  Diagnostic  System_Backup");
    EXPECT_EQ(peek.help.substr(0, 29), "Enable ECM system backup mode");
    EXPECT_EQ(b.st.ecm_mode, 3);
}

TEST(EcmModes, ModeLinesOnTheDataRegister) {
    struct Row {
        u8 variant, link_type, ecm_mode;
        // An int, so that -1 stays apart from any value the register can hold, FFh included.
        int data;  // -1: error 60, nothing written
        const char* what;
    } rows[] = {
        {0, 1, 0, 0x82, "Aldl, link type 1: receiver enable 80h"},
        {0, 1, 1, 0x84, "Diagnostic"},
        {2, 1, 2, 0x80, "Normal: no mode bit"},
        {0, 2, 3, 0x41, "System_Backup, link type 2: enable 40h"},
        {6, 2, 3, 0x41, "variant 6's second item is System_Backup"},
        {4, 5, 0, 0x02, "8192 baud: no receiver enable"},
        {0, 1, 4, -1, "a mode code above 3"},
        {3, 3, 0, -1, "link type 3 without a generator variant"},
        {0, 4, 0, -1, "link type 4 without a generator variant"},
        {5, 1, 3, -1, "variant 5 has no mode 3"},
    };
    for (const Row& r : rows) {
        test::Bench b;
        b.st.mode_variant = r.variant;
        b.st.link_type = r.link_type;
        b.st.ecm_mode = r.ecm_mode;
        bind_line_drivers(b.cx);
        // AAh is not an expected result in any row, so a register that still holds it was not
        // written.
        b.machine.set_port_value(0x378, 0xAA);
        b.machine.set_port_value(0x37A, 0xAA);
        // The key has to be queued before the call, because the error waits for it inside
        // set_mode_lines.
        if (r.data < 0) b.keys.push(platform::scan::kEsc, 0x1B);
        const u8 result = set_mode_lines(b.cx);
        if (r.data < 0) {
            EXPECT_EQ(result, err::kModeSelection) << r.what;
            EXPECT_EQ(b.st.status, err::kModeSelection) << r.what;
            EXPECT_EQ(b.keys.pending(), 0u) << r.what << ": the error waits for Esc";
            EXPECT_EQ(b.machine.port_value(0x378), 0xAA) << r.what;
            EXPECT_EQ(b.machine.port_value(0x37A), 0xAA) << r.what;
        } else {
            EXPECT_EQ(result, kStatusOk) << r.what;
            // The value joins the receiver enable and the mode bit: 80h + 04h = 84h for Diagnostic
            // on link type 1, 40h + 01h = 41h for System_Backup on link type 2.
            EXPECT_EQ(b.machine.port_value(0x378), r.data) << r.what;
            EXPECT_EQ(b.machine.port_value(0x37A), 0x00) << r.what;
        }
        // Releasing ends the same way after a refused mode as after an accepted one. The port
        // inverts control bits 0, 1 and 3, so 0Bh puts the four control outputs low.
        release_mode_lines(b.cx);
        EXPECT_EQ(b.machine.port_value(0x378), 0x00);
        EXPECT_EQ(b.machine.port_value(0x37A), 0x0B);
    }
}

}  // namespace
}  // namespace korvex
