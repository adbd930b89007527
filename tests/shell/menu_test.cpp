// Bar menus, the remote button and the entry lines, on the unit bench.
#include "shell/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pc_keys.h"
#include "shell/screen.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

namespace scan = platform::scan;

// Three items on one line: "TEST:  Alpha  Beta  Gamma".
const MenuBar kMenu{
    "TEST:  Alpha  Beta  Gamma", {7, 14, 20}, {5, 4, 5}, {0x1E, 0x30, 0x22},
    "First$Second$Third$",       2,           1,
};

// Both halves of a key are queued, the scan code and the character, because menus go by the one
// and entry lines store the other. A failed ASSERT leaves only this helper, and the calling test
// goes on with the keys queued so far.
void type(test::Bench& b, std::string_view text) {
    for (char c : text) {
        const auto k = platform::key_for_char(static_cast<u8>(c));
        ASSERT_TRUE(k.has_value()) << c;
        b.keys.push(k->scan, k->ch);
    }
}

// Enter and Space get their characters; the others get 0, as a PC keyboard gives for arrow keys.
// Hotkeys pushed this way have no character, so a menu that accepts them must go by the scan code.
void press(test::Bench& b, const std::vector<u8>& scans) {
    for (u8 s : scans) b.keys.push(s, s == scan::kEnter ? 0x0D : s == scan::kSpace ? ' ' : 0);
}

// Runs until the keys run out; the screen then shows the state of the wait.
bool ran_out(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::ProgramTerminated&) {
        return true;
    }
    // Coming here means that f returned by itself and did not wait for another key.
    return false;
}

// Moves wrap at both ends. From item 2, Space goes to 0 and a second Space to 1, which Enter then
// takes. A hotkey needs no Enter, and a refused key beeps without moving the highlight.
TEST(RunMenu, MovesWrapsAndSelects) {
    struct Case {
        const char* what;
        u8 initial;
        std::vector<u8> keys;
        u8 item;
        int beeps;
    } cases[] = {
        {"Enter takes the first highlight", 1, {scan::kEnter}, 1, 0},
        {"Right on the last wraps to 0", 2, {scan::kRight, scan::kEnter}, 0, 0},
        {"Left on 0 wraps to the last", 0, {scan::kLeft, scan::kEnter}, 2, 0},
        {"Space moves like Right", 2, {scan::kSpace, scan::kSpace, scan::kEnter}, 1, 0},
        {"a hotkey selects at once", 0, {0x22}, 2, 0},
        {"Esc only beeps", 1, {scan::kEsc, scan::kEsc, scan::kEnter}, 1, 2},
        {"paging keys beep when paging is off", 0, {scan::kPgDn, scan::kUp, scan::kEnter}, 0, 2},
    };
    for (const auto& c : cases) {
        test::Bench b;
        MenuBar m = kMenu;
        // The descriptor is copied so that each case can start on its own item while kMenu keeps
        // its 1.
        m.initial_item = c.initial;
        press(b, c.keys);
        // Drawn from column 0, the title has its items at the very columns the descriptor names,
        // such as Beta at 14.
        put_string_at(b.cx, 22, 0, m.title);
        EXPECT_EQ(run_menu(b.cx, m), c.item) << c.what;
        EXPECT_EQ(b.machine.beeps(), c.beeps) << c.what;
        // An empty queue shows that no key was left unread, so the menu did not end before the
        // last one.
        EXPECT_EQ(b.keys.pending(), 0u) << c.what;
        // The highlight and the help line are gone afterwards.
        for (int col = 0; col < 80; ++col)
            EXPECT_EQ(b.video.read_cell(22, col).attr, 0x07) << c.what << col;
        EXPECT_EQ(b.row_text(23), std::string(80, ' ')) << c.what;
    }
}

// Right moves from item 1 to item 2, Gamma, and then the keys run out, which freezes the screen as
// the waiting menu shows it.
TEST(RunMenu, HighlightsTheItemAndShowsItsHelp) {
    test::Bench b;
    put_string_at(b.cx, 22, 0, kMenu.title);
    press(b, {scan::kRight});
    EXPECT_TRUE(ran_out([&] { run_menu(b.cx, kMenu); }));
    EXPECT_EQ(b.row_text(23).substr(0, 6), "Third ");
    // Gamma covers columns 20 to 24. The loop takes in 19 and 25 as well, to catch a highlight
    // that is one column too wide on either side.
    for (int col = 19; col <= 25; ++col)
        EXPECT_EQ(b.video.read_cell(22, col).attr, col >= 20 && col < 25 ? 0x70 : 0x07) << col;
    EXPECT_TRUE(b.video.cursor_hidden());
}

