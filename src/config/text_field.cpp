// The one-line text field of the settings dialogs.
#include <string_view>

#include "config/configuration.h"
#include "shell/screen.h"

namespace korvex {

namespace {

// The file-name characters, the full stop, the blank, then the rest a subtitle
// may hold. "$" is missing on purpose: it ends every screen text. Each field
// accepts a leading part (kAcceptDigits, kAcceptVin, kAcceptPath, kAcceptAll).
constexpr std::string_view kSettingsChars =
    "1234567890"
    "QWERTYUIOPASDFGHJKLZXCVBNM"
    "abcdefghijklmnopqrstuvwxyz"
    "&#@!%`'()-_/\\:"
    "."
    " "
    "^*+={}[];~`,\"<>|?'";
static_assert(kSettingsChars.size() == kAcceptAll);

bool accepted(u8 ch, u8 accepted_count) {
    if (ch == 0) return false;
    return kSettingsChars.substr(0, accepted_count).find(static_cast<char>(ch)) !=
           std::string_view::npos;
}

void show_char(Context& cx, char ch) {
    const char text[2] = {ch, '\0'};
    put_string(cx, text);
}

}  // namespace

TextFieldResult enter_text_field(Context& cx, char* dest, u8 max_len, u8 accepted_count) {
    using namespace platform::scan;
    const u8 first_col = cx.st.cursor_col;
    const u8 last_col = static_cast<u8>(first_col + max_len - 1);
    u8 count = 0;
    set_cursor(cx);
    for (;;) {
        const platform::Key key = read_key(cx);
        if (key.scan == kEsc) return {0, kStatusCancelled};
        if (key.scan == kEnter) return {count, kStatusOk};
        if (key.scan == kBackspace || key.scan == kLeft) {
            if (count == 0) {
                beep(cx);
                continue;
            }
            // A full field keeps the cursor on its last cell, which holds the last character.
            const bool full = count == max_len;
            if (!full) --cx.st.cursor_col;
            show_char(cx, ' ');
            --count;
            set_cursor(cx);
            continue;
        }
        if (!accepted(key.ch, accepted_count)) {
            beep(cx);
            continue;
        }
        show_char(cx, static_cast<char>(key.ch));
        if (count == max_len) {
            dest[max_len - 1] = static_cast<char>(key.ch);
            set_cursor(cx);
            beep(cx);
            continue;
        }
        dest[count++] = static_cast<char>(key.ch);
        if (cx.st.cursor_col < last_col) ++cx.st.cursor_col;
        set_cursor(cx);
    }
}

}  // namespace korvex
