// Reading the line-based sources: comments, words, quoted names, numbers, and
// the error that names the file and line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ddf {

using Bytes = std::vector<std::uint8_t>;

// The outcome of a compile or dump step: a value, or the reason it was refused.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::string error;
    static Outcome fail(std::string why) { return Outcome{std::nullopt, std::move(why)}; }
    static Outcome ok(T v) { return Outcome{std::move(v), {}}; }
    explicit operator bool() const { return value.has_value(); }
};

struct Word {
    std::string text;
    bool quoted = false;
};

struct SourceLine {
    int number = 0;           // 1-based line number in the file
    std::vector<Word> words;  // comment removed
    std::string raw;          // the line as written (information texts keep it)
};

// Splits a source into its non-empty lines; an unterminated quote is an error.
Outcome<std::vector<SourceLine>> split_source(std::string_view text, std::string_view file);

// "FILE:LINE: reason"
std::string at_line(std::string_view file, int line, std::string_view reason);

// Parses a decimal number within [lo, hi]; nothing when it is not one.
std::optional<int> parse_number(std::string_view s, int lo, int hi);
// Parses two hex digits.
std::optional<int> parse_hex_byte(std::string_view s);

std::string hex_byte(std::uint8_t b);

bool is_printable_ascii(std::string_view s);

}  // namespace ddf
