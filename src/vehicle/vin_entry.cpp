/*
 * Draws the VIN explanation with its row of 17 boxes and lets the user type into them. The picture
 * is kept as UTF-8 and turned into code page 437 when drawn. enter_vin edits st.vin directly and
 * redraws a box after each change, placing characters by vin_box_column, so picture, box row and
 * column formula must be changed together. The introduction has to be on the screen before entry
 * starts, as enter_vin draws the characters but not the boxes.
 */
#include "vehicle/vin_entry.h"

#include <string>
#include <string_view>

#include "shell/screen.h"

namespace korvex {
namespace {

// The picture's line characters in code page 437.
std::string to_cp437(std::string_view utf8) {
    // from is a multi-byte UTF-8 sequence and to is one byte, so a converted line has one byte per
    // screen column.
    struct Map {
        std::string_view from;
        char to;
    };
    static constexpr Map kLines[] = {
        {"╔", '\xC9'}, {"═", '\xCD'}, {"╦", '\xCB'}, {"╗", '\xBB'}, {"║", '\xBA'},
        {"╚", '\xC8'}, {"╤", '\xD1'}, {"╩", '\xCA'}, {"╝", '\xBC'}, {"│", '\xB3'},
        {"└", '\xC0'}, {"─", '\xC4'}, {"┬", '\xC2'}, {"┘", '\xD9'}, {"┴", '\xC1'},
    };
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        bool mapped = false;
        for (const Map& m : kLines)
            if (utf8.substr(i, m.from.size()) == m.from) {
                out += m.to;
                i += m.from.size();
                mapped = true;
                break;
            }
        // Text outside the table is copied byte by byte, which suits the plain ASCII labels.
        if (!mapped) out += utf8[i++];
    }
    return out;
}

constexpr const char* kIntroduction[] = {
    "Before this diagnostic session can begin, KORVEX needs specific information",
    "about the vehicle to be tested.  This information is contained in the Vehicle",
    "Identification (VIN) Number.  On GM cars this number is usually located on a",
    "plate attached to the top left side of the vehicle's instrument panel and can",
    "be easily seen by looking down through the windshield from the outside of the",
    "vehicle.  If you have difficulty in locating this number please consult an",
    "appropriate service or owner's manual.",
};

// Drawn from row 9, column 5. The second line therefore lands in row 10, kVinBoxRow, and the
// middle of the first box in column 5 + 2 = 7, which is vin_box_column(0).
constexpr const char* kPicture[] = {
    "╔═══╦═══╦═══╦═══╦═══╦═══╦═══╦═══╦═══╦═══╦═══╦═══╦═══╦═══╦═══╦═══╦═══╗",
    "║   ║   ║   ║   ║   ║   ║   ║   ║   ║   ║   ║   ║   ║   ║   ║   ║   ║",
    "╚═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╩═╤═╝",
    "  │   │   │   └─┬─┘   └─┬─┘   │   │   │   │   └───┴───┴─┬─┴───┴───┘",
    "  C   P   M     │       │     E   │   Y   │             │",
    "  o   r   a     │       B     n   │   e   │    Production Sequence",
    "  u   o   k     │       o     g   │   a   │",
    "  n   d   e     │       d     i   │   r   └─ Manufacturing Plant",
    "  t   u         │       y     n   │",
    "  r   c         │             e   └─ Check digit",
    "  y   e         │",
    "      r         └─ Car Line / Series",
};

// Letter and digit keys of the main keyboard in scan-code order, 02h..32h; '\0'
// marks the scan codes between the rows that are not letters or digits.
using namespace std::string_view_literals;
// The sv suffix keeps the embedded zeros; as a plain C string the table would end after the digit
// row.
constexpr std::string_view kScanChars =
    "1234567890\0\0\0\0"   // 02h..0Fh
    "QWERTYUIOP\0\0\0\0"   // 10h..1Dh
    "ASDFGHJKL\0\0\0\0\0"  // 1Eh..2Bh
    "ZXCVBNM"sv;           // 2Ch..32h
// Checks the total length, 14 + 14 + 14 + 7 = 49, since a missing filler would shift the keys
// after it.
static_assert(kScanChars.size() == 0x33 - 0x02);

void show_entry_prompt(Context& cx, const char* text) {
    clear_row_24_inverse(cx);
    write_inverse_at(cx, 24, 10, text);
    show_command_prompt(cx);
}

// An unfilled position is drawn as a blank, which also wipes what the box showed before.
void show_vin_char(Context& cx, int p) {
    char text[2] = {cx.st.vin[p] == '\0' ? ' ' : cx.st.vin[p], '\0'};
    put_string_at(cx, kVinBoxRow, vin_box_column(p), text);
}

void place_cursor(Context& cx, int p) {
    cx.st.cursor_row = kVinBoxRow;
    cx.st.cursor_col = static_cast<u8>(vin_box_column(p));
    set_cursor(cx);
}

}  // namespace

// For example scan 15h gives index 13h, 19, which is 'Y'. The fillers return 0 just as codes
// outside the table do.
char vin_char_for_scan(u8 scan) {
    if (scan < 0x02 || scan >= 0x02 + kScanChars.size()) return 0;
    return kScanChars[scan - 0x02];
}

void show_vin_introduction(Context& cx) {
    cx.st.direct_video = 1;
    for (int r = 0; r < 7; ++r) put_string_at(cx, r, 0, kIntroduction[r]);
    put_string_at(cx, 8, 26, "GM Passenger Car VIN system");
    for (int r = 0; r < 12; ++r) put_string_at(cx, 9 + r, 5, to_cp437(kPicture[r]).c_str());
    cx.st.direct_video = 0;
}

// Starts from what vin already holds, so an earlier entry can be corrected. Typing changes vin at
// once and Esc does not restore it. Enter is taken at any position without checking that the boxes
// are filled.
u8 enter_vin(Context& cx) {
    show_entry_prompt(cx, "ENTER YOUR VEHICLE IDENTIFICATION NUMBER or PRESS \"Esc\" TO EXIT");
    cursor_block(cx);
    for (int p = 0; p < kVinLength; ++p) show_vin_char(cx, p);
    // Needs room for 18 characters in vin.
    cx.st.vin[kVinLength] = '\0';
    int p = 0;
    u8 result = kStatusOk;
    for (;;) {
        place_cursor(cx, p);
        const platform::Key key = read_key(cx);
        if (key.scan == platform::scan::kEsc) {
            result = kStatusCancelled;
            break;
        }
        if (key.scan == platform::scan::kEnter) break;
        // Backspace moves like the left arrow and erases nothing; a character is changed by typing
        // over it.
        if (key.scan == platform::scan::kBackspace || key.scan == platform::scan::kLeft) {
            if (p == 0)
                beep(cx);
            else
                --p;
        } else if (key.scan == platform::scan::kRight) {
            if (p == kVinLength - 1)
                beep(cx);
            else
                ++p;
        } else if (const char c = vin_char_for_scan(key.scan); c != 0) {
            cx.st.vin[p] = c;
            show_vin_char(cx, p);
            if (p < kVinLength - 1)
                ++p;
            else
                show_entry_prompt(cx, "PRESS \"Enter\" TO CONTINUE or PRESS \"Esc\" TO EXIT");
        } else {
            beep(cx);
        }
    }
    // Enter and Esc both leave through here, so the block cursor does not outlive the entry.
    cursor_normal(cx);
    return result;
}

}  // namespace korvex
