/*
 * Runs a bus module from two tables, messages sent on a timer and reactions to exact requests.
 * event sends the chatter that has come due and finds the next due time, while heard looks up a
 * tester's message and replies, silences the line or clears codes. The two meet in
 * silenced_until_, which heard sets and event consults. Built replies pass through the fault plan
 * on their way to the bus, echoes do not.
 */
#include "vehicles/bus_module.h"

#include <algorithm>

#include "vehicles/raw.h"

namespace korvex::vehicles {

Bytes with_checksum(Bytes body) {
    body.push_back(raw::checksum(body.data(), body.size()));
    return body;
}

Bytes with_data(Bytes header, const Bytes& data) {
    header.insert(header.end(), data.begin(), data.end());
    return header;
}

// The identifier is changed before the checksum is computed, so F4 goes out as F5 with a matching
// sum; the checksum fault comes after, or it would be summed away.
void send_reply(Bus8192& bus, Bytes body, std::uint64_t t, std::uint64_t turnaround) {
    const FaultPlan& f = bus.faults();
    if (bus.rng().chance(f.drop_reply_rate)) return;
    if (f.wrong_reply_id && !body.empty()) body[0] = static_cast<std::uint8_t>(body[0] ^ 0x01);
    Bytes m = with_checksum(std::move(body));
    if (bus.rng().chance(f.bad_checksum_rate)) m.back() = static_cast<std::uint8_t>(m.back() + 1);
    bus.send(std::move(m), t + turnaround + f.late_reply_counts);
}

ScriptedModule::ScriptedModule(std::vector<Chatter> chatter, std::vector<Reaction> reactions,
                               TroubleCodes* codes, std::uint64_t turnaround)
    : chatter_(std::move(chatter)),
      reactions_(std::move(reactions)),
      codes_(codes),
      turnaround_(turnaround) {
    for (const auto& c : chatter_) due_.push_back(c.first_at);
    reschedule();
}

void ScriptedModule::reschedule() {
    // With nothing due, ~0 means no event; the minimum of an empty list would dereference its end.
    next_event_ = due_.empty() ? ~0ull : *std::min_element(due_.begin(), due_.end());
}

void ScriptedModule::event(Bus8192& bus, std::uint64_t t) {
    for (std::size_t i = 0; i < chatter_.size(); ++i) {
        if (due_[i] > t) continue;
        const Chatter& c = chatter_[i];
        // Zero means no tester message yet; without that test, polls would be held for the first
        // two seconds after power-up.
        const bool held = c.holds_for_tester && bus.last_tester_message() != 0 &&
                          t < bus.last_tester_message() + kTesterHold;
        const bool silent = c.silenced_by_command && silenced_at(t);
        if (!held && !silent) bus.send(c.make ? c.make(t) : c.message, t);
        // A held or silenced message is skipped, not saved up. Silenced at 80 ms with a 500 ms
        // period, it is next tried at 580 ms.
        due_[i] = t + c.period;
    }
    reschedule();
}

void ScriptedModule::heard(Bus8192& bus, const Bytes& message, std::uint64_t t) {
    // The tester keeps the line silenced for as long as it keeps talking.
    if (silenced_at(t)) silenced_until_ = std::max(silenced_until_, t + kSilenceHold);
    // The first match ends the search, so an earlier reaction hides a later one with the same
    // request.
    for (const Reaction& r : reactions_) {
        if (r.request != message) continue;
        switch (r.action) {
            case Action::kIgnore:
                break;
            case Action::kSilence:
                silenced_until_ = t + kSilenceHold;
                break;
            case Action::kClearCodes:
                if (codes_) codes_->clear();
                ++clears_;
                break;
            case Action::kReply:
                break;
        }
        // A reply goes with any action: an ECM that answers its mode 8 or 10.
        if (r.reply) send_reply(bus, r.reply(t), t, turnaround_);
        if (r.echo) bus.send(message, t + turnaround_);
        return;
    }
}

}  // namespace korvex::vehicles