// Paging keys are handled inside the menu and do not end it, so each case needs Enter to come
// back. A key with no page to go to beeps and leaves data_page alone.
TEST(RunMenu, PagingKeys) {
    struct Case {
        const char* what;
        u8 page_before;
        u8 key;
        u8 page_after;
        int beeps;
    } cases[] = {
        {"PgUp on page 1 beeps", 1, scan::kPgUp, 1, 1},
        {"PgUp on page 2 goes to page 1", 2, scan::kPgUp, 1, 0},
        {"PgDn without a second page beeps", 1, scan::kPgDn, 1, 1},
    };
    for (const auto& c : cases) {
        test::Bench b;
        b.st.menu_paging = 1;
        b.st.data_page = c.page_before;
        press(b, {c.key, scan::kEnter});
        run_menu(b.cx, kMenu);
        EXPECT_EQ(b.st.data_page, c.page_after) << c.what;
        EXPECT_EQ(b.machine.beeps(), c.beeps) << c.what;
    }
}

// The same Up key beeps in the table above where stepping is off. Here it is taken silently, and
// the highlight stays where it was.
TEST(RunMenu, SteppingKeysAreTakenWhileSteppingIsOn) {
    test::Bench b;
    b.st.menu_stepping = 1;
    press(b, {scan::kUp, scan::kDown, scan::kEnter});
    EXPECT_EQ(run_menu(b.cx, kMenu), kMenu.initial_item);
    EXPECT_EQ(b.machine.beeps(), 0);
}

// A serial port whose CTS input follows DTR while the button is held.
class ButtonMachine : public platform::InertMachine {
  public:
    // The button is a contact between DTR and CTS, so pressing it shows on CTS only while the
    // program drives DTR high.
    bool pressed = false;
    // CTS held high by something else, whatever DTR does.
    bool cts_stuck = false;
    std::uint8_t in8(std::uint16_t port) override {
        // The inert machine is asked first, and its value is kept for every port except modem
        // status.
        const std::uint8_t v = InertMachine::in8(port);
        if (port != platform::port::kCom1ModemStatus) return v;
        // Bit 0 of modem control is DTR, and 0x10 in modem status is CTS. With the button pressed
        // and DTR low the result is therefore 0.
        const bool dtr = (port_value(platform::port::kCom1ModemControl) & 1) != 0;
        return (cts_stuck || (pressed && dtr)) ? 0x10 : 0x00;
    }
};

// Keys that come only after the program has asked this many times.
class LateKeyboard : public test::QueueKeyboard {
  public:
    // How many more times the keyboard still answers that no key is there.
    unsigned hold = 0;
    bool key_available() override {
        // The comma counts down and then answers no. With hold at 2, two questions get no, and the
        // third sees the queue.
        if (hold > 0) return --hold, false;
        return QueueKeyboard::key_available();
    }
};

// Bench brings its own keyboard and machine, so this one is put together by hand with the late
// keyboard and the button. The platform takes the four devices above it, and the context takes the
// state and the platform.
struct ButtonBench {
    platform::TextVideo video;
    LateKeyboard keys;
    ButtonMachine machine;
    test::NoDos dos;
    platform::Platform pf{video, keys, machine, dos};
    ProgramState st;
    Context cx{st, pf};
};

// The highlight starts on Other, item 1, and no key is queued. A result of 0 therefore shows that
// the button acts as the L hotkey; if it acted as Enter, the result would be 1.
TEST(RunMenu, RemoteButtonCountsAsL) {
    const MenuBar link{"MAIN:  Link  Other", {7, 13}, {4, 5}, {0x26, 0x18}, "Link$Other$", 1, 1};
    ButtonBench b;
    b.st.remote_button = 1;
    b.machine.pressed = true;
    EXPECT_EQ(run_menu(b.cx, link), 0);
    EXPECT_EQ(b.st.remote_button, 1);  // stays armed for the command it started
    EXPECT_EQ(b.machine.port_value(platform::port::kCom1ModemControl), 0);  // lamp off
}

