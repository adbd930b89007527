/*
 * Translates the two settings files between "key value" source lines and fixed-size byte images.
 * One table of keys per file drives both directions, so a key's name, place and limits are stated
 * once. compile_settings picks the table by its which argument, dump_settings by the identity in
 * the first ten bytes. Source lines are matched to the table by position, so the order of the
 * table is also the required order of the source.
 */
#include "settings_files.h"

#include <map>

namespace ddf {
namespace {

// Number and HexByte take one byte, Word16 two with the low byte first, and Text one byte per
// character with zeros after it.
enum class Type { Number, HexByte, Word16, Text };

// The offset counts from the start of the file, identity included. For Text, lo and hi bound the
// length; HexByte leaves both unread.
struct Key {
    const char* name;
    std::size_t offset;
    Type type;
    int lo, hi;  // number range, or the text length limit in hi
};

// GMDFLT.DAT: identity, VIN and its 0, page length, ports, data directory, subtitle.
constexpr Key kConfigurationKeys[] = {
    {"vin", 10, Type::Text, 17, 17},          {"page_length", 28, Type::Number, 25, 99},
    {"vehicle_port", 29, Type::Number, 0, 2}, {"printer_port", 30, Type::Number, 0, 4},
    {"data_dir", 31, Type::Text, 0, 40},      {"subtitle", 72, Type::Text, 0, 70},
};
// GMOPTN.DAT: identity, then the option bytes; the two lengths are little-endian.
constexpr Key kOptionKeys[] = {
    {"attr", 10, Type::HexByte, 0, 255},           {"prompts_flash", 11, Type::Number, 0, 1},
    {"sound_on", 12, Type::Number, 0, 1},          {"metric_units", 13, Type::Number, 0, 1},
    {"trigger_source", 14, Type::Number, 0, 3},    {"prestore_length", 15, Type::Word16, 0, 65535},
    {"record_length", 17, Type::Word16, 1, 65535}, {"colour_scheme", 19, Type::Number, 0, 3},
    {"graphic_printer", 20, Type::Number, 0, 1},   {"sample_divisor", 21, Type::Number, 1, 9},
};

// An empty string passes, so the length has to be checked separately, as compile_settings does
// beforehand.
bool vin_chars(std::string_view v) {
    for (char c : v)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

// Any which other than GMDFLT.DAT selects the option table, and which itself is stored as the
// identity. It must be ten characters long, because the first key starts at offset 10.
Outcome<Bytes> compile_settings(std::string_view text, std::string_view file,
                                std::string_view which) {
    bool config = which == "GMDFLT.DAT";
    const Key* keys = config ? kConfigurationKeys : kOptionKeys;
    std::size_t count = config ? std::size(kConfigurationKeys) : std::size(kOptionKeys);
    // The zero fill also ends the texts. A full 40-character data_dir covers offsets 31 to 70 and
    // leaves the 0 at 71, just before subtitle at 72.
    Bytes b(config ? kConfigurationSize : kOptionsSize, 0);
    std::copy(which.begin(), which.end(), b.begin());
    auto split = split_source(text, file);
    if (!split) return Outcome<Bytes>::fail(split.error);
    const auto& lines = *split.value;
    for (std::size_t k = 0; k < count; ++k) {
        const Key& key = keys[k];
        if (k >= lines.size())
            return Outcome<Bytes>::fail(at_line(file, 0, std::string("missing ") + key.name));
        const SourceLine& l = lines[k];
        auto fail = [&](const std::string& why) {
            return Outcome<Bytes>::fail(at_line(file, l.number, why));
        };
        // A misplaced, repeated or misspelled key fails here. A value with blanks must be quoted,
        // or it splits into several words and the count is wrong.
        if (l.words[0].text != key.name || l.words.size() != 2)
            return fail(std::string("expected: ") + key.name + " VALUE");
        const Word& v = l.words[1];
        switch (key.type) {
            case Type::Number:
            case Type::Word16: {
                auto n = parse_number(v.text, key.lo, key.hi);
                if (!n)
                    return fail(std::string(key.name) + " must be " + std::to_string(key.lo) +
                                " to " + std::to_string(key.hi));
                // 1000 is 03E8h, so a Word16 stores E8h here and 03h in the next byte. The table
                // keeps each Number at or below 255, so one byte holds it whole.
                b[key.offset] = static_cast<std::uint8_t>(*n & 0xFF);
                if (key.type == Type::Word16)
                    b[key.offset + 1] = static_cast<std::uint8_t>(*n >> 8);
                break;
            }
            case Type::HexByte: {
                auto n = parse_hex_byte(v.text);
                if (!n) return fail(std::string(key.name) + " is two hex digits");
                b[key.offset] = static_cast<std::uint8_t>(*n);
                break;
            }
            case Type::Text:
                // The length is checked before the copy below, which would otherwise run into the
                // next key's bytes.
                if (v.text.size() < static_cast<std::size_t>(key.lo) ||
                    v.text.size() > static_cast<std::size_t>(key.hi))
                    return fail(std::string(key.name) + " holds " +
                                (key.lo == key.hi ? "exactly " : "at most ") +
                                std::to_string(key.hi) + " characters");
                if (std::string_view(key.name) == "vin" && !vin_chars(v.text))
                    return fail("the VIN is upper-case letters and digits");
                std::copy(v.text.begin(), v.text.end(),
                          b.begin() + static_cast<std::ptrdiff_t>(key.offset));
                break;
        }
    }
    // The loop has matched the first count lines, so lines[count] is the first one too many.
    if (lines.size() > count)
        return Outcome<Bytes>::fail(at_line(file, lines[count].number, "unexpected line"));
    return Outcome<Bytes>::ok(std::move(b));
}

Outcome<std::string> dump_settings(const Bytes& b, std::string_view file) {
    // A file shorter than ten bytes gives a shorter name, which matches neither identity and is
    // refused.
    std::string name(b.begin(),
                     b.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(10, b.size())));
    bool config = name == "GMDFLT.DAT";
    if (!config && name != "GMOPTN.DAT")
        return Outcome<std::string>::fail(std::string(file) + ": not a settings file");
    // The exact size must be settled before the loop, which reads at the table's offsets without
    // further checks.
    if (b.size() != (config ? kConfigurationSize : kOptionsSize))
        return Outcome<std::string>::fail(std::string(file) + ": wrong size for " + name);
    const Key* keys = config ? kConfigurationKeys : kOptionKeys;
    std::size_t count = config ? std::size(kConfigurationKeys) : std::size(kOptionKeys);
    std::string s;
    for (std::size_t k = 0; k < count; ++k) {
        const Key& key = keys[k];
        s += key.name;
        s += ' ';
        switch (key.type) {
            case Type::Number:
                s += std::to_string(b[key.offset]);
                break;
            case Type::Word16:
                // Bytes E8h 03h give 232 + 768 = 1000.
                s += std::to_string(b[key.offset] | (b[key.offset + 1] << 8));
                break;
            case Type::HexByte:
                s += hex_byte(b[key.offset]);
                break;
            case Type::Text: {
                std::string t;
                // A text that fills its field is ended by the hi limit, a shorter one by its first
                // 0.
                for (std::size_t i = 0;
                     i < static_cast<std::size_t>(key.hi) && b[key.offset + i] != 0; ++i)
                    t.push_back(static_cast<char>(b[key.offset + i]));
                // The VIN is a single word and needs no quotes. Other texts may hold blanks or be
                // empty, and an empty one without quotes would leave the key with no value word.
                s += std::string_view(key.name) == "vin" ? t : "\"" + t + "\"";
            }
        }
        s += '\n';
    }
    return Outcome<std::string>::ok(s);
}

}  // namespace ddf
