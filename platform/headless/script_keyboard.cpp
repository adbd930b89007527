/*
 * Plays script steps as keyboard input. Both read_key() and key_available() go through advance(),
 * which carries out dumps and waits in order and stops at a key, at an unfinished wait or at the
 * end of the steps. A blocking read idles the machine to the end of the wait, while a poll moves
 * the clock forward a little and reports no key.
 */
#include "platform/headless/script_keyboard.h"

#include <fstream>

namespace korvex::platform {

// A key step is left at pos_, so polls can report it repeatedly until read_key() takes it.
ScriptKeyboard::Ready ScriptKeyboard::advance() {
    while (pos_ < steps_.size()) {
        const ScriptStep& step = steps_[pos_];
        switch (step.kind) {
            case ScriptStep::Kind::kDump:
                dump(step.detail);
                ++pos_;
                break;
            case ScriptStep::Kind::kWait:
                if (!waiting_) {
                    waiting_ = true;
                    // The end is fixed on the first visit; working it out again on each poll would
                    // keep moving it ahead.
                    wait_until_ = machine_.now_counts() + step.wait_counts;
                }
                if (machine_.now_counts() < wait_until_) return Ready::kNotYet;
                waiting_ = false;
                ++pos_;
                break;
            case ScriptStep::Kind::kKey:
                return Ready::kKey;
        }
    }
    return Ready::kNone;
}

Key ScriptKeyboard::read_key() {
    for (;;) {
        switch (advance()) {
            case Ready::kKey: {
                Key k = steps_[pos_++].key;
                idle_started_ = false;
                return k;
            }
            case Ready::kNotYet:
                machine_.idle_until(wait_until_);
                break;
            case Ready::kNone:
                run_out();
        }
    }
}

bool ScriptKeyboard::key_available() {
    switch (advance()) {
        case Ready::kKey:
            return true;
        case Ready::kNotYet:
            machine_.idle_until(machine_.now_counts() + kPollCounts);
            return false;
        case Ready::kNone:
            break;
    }
    // Nothing will ever come: let program time run in whole timer ticks so a
    // polling loop reaches the idle limit quickly.
    std::uint64_t now = machine_.now_counts();
    if (!idle_started_) {
        idle_started_ = true;
        idle_since_ = now;
    }
    // run_out() throws, so the lines below are reached only under the limit.
    if (now - idle_since_ >= kIdleLimitCounts) run_out();
    machine_.idle_until(now + 65536);
    return false;
}

void ScriptKeyboard::run_out() {
    final_dump();
    throw ProgramTerminated{kExhaustedExit};
}

void ScriptKeyboard::final_dump() {
    if (final_done_) return;
    // Set before dumping, so a dump hook that comes back here does not dump again.
    final_done_ = true;
    dump();
}

void ScriptKeyboard::dump(ScriptStep::Detail detail) {
    dumps_.push_back(video_.cells());
    cursor_lines_.push_back(cursor_line(video_, beeps_));
    // Beeps belong to the dump that follows them, so the count restarts even when no file is set.
    beeps_ = 0;
    if (dump_hook_) dump_hook_();
    if (dump_path_.empty()) return;
    std::ofstream out(dump_path_, std::ios::binary | std::ios::app);
    // A plain dump stays as it always was: the screen's text and the separator.
    out << screen_text_utf8(dumps_.back());
    if (detail != ScriptStep::Detail::kText) out << cursor_lines_.back() << "\n";
    if (detail == ScriptStep::Detail::kAttributes) out << attribute_lines(dumps_.back());
    out << std::string(kCols, '=') << "\n";
    out.flush();
    if (!out) dump_file_ok_ = false;
}

}  // namespace korvex::platform
