/*
 * Gets one frame from the vehicle per call by playing a dialogue described by a row of byte
 * templates. poll_frame has run_dialogue pick the row by message_set; the dialogue copies requests
 * into io_block, sends them through the bound line operations and finds the reply in
 * current_frame. verify_message then checks the reply against io_block[0], and finish drops the
 * header so that the data begins at byte 0. units_drawn carries over between calls: at 0 a
 * dialogue may first wait for the vehicle or silence it, at 1 it goes on to the request.
 */
#include "link/message_sets.h"

#include <algorithm>

#include "link/line8192.h"
#include "shell/screen.h"
#include "vehicle/definition_record.h"

namespace korvex {

namespace {

using D = Dialogue;

// clang-format off
const std::array<MessageSet, kMessageSets> kTable = {{
    // 0: poll F0 56 01 B9; the ECM's heartbeat F0 55 BB is answered first
    {D::kHeartbeatPoll, 3, {0xF0, 0x56, 0x01, 0xB9, 0xF0, 0x55, 0xBB}},
    {D::kListen, 3, {0xF0}},
    {D::kQuietLinePoll, 3, {0x80, 0x56, 0x01, 0x29}},
    {D::kPlainPoll, 3, {0xF4, 0x57, 0x01, 0x00, 0xB4, 0xF4, 0x99, 0x01}},
    // 4: heartbeat, silence, request, expected reply, clear, no extra commands
    {D::kSilencePoll, 3, {0xF0, 0x56, 0xF1, 0xC9,  0xF1, 0x56, 0x08, 0xB1,
                          0xF4, 0x57, 0x01, 0x00, 0xB4,  0xF4, 0x00, 0x01,
                          0xF4, 0x56, 0x0A, 0xAC,  0x00}},
    {D::kListen, 2, {0x14}},
    {D::kSilencePoll, 3, {0xF0, 0x56, 0xF1, 0xC9,  0xF1, 0x56, 0x08, 0xB1,
                          0xF4, 0x57, 0x01, 0x00, 0xB4,  0xF4, 0x86, 0x01,
                          0xF4, 0x56, 0x0A, 0xAC,
                          0xF1, 0x57, 0x07, 0x10, 0xA1,  0x10, 0x57,
                          0xF1, 0x57, 0x07, 0x20, 0x91,  0x20, 0x5D,
                          0xF1, 0x57, 0x07, 0x21, 0x90,  0x21, 0x5E,
                          0xF1, 0x57, 0x07, 0x30, 0x81,  0x30, 0x63,
                          0xF1, 0x57, 0x07, 0x40, 0x71,  0x40, 0x5B,  0x00}},
    {D::kPlainPoll, 3, {0xF4, 0x57, 0x01, 0x00, 0xB4, 0xF4, 0x95, 0x01}},
    {D::kSilencePoll, 3, {0xF0, 0x56, 0xF1, 0xC9,  0xF1, 0x56, 0x08, 0xB1,
                          0xFA, 0x57, 0x01, 0x00, 0xAE,  0xFA, 0x6D, 0x01,
                          0xFA, 0x56, 0x0A, 0xA6,  0x00}},
    {D::kAirBagPoll, 3, {0xFA, 0x57, 0x01, 0x00, 0xAE,  0xFA, 0x6D, 0x01,  0xFA, 0x56, 0x0A, 0xA6}},
    {D::kPlainPoll, 3, {0xF4, 0x57, 0x01, 0x00, 0xB4, 0xF4, 0x86, 0x01}},
    // 11: request, heartbeat, expected reply identifier and length
    {D::kAnnouncePoll, 2, {0xF0, 0x59, 0x01, 0x01, 0x00, 0x00, 0xB5,  0xF0, 0x56, 0x00, 0xBA,
                           0x4F, 0x74}},
    {D::kPlainPoll, 3, {0xF4, 0x57, 0x01, 0x00, 0xB4, 0xF4, 0x91, 0x01}},
    {D::kPlainPoll, 3, {0xF4, 0x57, 0x01, 0x00, 0xB4, 0xF4, 0x96, 0x01}},
    {D::kSilencePoll, 3, {0xF0, 0x56, 0xF4, 0xC6,  0xF4, 0x56, 0x08, 0xAE,
                          0xF4, 0x57, 0x01, 0x00, 0xB4,  0xF4, 0x00, 0x01,
                          0xF4, 0x56, 0x0A, 0xAC,  0x00}},
    {D::kListen, 2, {0x44}},
    // 16: poll F4 56 01 B5, no heartbeat
    {D::kHeartbeatPoll, 3, {0xF4, 0x56, 0x01, 0xB5, 0x00}},
    {D::kSilencePoll, 3, {0xF0, 0x56, 0xE4, 0xD6,  0xE4, 0x56, 0x08, 0xBE,
                          0xE4, 0x57, 0x01, 0x00, 0xC4,  0xE4, 0x00, 0x01,
                          0xE4, 0x56, 0x0A, 0xBC,  0x00}},
    // 18: the ECM answers F4 as E4 behind an instrument-panel master (F2).
    // Sets 18 to 20 ask for message 1, the engine values: message 0 holds only
    // the PROM and code words, and these cars show their codes on their own
    // panel. The clear command is mode 10, a message of its own.
    {D::kSilencePoll, 3, {0xF0, 0x56, 0xF2, 0xC8,  0xF2, 0x56, 0x08, 0xB0,
                          0xF4, 0x57, 0x01, 0x01, 0xB3,  0xE4, 0x00, 0x01,
                          0xF4, 0x56, 0x0A, 0xAC,  0x00}},
    // 19: the same behind a body-computer master (F1), message 1
    {D::kSilencePoll, 3, {0xF0, 0x56, 0xF1, 0xC9,  0xF1, 0x56, 0x08, 0xB1,
                          0xF4, 0x57, 0x01, 0x01, 0xB3,  0xE4, 0x00, 0x01,
                          0xF4, 0x56, 0x0A, 0xAC,  0x00}},
    // 20: the same ECM as the line's master: its poll carries E4, mode 8 goes
    // to F4; message 1
    {D::kSilencePoll, 3, {0xF0, 0x56, 0xE4, 0xD6,  0xF4, 0x56, 0x08, 0xAE,
                          0xF4, 0x57, 0x01, 0x01, 0xB3,  0xE4, 0x00, 0x01,
                          0xF4, 0x56, 0x0A, 0xAC,  0x00}},
    // 21, 22, 23: as 11, for the ECM lists of 40, 33 and 67 words
    {D::kAnnouncePoll, 2, {0xF0, 0x59, 0x01, 0x01, 0x00, 0x00, 0xB5,  0xF0, 0x56, 0x00, 0xBA,
                           0x4F, 0x7D}},
    {D::kAnnouncePoll, 2, {0xF0, 0x59, 0x01, 0x01, 0x00, 0x00, 0xB5,  0xF0, 0x56, 0x00, 0xBA,
                           0x4F, 0x76}},
    {D::kAnnouncePoll, 2, {0xF0, 0x59, 0x01, 0x01, 0x00, 0x00, 0xB5,  0xF0, 0x56, 0x00, 0xBA,
                           0x4F, 0x98}},
    // 24: the plain poll for message 1 (F4 57 01 01 B3): a PCM whose values are not
    // in message 0 (the 6.5 L diesel's message 0 holds only its malfunction words)
    {D::kPlainPoll, 3, {0xF4, 0x57, 0x01, 0x01, 0xB3, 0xF4, 0x90, 0x01}},
}};
// clang-format on
static_assert(kMessageSets == kMessageSetLast + 1u, "a definition names a row of this table");

// The waits are in calls of wait_bit_times, eleven bit periods each: 40 calls are 440 bits, about
// 54 ms at 8192 baud, and 500 are about 0.67 s.
constexpr int kWaitBeforeRequest = 40;
constexpr int kWaitAfterHeartbeat = 4;
constexpr int kWaitAfterSilence = 500;
constexpr int kWaitBetweenExtras = 25;
constexpr int kWaitBeforeClear = 2;
constexpr int kPollTries = 3;
constexpr int kAnnounceRetries = 3;

struct Run {
    Context& cx;
    ProgramState& st;
    const Line8192Ops& ops;
    const std::array<u8, kTemplateBytes>& t;

