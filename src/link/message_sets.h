// The 8192-baud polling dialogues: one frame of the system's message set.
// The message sets are rows of one table: the dialogue they run and the
// template of message bytes it sends and compares.
#pragma once

#include <array>

#include "state/program_state.h"

namespace korvex {

enum class Dialogue : u8 {
    kHeartbeatPoll,  // answer the ECM's heartbeat once, then poll
    kListen,         // take the ECM's own message
    kQuietLinePoll,  // wait for a quiet line, then poll
    kPlainPoll,      // poll, compare identifier and mode
    kAirBagPoll,     // poll the air-bag module, compare identifier, length and mode
    kAnnouncePoll,   // wait for the heartbeat, announce, poll, take the reply
    kSilencePoll,    // silence the line's master, then poll (or clear the codes)
};

inline constexpr std::size_t kTemplateBytes = 56;
inline constexpr std::size_t kMessageSets = 25;

struct MessageSet {
    Dialogue dialogue;
    u8 header;  // bytes of the reply's header taken off the frame
    std::array<u8, kTemplateBytes> bytes;
};

// Indexed by message_set.
extern const std::array<MessageSet, kMessageSets> kMessageSetTable;

// Template offsets of each dialogue.
namespace tmpl {
inline constexpr std::size_t kHeartbeatPollHeartbeat = 4;  // 00h: none
inline constexpr std::size_t kPlainExpected = 5;           // identifier, length, mode
inline constexpr std::size_t kAirBagClear = 8;
inline constexpr std::size_t kAnnounceHeartbeat = 7;
inline constexpr std::size_t kAnnounceExpected = 11;
inline constexpr std::size_t kSilenceCommand = 4;
inline constexpr std::size_t kSilenceRequest = 8;
inline constexpr std::size_t kSilenceExpected = 13;
inline constexpr std::size_t kSilenceClear = 16;
inline constexpr std::size_t kSilenceExtras = 20;  // 5 command bytes, 2 reply bytes; 00h ends
}  // namespace tmpl

// The frame receiver of link types 3 to 5: runs the dialogue of message_set
// and leaves the frame's data at current_frame[0]. 0 or 0xFF. A failure never
// leaves a part of a reply in current_frame: it holds the last shown frame
// while linked, zeros before.
u8 poll_frame(Context& cx);

// After a failed poll: true when the user asked to stop, either by an Esc the
// dialogue's own key check read or by an Esc waiting now; other waiting keys
// are dropped. Clears the dialogue's Esc.
bool esc_after_failed_poll(Context& cx);

}  // namespace korvex
