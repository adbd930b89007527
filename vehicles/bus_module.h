// A module on the 8192-baud line described by data: the messages it sends by
// itself (heartbeats, presence polls, other modules' traffic it masters) and
// how it reacts to the tester's messages (replies, silence, clear codes).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "vehicles/bus8192.h"

namespace korvex::vehicles {

inline constexpr std::uint64_t counts_ms(double ms) {
    return static_cast<std::uint64_t>(ms * 1193.182);
}

// The message with its checksum appended.
Bytes with_checksum(Bytes body);
// A reply body: the header bytes, then the data.
Bytes with_data(Bytes header, const Bytes& data);

// Answers a request heard at t with `body` (checksum added) after the
// turnaround, as the bus's fault plan lets it: dropped, late, with another
// identifier or a wrong checksum.
void send_reply(Bus8192& bus, Bytes body, std::uint64_t t, std::uint64_t turnaround);

struct Chatter {
    Bytes message;             // whole message, checksum included
    std::uint64_t period;      // counts between sends
    std::uint64_t first_at;    // counts after power-up
    bool holds_for_tester;     // not sent while a tester is talking (presence polls)
    bool silenced_by_command;  // stops while the line is silenced
    std::function<Bytes(std::uint64_t t)> make =
        nullptr;  // builds the message instead, with its checksum
};

enum class Action : std::uint8_t {
    kIgnore,      // heard, nothing happens (an answer to a presence poll)
    kReply,       // answer with `reply`
    kSilence,     // hold all chatter while the tester keeps talking
    kClearCodes,  // clear `codes`
};

struct Reaction {
    Bytes request;  // whole message, checksum included
    Action action;
    std::function<Bytes(std::uint64_t t)> reply;  // body without checksum, sent with any action
    bool echo = false;                            // the module repeats the command
};

class ScriptedModule : public BusModule {
  public:
    // How long a silence lasts after the tester's last message, and how long
    // a presence poll holds off after it.
    static constexpr std::uint64_t kSilenceHold = counts_ms(3000);
    static constexpr std::uint64_t kTesterHold = counts_ms(2000);

    ScriptedModule(std::vector<Chatter> chatter, std::vector<Reaction> reactions,
                   TroubleCodes* codes, std::uint64_t turnaround);

    void heard(Bus8192& bus, const Bytes& message, std::uint64_t t) override;
    std::uint64_t next_event() const override { return next_event_; }
    void event(Bus8192& bus, std::uint64_t t) override;

    bool silenced_at(std::uint64_t t) const { return t < silenced_until_; }
    int clears() const { return clears_; }

  private:
    void reschedule();

    std::vector<Chatter> chatter_;
    std::vector<std::uint64_t> due_;
    std::vector<Reaction> reactions_;
    TroubleCodes* codes_;
    std::uint64_t turnaround_;
    std::uint64_t next_event_ = ~0ull;
    std::uint64_t silenced_until_ = 0;
    int clears_ = 0;
};

}  // namespace korvex::vehicles
