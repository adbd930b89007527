// Reads the annotated byte fixtures of tests/fixtures/definitions: two-digit
// hex bytes and "quoted ASCII", separated by blanks; "#" starts a comment.
#pragma once

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "state/types.h"

namespace korvex::test {

// Turns annotated text into the bytes the tests work on, taken either from a string in the test or
// from a fixture file that passes through the same converter. Malformed text or a missing file
// throws, so a bad fixture stops the test instead of giving short data.
inline std::vector<u8> bytes_from_annotated(const std::string& text) {
    std::vector<u8> out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            if (end == std::string::npos) throw std::runtime_error("unclosed quote in fixture");
            // Quoted text is copied as it stands: there are no escapes, and a "#" inside it is
            // data.
            for (std::size_t k = i + 1; k < end; ++k) out.push_back(static_cast<u8>(text[k]));
            i = end + 1;
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            // Both digits must be adjacent: "40" gives 0x40, while "4 0" throws.
            if (i + 1 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
                throw std::runtime_error("odd hex digit in fixture");
            out.push_back(static_cast<u8>(std::stoi(text.substr(i, 2), nullptr, 16)));
            i += 2;
        } else {
            // Any other character separates bytes and adds nothing.
            ++i;
        }
    }
    return out;
}

inline std::vector<u8> fixture_bytes(const std::string& name) {
    std::ifstream in(std::string(KORVEX_SOURCE_DIR) + "/tests/fixtures/definitions/" + name);
    if (!in) throw std::runtime_error("missing fixture " + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return bytes_from_annotated(ss.str());
}

}  // namespace korvex::test
