// Terminal bytes into PC keys: escape sequences of the common terminals, the
// lone Esc, control characters and bytes that are no key.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace korvex::platform {
namespace {

// Each row is a complete key at the start of the buffer. Keys without a character give ch = 0 and
// are told apart by the scan code alone. Ctrl with an arrow has a scan code of its own, while
// Shift is dropped: 1;2D gives the same 0x4B as a plain left arrow.
TEST(KeyDecoder, SequencesAndBytes) {
    struct Row {
        const char* what;
        // A hex escape in a literal takes in every hex digit that follows, so Esc before a digit
        // or one of the letters a to f would need a split literal.
        std::string bytes;
        std::uint8_t scan, ch;
        // The number of bytes the caller must drop before decoding again. For "ab" it is 1, which
        // leaves the b for the next call, and Esc followed by x likewise leaves the x.
        std::size_t consumed;
    } rows[] = {
        {"xterm up", "\x1b[A", 0x48, 0, 3},
        {"xterm down", "\x1b[B", 0x50, 0, 3},
        {"xterm right", "\x1b[C", 0x4D, 0, 3},
        {"xterm left", "\x1b[D", 0x4B, 0, 3},
        {"application up", "\x1bOA", 0x48, 0, 3},
        {"xterm home", "\x1b[H", 0x47, 0, 3},
        {"xterm end", "\x1b[F", 0x4F, 0, 3},
        {"vt220 home", "\x1b[1~", 0x47, 0, 4},
        {"vt220 end", "\x1b[4~", 0x4F, 0, 4},
        {"rxvt home", "\x1b[7~", 0x47, 0, 4},
        {"page up", "\x1b[5~", 0x49, 0, 4},
        {"page down", "\x1b[6~", 0x51, 0, 4},
        {"F1 ss3", "\x1bOP", 0x3B, 0, 3},
        {"F4 ss3", "\x1bOS", 0x3E, 0, 3},
        {"F1 vt220", "\x1b[11~", 0x3B, 0, 5},
        {"F5", "\x1b[15~", 0x3F, 0, 5},
        {"F6", "\x1b[17~", 0x40, 0, 5},
        {"F10", "\x1b[21~", 0x44, 0, 5},
        {"console F1", "\x1b[[A", 0x3B, 0, 4},
        {"console F5", "\x1b[[E", 0x3F, 0, 4},
        {"xterm ctrl+left", "\x1b[1;5D", 0x73, 0, 6},
        {"xterm ctrl+right", "\x1b[1;5C", 0x74, 0, 6},
        {"old ctrl+left", "\x1b[5D", 0x73, 0, 4},
        {"ss3 ctrl+right", "\x1bO5C", 0x74, 0, 4},
        {"rxvt ctrl+left", "\x1bOd", 0x73, 0, 3},
        {"shift+left is left", "\x1b[1;2D", 0x4B, 0, 6},
        {"delete", "\x1b[3~", 0x53, 0, 4},
        {"enter CR", "\r", 0x1C, 0x0D, 1},
        {"enter LF", "\n", 0x1C, 0x0D, 1},
        {"keypad enter", "\x1bOM", 0x1C, 0x0D, 3},
        {"backspace DEL", "\x7f", 0x0E, 0x08, 1},
        {"backspace BS", "\x08", 0x0E, 0x08, 1},
        {"tab", "\t", 0x0F, 0x09, 1},
        {"space", " ", 0x39, 0x20, 1},
        {"a", "a", 0x1E, 'a', 1},
        {"A", "A", 0x1E, 'A', 1},
        {"!", "!", 0x02, '!', 1},
        {"ctrl+c", "\x03", 0x2E, 0x03, 1},
        {"esc then a key", "\x1bx", 0x01, 0x1B, 1},
        {"two keys", "ab", 0x1E, 'a', 1},
    };
    for (const auto& r : rows) {
        // The second argument says whether the wait for more bytes has run out. With false, a
        // complete sequence must still be decoded at once.
        Decoded d = decode_key(r.bytes, false);
        ASSERT_EQ(d.kind, Decoded::Kind::kKey) << r.what;
        EXPECT_EQ(d.key.scan, r.scan) << r.what;
        EXPECT_EQ(d.key.ch, r.ch) << r.what;
        EXPECT_EQ(d.consumed, r.consumed) << r.what;
    }
}

// Every one of these beginnings could still grow into a sequence, so without the timeout no key
// may be reported.
TEST(KeyDecoder, EscWaitsForTheTimeoutBeforeItIsAKey) {
    for (std::string partial : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[1"}) {
        EXPECT_EQ(decode_key(partial, false).kind, Decoded::Kind::kNeedMore) << partial.size();
        // Once the timeout has run out the Esc is a key of its own.
        Decoded d = decode_key(partial, true);
        ASSERT_EQ(d.kind, Decoded::Kind::kKey);
        EXPECT_EQ(d.key.scan, scan::kEsc);
        // Only the Esc is used up. After "\x1b[1;5" the four bytes behind it stay in the buffer
        // and are decoded as ordinary input.
        EXPECT_EQ(d.consumed, 1u);
    }
}

// An ignored sequence is consumed whole. If only its Esc were dropped, the rest, such as [23~,
// would arrive as typed characters.
TEST(KeyDecoder, BytesThatAreNoKeyAreSkipped) {
    struct Row {
        const char* what;
        // The NUL row is built with a length, since a string made from the literal "\0" would be
        // empty.
        std::string bytes;
        std::size_t consumed;
    } rows[] = {
        {"insert-less F11", "\x1b[23~", 5}, {"unknown final", "\x1b[2J", 4},
        {"utf-8 e-acute", "\xc3\xa9", 2},   {"utf-8 euro", "\xe2\x82\xac", 3},
        {"NUL", std::string(1, '\0'), 1},
    };
    for (const auto& r : rows) {
        Decoded d = decode_key(r.bytes, false);
        EXPECT_EQ(d.kind, Decoded::Kind::kIgnored) << r.what;
        EXPECT_EQ(d.consumed, r.consumed) << r.what;
    }
    // The lead byte 0xE2 announces three bytes and only two are there, so the decoder waits
    // instead of skipping half a character.
    EXPECT_EQ(decode_key("\xe2\x82", false).kind, Decoded::Kind::kNeedMore);
}

}  // namespace
}  // namespace korvex::platform
