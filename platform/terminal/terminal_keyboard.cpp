/*
 * Moves bytes from standard input to finished keys: fill appends raw bytes to pending_, decode
 * turns them into entries of keys_, and read_key and key_available serve from that queue.
 * pending_since_ dates the undecoded bytes; once they have waited kEscTimeoutMs, decode settles an
 * unfinished sequence instead of waiting on.
 */
#include "platform/terminal/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal/key_decoder.h"

namespace korvex::platform {
namespace {

// How often a waiting read_key lets the machine's time catch up.
constexpr int kWaitSliceMs = 10;

}  // namespace

void TerminalKeyboard::fill(int timeout_ms) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int rc = ::poll(&p, 1, timeout_ms);
    // A hang-up goes on to read, which then reports the end of input.
    if (rc <= 0 || !(p.revents & (POLLIN | POLLHUP))) return;
    char buf[256];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        // The terminal went away: nobody can answer any more.
        throw ProgramTerminated{1};
    }
    if (n > 0) {
        // Bytes joining a waiting sequence do not restart its timeout.
        if (pending_.empty()) pending_since_ = std::chrono::steady_clock::now();
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

void TerminalKeyboard::decode(bool final) {
    while (!pending_.empty()) {
        Decoded d = decode_key(pending_, final);
        if (d.kind == Decoded::Kind::kNeedMore) return;
        if (d.kind == Decoded::Kind::kKey) keys_.push_back(d.key);
        pending_.erase(0, d.consumed);
        // What remains is a new sequence with a timeout of its own.
        pending_since_ = std::chrono::steady_clock::now();
    }
}

bool TerminalKeyboard::key_available() {
    video_.present_soon();
    if (keys_.empty()) {
        fill(0);
        bool timed_out = !pending_.empty() && std::chrono::steady_clock::now() - pending_since_ >=
                                                  std::chrono::milliseconds(kEscTimeoutMs);
        decode(timed_out);
    }
    return !keys_.empty();
}

Key TerminalKeyboard::read_key() {
    video_.present();
    auto start_wall = std::chrono::steady_clock::now();
    std::uint64_t start_counts = machine_.now_counts();
    while (keys_.empty()) {
        // poll returns early when bytes arrive, so the longer wait delays only a lone or
        // unfinished Esc.
        fill(pending_.empty() ? kWaitSliceMs : kEscTimeoutMs);
        bool timed_out = !pending_.empty() && std::chrono::steady_clock::now() - pending_since_ >=
                                                  std::chrono::milliseconds(kEscTimeoutMs);
        decode(timed_out);
        auto waited = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start_wall);
        // Computed from the total wait, not added up slice by slice, so rounding does not
        // accumulate: 1,500,000 microseconds give 1.5 * kTimerHz counts.
        machine_.idle_until(start_counts +
                            static_cast<std::uint64_t>(waited.count()) * kTimerHz / 1'000'000);
        video_.present();
    }
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

}  // namespace korvex::platform