// The line is high all the time, so taking it for the button would give Link, 0, before the keys
// were looked at. Right and Enter give Other, 1, and using a key also switches the button off.
TEST(RunMenu, KeyWinsOverAStuckLineAndDisarms) {
    const MenuBar link{"MAIN:  Link  Other", {7, 13}, {4, 5}, {0x26, 0x18}, "Link$Other$", 1, 0};
    ButtonBench b;
    b.st.remote_button = 1;
    b.machine.cts_stuck = true;  // CTS high with DTR low: not the button
    b.keys.push(scan::kRight);
    b.keys.push(scan::kEnter, 0x0D);
    EXPECT_EQ(run_menu(b.cx, link), 1);
    EXPECT_EQ(b.st.remote_button, 0);
}

// Every 2000 polls of a released button the lamp's pattern turns one step;
// polls that find CTS driven by something else do not count.
TEST(RunMenu, LampBlinksOnlyWhileTheLineIsFree) {
    const MenuBar link{"MAIN:  Link  Other", {7, 13}, {4, 5}, {0x26, 0x18}, "Link$Other$", 1, 0};
    struct Case {
        bool cts_stuck;
        unsigned polls;
        // One turn makes 0xAA of 0x55 and the next makes 0x55 again. So 1999 polls change nothing,
        // 2000 turn it once and 4000 twice; with the line stuck, 2500 polls count for nothing.
        u8 pattern;
    } cases[] = {{false, 1999, 0x55}, {false, 2000, 0xAA}, {false, 4000, 0x55}, {true, 2500, 0x55}};
    for (const auto& c : cases) {
        ButtonBench b;
        b.st.remote_button = 1;
        b.st.remote_blink_pattern = 0x55;
        b.machine.cts_stuck = c.cts_stuck;
        // The keyboard holds Enter back for this many polls, which fixes how often the menu looks
        // at the line before it ends.
        b.keys.hold = c.polls;
        b.keys.push(scan::kEnter, 0x0D);
        EXPECT_EQ(run_menu(b.cx, link), 0);
        // The braces turn the bytes into numbers, so a failure prints values and not characters.
        EXPECT_EQ(int{b.st.remote_blink_pattern}, int{c.pattern})
            << c.polls << " stuck " << c.cts_stuck;
    }
}

// The list holds three texts, so any number beyond 3 ends on a '$', which reads as an empty text.
// Up to 253 that happens silently; 254 is reported as an error as well.
TEST(NthText, CountsFromOneAndStopsAtTheEnd) {
    test::Bench b;
    const char* list = "a$bb$c$";
    EXPECT_EQ(std::string(nth_text(b.cx, list, 2)).substr(0, 2), "bb");
    EXPECT_EQ(nth_text(b.cx, list, 3)[0], 'c');
    EXPECT_EQ(nth_text(b.cx, list, 4)[0], '$');
    EXPECT_EQ(nth_text(b.cx, list, 253)[0], '$');
    EXPECT_EQ(b.st.status, kStatusOk);
    // The error for 254 waits for this Esc. The file name is set too, because nth_text takes no
    // name and the state is where a report can find one.
    b.keys.push(scan::kEsc, 0x1B);
    std::copy_n("GMSYST.INF", 10, b.st.current_filename.begin());
    EXPECT_EQ(nth_text(b.cx, list, 254)[0], '$');
    EXPECT_EQ(b.st.status, kStatusCancelled);
    EXPECT_EQ(b.machine.beeps(), 1);
}

std::string name_of(const test::Bench& b) {
    return b.st.current_filename.data();
}

