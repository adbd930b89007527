// The keyboard of headless runs: keys come from a key script, at program time.
// When the script has run out and the program waits for a key, the run ends
// with a final dump and exit status 3, so that a headless run never hangs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/headless/key_script.h"
#include "platform/headless/screen_text.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace korvex::platform {

class ScriptKeyboard : public Keyboard {
  public:
    // Exit status of a run whose script ran out while the program waited.
    static constexpr int kExhaustedExit = 3;
    // Program time a key test costs while a wait runs (the BIOS call's time,
    // and what moves a polling loop forward).
    static constexpr std::uint64_t kPollCounts = 1000;
    // With no key left, a polling program counts as waiting after this long.
    static constexpr std::uint64_t kIdleLimitCounts = 10ull * 60 * kTimerHz;

    ScriptKeyboard(std::vector<ScriptStep> steps, const TextVideo& video, Machine& machine)
        : steps_(std::move(steps)), video_(video), machine_(machine) {}

    // Each dump is also appended to this file (none when empty).
    void set_dump_file(std::string path) { dump_path_ = std::move(path); }
    // Runs after every dump (the graph picture is taken beside the screen).
    void set_dump_hook(std::function<void()> hook) { dump_hook_ = std::move(hook); }

    // A beep of the speaker, for the cursor line of the next dump.
    void note_beep() { ++beeps_; }

    Key read_key() override;
    bool key_available() override;

    // The dump at the end of a run; taken once, whoever asks first.
    void final_dump();

    const std::vector<ScreenCells>& dumps() const { return dumps_; }
    // The cursor line of each dump (as "dump cursor" writes it), for every dump.
    const std::vector<std::string>& cursor_lines() const { return cursor_lines_; }
    // False once a dump could not be written to the dump file.
    bool dump_file_ok() const { return dump_file_ok_; }
    bool exhausted() const { return pos_ >= steps_.size(); }

  private:
    enum class Ready { kKey, kNotYet, kNone };
    // Runs dumps and elapsed waits up to the next key.
    Ready advance();
    void dump(ScriptStep::Detail detail = ScriptStep::Detail::kText);
    [[noreturn]] void run_out();

    std::vector<ScriptStep> steps_;
    std::size_t pos_ = 0;
    bool waiting_ = false;  // a wait step has started
    std::uint64_t wait_until_ = 0;
    bool idle_started_ = false;
    std::uint64_t idle_since_ = 0;
    const TextVideo& video_;
    Machine& machine_;
    std::string dump_path_;
    bool dump_file_ok_ = true;
    bool final_done_ = false;
    std::vector<ScreenCells> dumps_;
    std::vector<std::string> cursor_lines_;
    std::uint64_t beeps_ = 0;  // since the last dump
    std::function<void()> dump_hook_;
};

}  // namespace korvex::platform
