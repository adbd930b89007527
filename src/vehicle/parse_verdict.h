// The answer of the definition-file parsers: what they made of the bytes and why.
#pragma once

#include "state/types.h"

namespace korvex {

enum class ParseVerdict : u8 {
    kValid,     // the bytes hold what was asked for
    kInvalid,   // the bytes are damaged or do not hold it; see reason
    kNeedMore,  // the bytes end before the answer is known (a cut-off file)
};

struct ParseOutcome {
    ParseVerdict verdict = ParseVerdict::kValid;
    u8 error = 0;             // error number the program reports (19, 20, 21, 63)
    const char* reason = "";  // for the tools and the tests
    bool ok() const { return verdict == ParseVerdict::kValid; }
};

inline ParseOutcome parse_valid() {
    return {};
}
inline ParseOutcome parse_invalid(u8 error, const char* reason) {
    return {ParseVerdict::kInvalid, error, reason};
}
inline ParseOutcome parse_need_more(u8 error, const char* reason) {
    return {ParseVerdict::kNeedMore, error, reason};
}

}  // namespace korvex