// Refused characters beep and leave the line as it is, so "a. b" becomes "ab" with two beeps.
// Backslash and colon are accepted, which lets a whole path with its drive be typed.
TEST(EnterFilename, TypingAndCorrecting) {
    struct Case {
        const char* what;
        const char* typed;
        bool backspace_after;
        const char* more;
        const char* name;
        int beeps;
    } cases[] = {
        {"Backspace removes the last character", "data1", true, "2", "data2", 0},
        {"full stop and blank are refused", "a. b", false, "", "ab", 2},
        {"lower case stays lower case", "Run9", false, "", "Run9", 0},
        {"all the punctuation", "&#@!%`'()-_/\\:", false, "", "&#@!%`'()-_/\\:", 0},
    };
    for (const auto& c : cases) {
        test::Bench b;
        type(b, c.typed);
        if (c.backspace_after) b.keys.push(scan::kBackspace, 0x08);
        type(b, c.more);
        b.keys.push(scan::kEnter, 0x0D);
        EXPECT_EQ(enter_filename(b.cx), kStatusOk) << c.what;
        EXPECT_EQ(name_of(b), c.name) << c.what;
        EXPECT_EQ(b.machine.beeps(), c.beeps) << c.what;
        // The prompt takes ten columns. One column past the name is compared too, so a character
        // left over from a longer entry would show.
        EXPECT_EQ(b.row_text(21).substr(0, 10 + std::string(c.name).size() + 1),
                  std::string("FILENAME: ") + c.name + " ")
            << c.what;
    }
}

TEST(EnterFilename, PromptLine) {
    test::Bench b;
    EXPECT_TRUE(ran_out([&] { enter_filename(b.cx); }));
    EXPECT_EQ(b.row_text(24).substr(0, 43), "COMMAND=> ENTER FILENAME THEN PRESS \"Enter\"");
    // These 19 characters start at column 61 and so end at column 79, the right edge.
    EXPECT_EQ(b.row_text(24).substr(61), "PRESS \"Esc\" TO EXIT");
    EXPECT_EQ(b.video.read_cell(24, 12).attr, 0x70);
    EXPECT_EQ(b.video.cursor_row(), 21);
    // The cursor waits at the first column after the ten characters of the prompt.
    EXPECT_EQ(b.video.cursor_col(), 10);
    EXPECT_TRUE(b.video.cursor_is_block());
}

// Every way out without a name gives the same status and clears row 21. Enter on an empty line
// counts as cancelling, not as a refused key.
TEST(EnterFilename, CancelAndEmptyKeys) {
    struct Case {
        const char* what;
        const char* typed;
        u8 last;
        int beeps;
    } cases[] = {
        {"Esc cancels", "abc", scan::kEsc, 0},
        {"Enter with no name cancels", "", scan::kEnter, 0},
        {"Backspace with no name beeps", "", scan::kBackspace, 1},
    };
    for (const auto& c : cases) {
        test::Bench b;
        type(b, c.typed);
        b.keys.push(c.last, c.last == scan::kEsc ? 0x1B : c.last == scan::kEnter ? 0x0D : 0x08);
        // Backspace on an empty line just beeps and the entry goes on, so this case needs Esc to
        // end it.
        if (c.last == scan::kBackspace) b.keys.push(scan::kEsc, 0x1B);
        EXPECT_EQ(enter_filename(b.cx), kStatusCancelled) << c.what;
        EXPECT_EQ(b.st.status, kStatusCancelled) << c.what;
        EXPECT_EQ(b.row_text(21), std::string(80, ' ')) << c.what;
        EXPECT_EQ(b.machine.beeps(), c.beeps) << c.what;
    }
}

// The line holds 60 characters, from column 10 to column 69. After 59 letters a, the b takes the
// last place with a beep, and the c replaces it there with another beep.
TEST(EnterFilename, SixtiethCharacterIsTypedOver) {
    test::Bench b;
    type(b, std::string(59, 'a') + "bc");
    b.keys.push(scan::kEnter, 0x0D);
    EXPECT_EQ(enter_filename(b.cx), kStatusOk);
    EXPECT_EQ(name_of(b), std::string(59, 'a') + "c");
    EXPECT_EQ(b.machine.beeps(), 2);  // at the 60th character and at the one that replaced it
    EXPECT_EQ(b.video.read_cell(21, 69).ch, 'c');
    // The column after the last place stays blank, so the extra character did not spill over.
    EXPECT_EQ(b.video.read_cell(21, 70).ch, ' ');
}

