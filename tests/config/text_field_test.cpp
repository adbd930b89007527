// The one-line text field of the settings dialogs: typing, correcting, the
// full field and the accepted characters.
#include <gtest/gtest.h>

#include <string>

#include "config/configuration.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

using platform::scan::kBackspace;
using platform::scan::kEnter;
using platform::scan::kEsc;
using platform::scan::kLeft;

// Queues the keys without running anything, so it must be called before run(). The characters
// share one scan code, which means the field has to go by the character and not by the scan code.
void type(test::Bench& b, const std::string& s) {
    for (char c : s) b.keys.push(0x02, static_cast<u8>(c));
}

struct Outcome {
    TextFieldResult result;
    std::string text;    // dest[0 .. count-1]
    std::string screen;  // the field's cells
    int cursor_col;
    int beeps;
};

// The keys must be queued already and must end with Enter or Esc. The text is taken by the
// returned count and not up to a NUL, and max_len has to fit the 80 bytes of dest. The field
// starts at column 10, so a cursor column less 10 is the place within the field.
Outcome run(test::Bench& b, u8 max_len, u8 accepted) {
    char dest[80] = {};
    b.st.cursor_row = 22;
    b.st.cursor_col = 10;
    Outcome o;
    o.result = enter_text_field(b.cx, dest, max_len, accepted);
    o.text.assign(dest, o.result.count);
    o.screen = b.row_text(22).substr(10, max_len);
    o.cursor_col = b.video.cursor_col();
    o.beeps = b.machine.beeps();
    return o;
}

TEST(TextField, TypingAndCorrecting) {
    test::Bench b;
    type(b, "data1");
    b.keys.push(kBackspace);
    type(b, "2");
    b.keys.push(kEnter);
    const Outcome o = run(b, 40, kAcceptPath);
    EXPECT_EQ(o.result.status, kStatusOk);
    EXPECT_EQ(o.text, "data2");
    // The sixth cell must be blank: correcting the last character leaves nothing behind it.
    EXPECT_EQ(o.screen.substr(0, 6), "data2 ");
    // Five characters from column 10 leave the cursor at 10 + 5 = 15, on the next free cell.
    EXPECT_EQ(o.cursor_col, 15);
    EXPECT_EQ(o.beeps, 0);
}

// The fourth digit is not lost but takes the place of the third, and the beep tells the user so.
// The last cell is at 10 + 3 - 1 = 12.
TEST(TextField, FullFieldReplacesItsLastCharacterWithABeep) {
    test::Bench b;
    type(b, "123");
    type(b, "4");  // full: replaces the 3
    b.keys.push(kEnter);
    const Outcome o = run(b, 3, kAcceptDigits);
    EXPECT_EQ(o.text, "124");
    EXPECT_EQ(o.screen, "124");
    EXPECT_EQ(o.cursor_col, 12);  // stays on the last cell
    EXPECT_EQ(o.beeps, 1);
}

// On a full field the cursor already stands on the last character, so this key empties that cell
// without stepping back. The 9 then fills it, and no beep comes because the field was no longer
// full.
TEST(TextField, BackspaceOnAFullFieldBlanksTheLastCell) {
    test::Bench b;
    type(b, "123");
    b.keys.push(kLeft);  // Left works as Backspace
    type(b, "9");
    b.keys.push(kEnter);
    const Outcome o = run(b, 3, kAcceptDigits);
    EXPECT_EQ(o.text, "129");
    EXPECT_EQ(o.cursor_col, 12);
    EXPECT_EQ(o.beeps, 0);
}

TEST(TextField, RefusedKeysBeepAndStoreNothing) {
    test::Bench b;
    b.keys.push(kBackspace);  // nothing to remove
    type(b, "a.");            // neither is a digit
    b.keys.push(0x48);        // Up: no character
    type(b, "7");
    b.keys.push(kEnter);
    const Outcome o = run(b, 2, kAcceptDigits);
    EXPECT_EQ(o.text, "7");
    // One beep each for Backspace on the empty field, the letter, the full stop and Up. The 7 is
    // taken silently.
    EXPECT_EQ(o.beeps, 4);
}

// A refused character is skipped and typing goes on after it, so the path case loses its blank but
// keeps the C that follows. The widest set still refuses the dollar sign. A width of 70 keeps the
// full-field rule out of these cases.
TEST(TextField, AcceptedCharactersPerField) {
    struct Case {
        const char* typed;
        u8 accepted;
        const char* kept;
    } cases[] = {
        {"1aZ.", kAcceptDigits, "1"},
        {"1aZ. -", kAcceptVin, "1aZ"},
        {"C:\\A.B C", kAcceptPath, "C:\\A.BC"},
        {"A B^*+={}[];~`,\"<>|?'$", kAcceptAll, "A B^*+={}[];~`,\"<>|?'"},
    };
    for (const Case& c : cases) {
        test::Bench b;
        type(b, c.typed);
        b.keys.push(kEnter);
        EXPECT_EQ(run(b, 70, c.accepted).text, c.kept) << c.typed;
    }
}

TEST(TextField, EscCancelsAndEmptyEnterGivesNothing) {
    test::Bench b;
    type(b, "12");
    b.keys.push(kEsc);
    EXPECT_EQ(run(b, 5, kAcceptDigits).result.status, kStatusCancelled);

    // A second bench, so that no key or beep from the cancelled entry reaches this one.
    test::Bench e;
    e.keys.push(kEnter);
    const Outcome o = run(e, 5, kAcceptDigits);
    EXPECT_EQ(o.result.status, kStatusOk);
    // Enter on an empty field is a success with count 0. The caller has to look at the count to
    // tell it from a typed value.
    EXPECT_EQ(o.result.count, 0);
}

}  // namespace
}  // namespace korvex
