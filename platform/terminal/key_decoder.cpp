/*
 * Matches the front of a byte buffer against escape sequences and plain characters, one result per
 * call: a key, bytes to skip, or a request for more input. decode_key branches on the first byte;
 * csi and ss3 parse what follows ESC [ and ESC O and pass the final letter or number to cursor_key
 * or tilde_key. No state survives a call, so after a need-more result the caller passes the same
 * bytes again with later ones appended. Consumed counts are measured from the ESC, not from the
 * part a helper sees.
 */
#include "platform/terminal/key_decoder.h"

#include <cstdint>

#include "platform/pc_keys.h"

namespace korvex::platform {
namespace {

constexpr std::uint8_t kDelete = 0x53;
constexpr std::uint8_t kInsert = 0x52;

Decoded key(std::uint8_t scan, std::uint8_t ch, std::size_t consumed) {
    return {Decoded::Kind::kKey, Key{scan, ch}, consumed};
}
Decoded ignored(std::size_t consumed) {
    return {Decoded::Kind::kIgnored, {}, consumed};
}
Decoded need_more() {
    return {Decoded::Kind::kNeedMore, {}, 0};
}

// The final letter of a cursor-key sequence ("A" up ...), with Ctrl held or not.
Decoded cursor_key(char final, bool ctrl, std::size_t consumed) {
    // Ctrl changes the result only for C and D; the other letters give the same code with or
    // without it.
    switch (final) {
        case 'A':
            return key(scan::kUp, 0, consumed);
        case 'B':
            return key(scan::kDown, 0, consumed);
        case 'C':
            return key(ctrl ? scan::kCtrlRight : scan::kRight, 0, consumed);
        case 'D':
            return key(ctrl ? scan::kCtrlLeft : scan::kLeft, 0, consumed);
        case 'H':
            return key(scan::kHome, 0, consumed);
        case 'F':
            return key(scan::kEnd, 0, consumed);
        case 'P':
            return key(0x3B, 0, consumed);  // F1 to F4 as SS3 P to S
        case 'Q':
            return key(0x3C, 0, consumed);
        case 'R':
            return key(0x3D, 0, consumed);
        case 'S':
            return key(0x3E, 0, consumed);
        case 'c':
            return key(scan::kCtrlRight, 0, consumed);  // rxvt Ctrl+arrows
        case 'd':
            return key(scan::kCtrlLeft, 0, consumed);
        default:
            return ignored(consumed);
    }
}

// "ESC [ n ~" keys of the VT220 family.
Decoded tilde_key(int n, std::size_t consumed) {
    switch (n) {
        case 1:
        case 7:
            return key(scan::kHome, 0, consumed);
        case 4:
        case 8:
            return key(scan::kEnd, 0, consumed);
        case 2:
            return key(kInsert, 0, consumed);
        case 3:
            return key(kDelete, 0, consumed);
        case 5:
            return key(scan::kPgUp, 0, consumed);
        case 6:
            return key(scan::kPgDn, 0, consumed);
        case 11:
            return key(0x3B, 0, consumed);
        case 12:
            return key(0x3C, 0, consumed);
        case 13:
            return key(0x3D, 0, consumed);
        case 14:
            return key(0x3E, 0, consumed);
        case 15:
            return key(0x3F, 0, consumed);
        case 17:
            return key(0x40, 0, consumed);
        case 18:
            return key(0x41, 0, consumed);
        case 19:
            return key(0x42, 0, consumed);
        case 20:
            return key(0x43, 0, consumed);
        case 21:
            return key(0x44, 0, consumed);
        default:
            return ignored(consumed);
    }
}

Decoded csi(std::string_view in) {
    // in starts after "ESC [".
    std::size_t i = 0;
    // Tested before the loop because '[' (5Bh) lies in the range of final bytes: the loop would
    // end the sequence there and leave the letter to be decoded as typed text.
    if (!in.empty() && in[0] == '[') {  // Linux console F1 to F5: ESC [ [ A..E
        if (in.size() < 2) return need_more();
        char c = in[1];
        // ESC [ [ C gives 3Bh + 2 = 3Dh, with 4 bytes taken: the ESC, both brackets and the
        // letter.
        if (c >= 'A' && c <= 'E') return key(static_cast<std::uint8_t>(0x3B + (c - 'A')), 0, 4);
        return ignored(4);
    }
    int params[4] = {0, 0, 0, 0};
    int count = 0;
    while (i < in.size()) {
        char c = in[i];
        if (c >= '0' && c <= '9') {
            if (count == 0) count = 1;
            // Digits are dropped once the value has reached 1000, so it stops at 9999 at most and
            // a long run of digits cannot overflow the int.
            if (params[count - 1] < 1000) params[count - 1] = params[count - 1] * 10 + (c - '0');
        } else if (c == ';') {
            if (count == 0) count = 1;
            // Further parameters run together in the last slot, which keeps the index in bounds;
            // only the first two are used below.
            if (count < 4) ++count;
        } else if (c >= 0x40 && c <= 0x7E) {
            // i is the index of the final byte after "ESC [", so the two prefix bytes and the
            // final byte itself add 3: ESC [ 1 ; 5 C has i = 3 and takes 6.
            std::size_t consumed = i + 3;
            // The second parameter is 1 plus a bit mask in which 4 is Ctrl: 5 gives 4 (Ctrl), 2
            // gives 1 (Shift, no Ctrl).
            bool ctrl = count >= 2 && ((params[1] - 1) & 4) != 0;
            if (c == '~') return tilde_key(params[0], consumed);
            if (count == 1 && (c == 'C' || c == 'D')) ctrl = params[0] == 5;  // ESC [ 5 D
            return cursor_key(c, ctrl, consumed);
        } else if (c < 0x20 || c > 0x7E) {
            // The offending byte is not counted, so the next call starts with it; it may be the
            // ESC of a new sequence.
            return ignored(i + 2);  // broken sequence: drop what came so far
        }
        ++i;
    }
    return need_more();
}

Decoded ss3(std::string_view in) {
    // in starts after "ESC O"; a modifier digit may come first (ESC O 5 D).
    std::size_t i = 0;
    // Each digit overwrites the flag, so the last one before the letter decides.
    bool ctrl = false;
    while (i < in.size() && in[i] >= '0' && in[i] <= '9') ctrl = in[i++] == '5';
    if (i >= in.size()) return need_more();
    if (in[i] == 'M') return key(scan::kEnter, 0x0D, i + 3);  // keypad Enter
    return cursor_key(in[i], ctrl, i + 3);
}

}  // namespace

Decoded decode_key(std::string_view input, bool final) {
    auto b = static_cast<std::uint8_t>(input[0]);
    if (b == 0x1B) {
        if (input.size() == 1) return final ? key(scan::kEsc, 0x1B, 1) : need_more();
        char next = input[1];
        Decoded d;
        if (next == '[')
            d = csi(input.substr(2));
        else if (next == 'O')
            d = ss3(input.substr(2));
        else
            return key(scan::kEsc, 0x1B, 1);  // Esc, then the next key on its own
        // Only the ESC is taken from an unfinished sequence; the bytes behind it are decoded as
        // keys of their own by later calls.
        if (d.kind == Decoded::Kind::kNeedMore && final) return key(scan::kEsc, 0x1B, 1);
        return d;
    }
    // Terminals differ in which of these two bytes the Backspace key sends.
    if (b == 0x7F || b == 0x08) return key(scan::kBackspace, 0x08, 1);
    if (b == 0x0D || b == 0x0A) return key(scan::kEnter, 0x0D, 1);
    if (b < 0x80) {
        if (auto k = key_for_char(b)) return key(k->scan, k->ch, 1);
        // A character without a key is still consumed, or the caller's loop would meet it again
        // and never advance.
        return ignored(1);
    }
    // A UTF-8 character: no key of the PC keyboard; skip all its bytes.
    std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (input.size() < len && !final) return need_more();
    // At a timeout a cut-off character takes what is there: 2 bytes of a 3-byte one consume 2, not
    // 3.
    return ignored(len < input.size() ? len : input.size());
}

}  // namespace korvex::platform