    // The start of io_block is both what is sent and where verify_message looks for the expected
    // identifier, so the last write before the check decides which sender is accepted.
    void copy(std::size_t offset, std::size_t n) {
        std::copy_n(t.begin() + static_cast<long>(offset), n, st.io_block.begin());
    }
    void wait(int n) {
        for (int i = 0; i < n; ++i) ops.wait_bit_times(cx);
    }
    bool starts_with(std::size_t offset, std::size_t n) const {
        return std::equal(t.begin() + static_cast<long>(offset),
                          t.begin() + static_cast<long>(offset + n), st.current_frame.begin());
    }
    // After a miss while waiting for the vehicle: true when Esc was pressed.
    bool esc_pressed() {
        // Reads waiting keys until an Esc or an empty buffer, dropping the others. The Esc is used
        // up too, so dialogue_esc is what carries it to the caller of the receiver.
        while (key_available(cx)) {
            if (read_key(cx).scan == platform::scan::kEsc) {
                st.dialogue_esc = 1;
                return true;
            }
        }
        return false;
    }
    // Waits for a message beginning with the n template bytes at offset.
    bool await(std::size_t offset, std::size_t n) {
        // There is no limit on tries: a message from another sender counts as a miss like a
        // timeout, and the loop ends on a match or Esc.
        for (;;) {
            if (ops.receive_message(cx) == kLineOk && starts_with(offset, n)) return true;
            if (esc_pressed()) return false;
        }
    }
    u8 finish(u8 header) {
        // With a header of 3, byte 3 lands at 0, and the last three bytes of the buffer keep their
        // old values. This must follow verify_message, which needs the identifier and length
        // overwritten here.
        auto& f = st.current_frame;
        std::copy(f.begin() + header, f.end(), f.begin());
        return kLineOk;
    }
};

u8 listen(Run& r, u8 header) {
    r.st.io_block[0] = r.t[0];
    if (r.ops.receive_message(r.cx) != kLineOk) return kLineFailed;
    if (verify_message(r.cx) != kLineOk) return kLineFailed;
    return r.finish(header);
}

u8 heartbeat_poll(Run& r) {
    constexpr std::size_t hb = tmpl::kHeartbeatPollHeartbeat;
    // A row with 0 at the heartbeat place, such as 16, goes straight to the poll. For row 0 the
    // awaited F0 55 BB is sent back unchanged as the answer.
    if (r.st.units_drawn == 0 && r.t[hb] != 0) {
        if (!r.await(hb, 3)) return kLineFailed;
        r.copy(hb, 3);
        if (r.ops.send_message(r.cx, 3) != kLineOk) return kLineFailed;
        r.wait(kWaitAfterHeartbeat);
    }
    r.copy(0, 4);
    r.wait(kWaitBeforeRequest);
    if (r.ops.exchange_message(r.cx, 4) != kLineOk) return kLineFailed;
    if (verify_message(r.cx) != kLineOk) return kLineFailed;
    return r.finish(3);
}

u8 quiet_line_poll(Run& r) {
    for (;;) {
        r.ops.wait_quiet_line(r.cx);
        if (r.st.status == kStatusOk) break;
        r.st.status = kStatusOk;
        if (r.esc_pressed()) return kLineFailed;
    }
    r.copy(0, 4);
    if (r.ops.exchange_message(r.cx, 4) != kLineOk) return kLineFailed;
    if (verify_message(r.cx) != kLineOk) return kLineFailed;
    return r.finish(3);
}

u8 plain_poll(Run& r) {
    constexpr std::size_t e = tmpl::kPlainExpected;
    // F4 57 01 00 B4 adds up to 200h, low byte 0 as the checksum requires; the length 57h less 54h
    // gives the three bytes that follow it.
    r.copy(0, 5);
    r.wait(kWaitBeforeRequest);
    if (r.ops.exchange_message(r.cx, 5) != kLineOk) return kLineFailed;
    const auto& f = r.st.current_frame;
    // The length byte is left out, so a reply of another length than the template's passes if its
    // checksum holds; air_bag_poll compares all three bytes.
    if (f[0] != r.t[e] || f[2] != r.t[e + 2]) return kLineFailed;
    if (verify_message(r.cx) != kLineOk) return kLineFailed;
    return r.finish(3);
}

u8 air_bag_poll(Run& r) {
    // A clear request replaces the poll of this call: no reply is read and current_frame stays as
    // it was.
    if (r.st.derm_clear_request == 1) {
        r.copy(tmpl::kAirBagClear, 4);
        return r.ops.send_message(r.cx, 4);
    }
    r.copy(0, 5);
    r.wait(kWaitBeforeRequest);
    if (r.ops.exchange_message(r.cx, 5) != kLineOk) return kLineFailed;
    if (!r.starts_with(tmpl::kPlainExpected, 3)) return kLineFailed;
    if (verify_message(r.cx) != kLineOk) return kLineFailed;
    return r.finish(3);
}

u8 announce_poll(Run& r) {
    auto fail = [&r] {
        r.st.units_drawn = 0;
        return kLineFailed;
    };
    constexpr std::size_t e = tmpl::kAnnounceExpected;
    if (r.st.units_drawn == 0) {
        if (!r.await(tmpl::kAnnounceHeartbeat, 4)) return fail();
        r.wait(kWaitAfterSilence);
    }
    r.copy(0, 7);
    r.wait(kWaitBeforeRequest);
    if (r.ops.exchange_message(r.cx, 7) != kLineOk) return fail();
    // Other traffic may come before the reply, so up to three more messages are taken. Their
    // results are not tested here, since verify_message below decides.
    for (int i = 0; i < kAnnounceRetries && !r.starts_with(e, 2); ++i) {
        r.wait(kWaitBeforeRequest);
        r.ops.receive_message(r.cx);
    }
    // The request left F0 in io_block[0], but the reply begins with 4F, so the expected identifier
    // has to go there before the check.
    r.copy(e, 2);
    if (verify_message(r.cx) != kLineOk) return fail();
    return r.finish(2);
}

// The preamble a silence poll runs before its first frame, from the VIN.
enum class Preamble : u8 { kNone, kSilence, kFull };

// The order of the tests matters: year T with engine P is decided first unless the car line is Y,
// and after that engine P alone means no preamble. kSilence skips the wait for a heartbeat that
// kFull can include; silence_poll limits kFull to the start of a link.
Preamble silence_preamble(const ProgramState& st) {
    const char car_line = st.vin[3], engine = st.vin[7], year = st.vin[9];
    if (year == 'T' && car_line != 'Y' && engine == 'P')
        return st.units_drawn == 1 ? Preamble::kNone : Preamble::kSilence;
    if (car_line == 'Y') return Preamble::kFull;
    if (engine == 'P') return Preamble::kNone;
    return Preamble::kFull;
}

u8 silence_poll(Run& r) {
    auto& st = r.st;
    auto fail = [&st] {
        st.units_drawn = 0;
        return kLineFailed;
    };
    auto lose_link = [&st, &fail] {
        if (st.units_drawn == 1) st.current_frame = st.previous_frame;
        return fail();
    };
    Preamble p = silence_preamble(st);
    if (p == Preamble::kFull && st.units_drawn == 1) p = Preamble::kNone;
    // With switch_d set the heartbeat is not awaited, but the silence command is still sent.
    if (p == Preamble::kFull && st.switch_d == 0 && !r.await(0, 4)) return lose_link();
    if (p != Preamble::kNone) {
        r.wait(1);
        r.copy(tmpl::kSilenceCommand, 4);
        if (r.ops.send_message(r.cx, 4) != kLineOk) return lose_link();
        r.wait(kWaitAfterSilence);
    }
    if (st.derm_clear_request == 1 || st.erase_request == 1) {
        r.copy(tmpl::kSilenceClear, 4);
        if (st.derm_clear_request == 1) r.wait(kWaitBeforeClear);
        if (r.ops.send_message(r.cx, 4) != kLineOk) return fail();
        // No reply is read after a clear, so the previous frame stands in and the call counts as a
        // good one.
        st.current_frame = st.previous_frame;
        return kLineOk;
    }
    // Each group is five request bytes and the two that must open the reply; 0 ends the list. Row
    // 6 first sends F1 57 07 10 A1 and expects 10 57. A reply that opens differently ends the
    // extras without failing the call.
    for (std::size_t x = tmpl::kSilenceExtras; r.t[x] != 0; x += 7) {
        r.copy(x, 5);
        r.wait(kWaitBeforeRequest);
        if (r.ops.exchange_message(r.cx, 5) != kLineOk) return lose_link();
        if (!r.starts_with(x + 5, 2)) break;
        r.wait(kWaitBetweenExtras);
    }
    constexpr std::size_t e = tmpl::kSilenceExpected;
    for (int tries = kPollTries;;) {
        // Copied anew on each try, because the check below overwrites io_block[0]: in rows 18 to
        // 20 it becomes E4 while the request needs F4.
        r.copy(tmpl::kSilenceRequest, 5);
        r.wait(kWaitBeforeRequest);
        const bool answered = r.ops.exchange_message(r.cx, 5) == kLineOk &&
                              st.current_frame[0] == r.t[e] && st.current_frame[2] == r.t[e + 2];
        if (!answered) {
            if (--tries == 0) return lose_link();
            continue;
        }
        // The check compares the reply with the identifier in tx_message: the
        // expected one, since an ECM polled as F4 may answer as E4.
        st.io_block[0] = r.t[e];
        if (verify_message(r.cx) == kLineOk) return r.finish(3);
        if (--tries == 0) {
            // A bad checksum on the last try leaves an existing link at units_drawn 1, so the next
            // call needs no preamble, whereas a missing answer goes through lose_link and sets it
            // to 0.
            if (st.units_drawn != 1) return fail();
            st.current_frame = st.previous_frame;
            return kLineFailed;
        }
    }
}

u8 run_dialogue(Context& cx) {
    auto& st = cx.st;
    // A set the table does not have answers nothing.
    if (st.message_set >= kMessageSets) return kLineFailed;
    const MessageSet& set = kTable[st.message_set];
    Run r{cx, st, line8192_ops(cx), set.bytes};
    switch (set.dialogue) {
        case D::kHeartbeatPoll:
            return heartbeat_poll(r);
        case D::kListen:
            return listen(r, set.header);
        case D::kQuietLinePoll:
            return quiet_line_poll(r);
        case D::kPlainPoll:
            return plain_poll(r);
        case D::kAirBagPoll:
            return air_bag_poll(r);
        case D::kAnnouncePoll:
            return announce_poll(r);
        case D::kSilencePoll:
            return silence_poll(r);
    }
    return kLineFailed;
}

}  // namespace

const std::array<MessageSet, kMessageSets> kMessageSetTable = kTable;

u8 poll_frame(Context& cx) {
    auto& st = cx.st;
    // Read before the dialogue runs, since its failure paths may set units_drawn to 0 and
    // current_frame would then be zeroed instead of restored.
    const bool linked = st.units_drawn == 1;
    const u8 result = run_dialogue(cx);
    if (result != kLineOk) {
        // What a failed reception left behind is no frame of the vehicle's.
        if (linked)
            st.current_frame = st.previous_frame;
        else
            st.current_frame.fill(0x00);
    }
    return result;
}

bool esc_after_failed_poll(Context& cx) {
    // The flag stands for an Esc that esc_pressed already took from the key buffer; clearing it
    // makes that Esc count once.
    bool esc = cx.st.dialogue_esc != 0;
    cx.st.dialogue_esc = 0;
    while (!esc && key_available(cx)) esc = read_key(cx).scan == platform::scan::kEsc;
    return esc;
}

}  // namespace korvex