// Names N1..N9 in the pick list: eight on row 1, the ninth on row 2.
void fill_list(test::Bench& b, int count) {
    b.st.file_list_count = static_cast<u8>(count);
    for (int i = 0; i < count; ++i) {
        const std::string n = "N" + std::to_string(i + 1);
        // Each name has a slot of nine bytes in the list, so N2 starts at 9 and N9 at 72.
        std::copy(n.begin(), n.end(), b.st.file_list.begin() + i * 9);
        // Names stand ten columns apart, eight to a row from row 1. Index 7 is at row 1, column
        // 70, and index 8 at row 2, column 0.
        put_string_at(b.cx, 1 + i / 8, (i % 8) * 10, n.c_str());
    }
}

// Down adds eight to the pick and is refused if no name is there: from N1 it reaches N9, from N2
// it would need a tenth name. Left and Right move by one and cross the ends of rows, so N8 and N9
// are neighbours.
TEST(EnterFilenameWithList, ArrowsMoveThePick) {
    struct Case {
        const char* what;
        std::vector<u8> keys;
        const char* name;
        int beeps;
    } cases[] = {
        {"the first name is offered", {}, "N1", 0},
        {"Down from the first goes to the ninth", {scan::kDown}, "N9", 0},
        {"Down from the second beeps", {scan::kRight, scan::kDown}, "N2", 1},
        {"Up on the first row beeps", {scan::kUp}, "N1", 1},
        {"Left at the first name beeps", {scan::kLeft}, "N1", 1},
        {"Right at column 70 goes to the next row",
         {scan::kDown, scan::kLeft, scan::kRight},
         "N9",
         0},
        {"Right at the last name beeps", {scan::kDown, scan::kRight}, "N9", 1},
        {"Left at column 0 goes to the row above", {scan::kDown, scan::kLeft}, "N8", 0},
    };
    for (const auto& c : cases) {
        test::Bench b;
        fill_list(b, 9);
        press(b, c.keys);
        // Enter takes the pick as it stands, so a case without any moves returns the first name.
        b.keys.push(scan::kEnter, 0x0D);
        EXPECT_EQ(enter_filename_with_list(b.cx), kStatusOk) << c.what;
        EXPECT_EQ(name_of(b), c.name) << c.what;
        EXPECT_EQ(b.machine.beeps(), c.beeps) << c.what;
        // The line below the list follows the pick, and its highlight marks the name as offered
        // rather than typed.
        EXPECT_EQ(b.row_text(21).substr(0, 13), std::string("FILENAME: ") + c.name + " ") << c.what;
        EXPECT_EQ(b.video.read_cell(21, 10).attr, 0x70) << c.what;
        // Exactly one name of the list is highlighted: the pick.
        int highlighted = 0;
        for (int i = 0; i < 9; ++i)
            if (b.video.read_cell(1 + i / 8, (i % 8) * 10).attr == 0x70) ++highlighted;
        EXPECT_EQ(highlighted, 1) << c.what;
    }
}

// A first typed character drops the offered name instead of adding to it. The pick stays at N1
// meanwhile, so Right after "ab" gives N2.
TEST(EnterFilenameWithList, TypingReplacesThePick) {
    struct Case {
        const char* what;
        const char* typed;
        std::vector<u8> keys_after;
        u8 status;
        const char* name;
        int beeps;
    } cases[] = {
        {"a typed name replaces the pick", "x1", {}, kStatusOk, "x1", 0},
        {"typing after a move starts anew", "ab", {scan::kRight}, kStatusOk, "N2", 0},
        {"Backspace on a pick clears the line", "", {scan::kBackspace}, kStatusCancelled, "", 1},
        {"Backspace while typing removes one", "ab", {scan::kBackspace}, kStatusOk, "a", 0},
    };
    for (const auto& c : cases) {
        test::Bench b;
        fill_list(b, 9);
        type(b, c.typed);
        press(b, c.keys_after);
        b.keys.push(scan::kEnter, 0x0D);
        EXPECT_EQ(enter_filename_with_list(b.cx), c.status) << c.what;
        // On a cancelled entry the status is what counts, so the name is not compared.
        if (c.status == kStatusOk) {
            EXPECT_EQ(name_of(b), c.name) << c.what;
        }
        EXPECT_EQ(b.machine.beeps(), c.beeps) << c.what;
    }
}

// With no names there is nothing to move to, so Down beeps, but the line still takes a typed name.
TEST(EnterFilenameWithList, EmptyListTakesATypedName) {
    test::Bench b;
    press(b, {scan::kDown});
    type(b, "new");
    b.keys.push(scan::kEnter, 0x0D);
    EXPECT_EQ(enter_filename_with_list(b.cx), kStatusOk);
    EXPECT_EQ(name_of(b), "new");
    EXPECT_EQ(b.machine.beeps(), 1);
}

