/*
 * Parses a key script into a list of steps for keys, waits and dumps. parse_key_script cuts the
 * text into lines, takes the first word as the directive and checks the rest of the line by that
 * directive's own rules. The helpers work on views into the caller's text and copy nothing. The
 * first error ends the parse, so a script is accepted whole or not at all.
 */
#include "platform/headless/key_script.h"

#include <cmath>
#include <cstdlib>

#include "platform/machine.h"
#include "platform/pc_keys.h"

namespace korvex::platform {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first blank-separated word.
std::string_view take_word(std::string_view& s) {
    s = trim(s);
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    auto word = s.substr(0, end);
    s = trim(s.substr(end));
    return word;
}

// True when nothing but a comment follows. The \"#\" must start a new word: \"wait 5 # pause\"
// passes, while in \"wait 5#\" it belongs to the number and is refused.
bool only_comment(std::string_view rest) {
    return rest.empty() || rest.front() == '#';
}

// At most a day of waiting: more is a typing error, and keeps the count exact.
constexpr double kMaxWaitSeconds = 86400.0;

}  // namespace

KeyScript parse_key_script(std::string_view text) {
    KeyScript script;
    int line_no = 0;
    // Drops the steps gathered so far, so that a faulty script cannot run in part. line_no is
    // captured by reference and names the line being parsed.
    auto fail = [&](const std::string& why) {
        script.steps.clear();
        script.error = "key script line " + std::to_string(line_no) + ": " + why;
        return script;
    };
    while (!text.empty()) {
        ++line_no;
        auto nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        // Without a newline the rest of the text is the last line, and emptying text ends the
        // loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        std::string_view rest = raw;
        auto directive = take_word(rest);
        if (directive.empty() || directive.front() == '#') continue;

        if (directive == "type") {
            // The text starts after the one blank that follows "type".
            std::string_view body = raw.substr(raw.find("type") + 4);
            if (!body.empty() && (body.front() == ' ' || body.front() == '\t'))
                body.remove_prefix(1);
            if (body.empty()) return fail("type needs a text");
            // Works on the raw line, so further blanks and a \"#\" are typed as they stand: two
            // blanks after \"type\" give one blank key first.
            for (char c : body) {
                // Unsigned, so that bytes from 0x80 up fail the range test and are reported as
                // positive numbers, such as 195.
                auto ch = static_cast<std::uint8_t>(c);
                auto key = (ch >= 0x20 && ch < 0x7F) ? key_for_char(ch) : std::nullopt;
                if (!key)
                    return fail("type: character " + std::to_string(ch) +
                                " is not on the keyboard");
                script.steps.push_back({ScriptStep::Kind::kKey, *key, 0, line_no});
            }
        } else if (directive == "key") {
            // The name is taken before comments are looked for, so \"key #\" asks for the key
            // named \"#\".
            auto name = take_word(rest);
            if (name.empty()) return fail("key needs a key name");
            if (!only_comment(rest)) return fail("unexpected text after the key name");
            auto key = key_by_name(name);
            if (!key) return fail("unknown key \"" + std::string(name) + "\"");
            script.steps.push_back({ScriptStep::Kind::kKey, *key, 0, line_no});
        } else if (directive == "wait") {
            // A copy, because strtod needs text that ends in a null character.
            auto number = std::string(take_word(rest));
            if (!only_comment(rest)) return fail("unexpected text after the seconds");
            char* end = nullptr;
            double seconds = number.empty() ? -1 : std::strtod(number.c_str(), &end);
            // The number must use up the whole word, so \"1.5s\" is refused; the finite test stops
            // \"inf\" and \"nan\", which strtod accepts. An empty word is caught first, while end
            // is still null.
            if (number.empty() || end != number.c_str() + number.size() ||
                !std::isfinite(seconds) || seconds < 0 || seconds > kMaxWaitSeconds)
                return fail("wait needs a number of seconds from 0 to 86400");
            auto counts = static_cast<std::uint64_t>(std::llround(seconds * kTimerHz));
            script.steps.push_back({ScriptStep::Kind::kWait, {}, counts, line_no});
        } else if (directive == "dump") {
            // The detail stays at kText unless a word below changes it, so \"dump # note\" is a
            // plain dump.
            ScriptStep step{ScriptStep::Kind::kDump, {}, 0, line_no};
            if (!only_comment(rest)) {
                const auto detail = take_word(rest);
                if (detail == "cursor")
                    step.detail = ScriptStep::Detail::kCursor;
                else if (detail == "attributes")
                    step.detail = ScriptStep::Detail::kAttributes;
                else
                    return fail("dump takes no argument but \"cursor\" or \"attributes\"");
                if (!only_comment(rest)) return fail("unexpected text after the dump's detail");
            }
            script.steps.push_back(step);
        } else {
            return fail("unknown directive \"" + std::string(directive) + "\"");
        }
    }
    return script;
}

}  // namespace korvex::platform
