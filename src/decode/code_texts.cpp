/*
 * Finds a trouble-code text by walking its '$'-ended set from the front, one text per step, since
 * the sets carry no index; the views returned point into the constant tables, so nothing is copied
 * or freed.
 */
#include "decode/code_texts.h"

namespace korvex {

// Any value other than 2, including 0, falls to the first set. The length is passed explicitly
// because the header declares the arrays without a bound; it counts the last '$' but leaves out
// the closing NUL.
std::string_view code_text_set_bytes(u8 code_text_set) {
    if (code_text_set == 2) return {kCodeTextSet2, kCodeTextSet2Bytes};
    return {kCodeTextSet1, kCodeTextSet1Bytes};
}

// Drops n - 1 texts from the front of the set and returns what stands before the next '$'. With
// set 2 and n = 2, the first '$' is at offset 37, so 38 bytes go and the view is "(12) NO
// REFERENCES PULSES". The result is not NUL-terminated at its end: a '$' follows it in the table,
// so callers must use the view's length.
std::string_view code_text_of_set(u8 code_text_set, u16 n) {
    std::string_view rest = code_text_set_bytes(code_text_set);
    // Numbering starts at 1, so 0 matches no text; without this exit the loop would walk the whole
    // set before giving the same empty result.
    if (n == 0) return {};
    // i is the number of the text now at the front of rest. The set runs out long before a u16
    // could wrap.
    for (u16 i = 1; !rest.empty(); ++i) {
        const std::size_t end = rest.find('$');
        // A remainder without '$' does not count as a text, and this test also keeps npos out of
        // the arithmetic below.
        if (end == std::string_view::npos) return {};
        if (i == n) return rest.substr(0, end);
        // Skips the text and its '$'. As end is a valid index, end + 1 is at most the size of
        // rest, and after the last text rest becomes empty, which ends the loop.
        rest.remove_prefix(end + 1);
    }
    // Reached when n is past the last text, for example 254 in the first set.
    return {};
}

}  // namespace korvex