// Abort is item 0 and Overwrite item 1, with the highlight on Overwrite, so one Left is enough to
// reach Abort. The answer comes back both as the result and in the status.
TEST(ConfirmOverwrite, AsksAndRestoresTheBottomRows) {
    struct Case {
        const char* what;
        std::vector<u8> keys;
        u8 status;
    } cases[] = {
        {"Overwrite is offered first", {scan::kEnter}, kStatusOk},
        {"the A hotkey aborts", {0x1E}, kStatusCancelled},
        {"Esc beeps, Left and Enter abort",
         {scan::kEsc, scan::kLeft, scan::kEnter},
         kStatusCancelled},
    };
    for (const auto& c : cases) {
        test::Bench b;
        put_string_at(b.cx, 22, 0, "DISK:  Delete  Exit");
        put_string_at(b.cx, 24, 0, "COMMAND=>");
        // A place away from the rows the question uses, so a cursor left behind by the question
        // would be noticed.
        b.st.cursor_row = 3, b.st.cursor_col = 4;
        // Rows 22 and 24 are kept as text before the call, because the question writes over both
        // and has to put them back.
        const std::string row22 = b.row_text(22), row24 = b.row_text(24);
        press(b, c.keys);
        EXPECT_EQ(confirm_overwrite(b.cx), c.status) << c.what;
        EXPECT_EQ(b.st.status, c.status) << c.what;
        EXPECT_EQ(b.row_text(22), row22) << c.what;
        EXPECT_EQ(b.row_text(24), row24) << c.what;
        EXPECT_EQ(b.st.cursor_row, 3) << c.what;
        EXPECT_EQ(b.st.cursor_col, 4) << c.what;
    }
}

TEST(ConfirmOverwrite, Question) {
    test::Bench b;
    EXPECT_TRUE(ran_out([&] { confirm_overwrite(b.cx); }));
    EXPECT_EQ(b.row_text(22).substr(0, 24), "FILE:  Abort  Overwrite ");
    EXPECT_EQ(b.row_text(23).substr(0, 24), "Overwrite existing file ");
    EXPECT_EQ(b.row_text(24).substr(0, 44), "ATTENTION=> FILE BY THIS NAME ALREADY EXISTS");
    // Column 14 is the O of Overwrite: FILE: and two blanks take 7 columns, Abort and two more
    // blanks another 7.
    EXPECT_EQ(b.video.read_cell(22, 14).attr, 0x70);  // Overwrite highlighted
    EXPECT_EQ(b.machine.beeps(), 1);
}

// The cursor is set after the rows are drawn, because the marker starts at the cursor's row. Row
// 18 is there to show that the clearing stops at 17.
TEST(ListHelpers, MoreMarkerAndClearedRows) {
    test::Bench b;
    put_string_at(b.cx, 16, 0, "sixteen");
    put_string_at(b.cx, 17, 0, "seventeen");
    put_string_at(b.cx, 18, 0, "eighteen");
    b.st.cursor_row = 6, b.st.cursor_col = 2;
    show_more_marker(b.cx);
    clear_rows_16_17(b.cx);
    std::string marker;
    // The marker runs down the last column, one letter to a row, from row 6 to row 10 with its
    // closing blank.
    for (int r = 6; r < 11; ++r) marker += static_cast<char>(b.video.read_cell(r, 79).ch);
    EXPECT_EQ(marker, "more ");
    EXPECT_EQ(b.st.cursor_row, 6);
    EXPECT_EQ(b.st.cursor_col, 2);
    EXPECT_EQ(b.row_text(16), std::string(80, ' '));
    EXPECT_EQ(b.row_text(17), std::string(80, ' '));
    EXPECT_EQ(b.row_text(18).substr(0, 8), "eighteen");
    move_to_list_top(b.cx);
    // Row 15 is where the list begins, directly above the two rows just cleared.
    EXPECT_EQ(b.st.cursor_row, 15);
    EXPECT_EQ(b.st.cursor_col, 0);
}

}  // namespace
}  // namespace korvex
