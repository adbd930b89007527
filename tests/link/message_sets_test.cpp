// The message sets driven directly against the simulated vehicles: every
// family links, the per-set rules, the preamble by VIN, losing and regaining
// a link, the Esc of a waiting dialogue, and faults on the line.
#include "link/message_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "line_bench.h"
#include "link/line8192.h"

namespace korvex::test {
namespace {

void set_vin(ProgramState& st, const char* vin) {
    std::memcpy(st.vin.data(), vin, 17);
    st.vin[17] = 0;
}

// The last message a module put on the line with this identifier.
Bytes last_from_vehicle(LineBench& b, u8 id) {
    const auto& log = b.bus().log();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (!it->from_tester && !it->bytes.empty() && it->bytes[0] == id) return it->bytes;
    return {};
}

std::size_t messages_at(const std::array<u8, kTemplateBytes>& t, std::size_t offset) {
    return static_cast<std::size_t>(t[offset + 1] - 0x52);
}

TEST(MessageSets, EveryTemplateMessageCarriesItsChecksum) {
    struct Msg {
        Dialogue d;
        std::vector<std::size_t> offsets;
    };
    const Msg msgs[] = {
        {Dialogue::kHeartbeatPoll, {0}},
        {Dialogue::kQuietLinePoll, {0}},
        {Dialogue::kPlainPoll, {0}},
        {Dialogue::kAirBagPoll, {0, tmpl::kAirBagClear}},
        {Dialogue::kAnnouncePoll, {0, tmpl::kAnnounceHeartbeat}},
        {Dialogue::kSilencePoll,
         {0, tmpl::kSilenceCommand, tmpl::kSilenceRequest, tmpl::kSilenceClear}},
    };
    for (std::size_t s = 0; s < kMessageSets; ++s) {
        const auto& set = kMessageSetTable[s];
        for (const Msg& m : msgs) {
            if (m.d != set.dialogue) continue;
            std::vector<std::size_t> offsets = m.offsets;
            if (m.d == Dialogue::kSilencePoll)
                for (std::size_t x = tmpl::kSilenceExtras; set.bytes[x] != 0; x += 7)
                    offsets.push_back(x);
            for (std::size_t o : offsets) {
                unsigned sum = 0;
                for (std::size_t i = 0; i < messages_at(set.bytes, o); ++i) sum += set.bytes[o + i];
                EXPECT_EQ(sum & 0xFF, 0u) << "set " << s << " offset " << o;
            }
        }
    }
    EXPECT_EQ(kMessageSetTable[16].bytes[tmpl::kHeartbeatPollHeartbeat], 0x00) << "no heartbeat";
    EXPECT_EQ(kMessageSetTable[6].bytes[tmpl::kSilenceExtras + 35], 0x00) << "five extras";
}

struct FamilyRow {
    u8 set;
    const char* vehicle;
    u8 reply_id;
    u8 header;
    const char* vin;
};
const FamilyRow kFamilies[] = {
    {0, "a143", 0xF0, 3, "1G3AL54N0M6100001"},
    {1, "a135", 0xF0, 3, "1G1JC54G0L7100001"},
    {2, "a028", 0x80, 3, "1G1FP87F0HN100001"},
    {3, "a207", 0xF4, 3, "1G1YZ23J0R5100001"},
    {4, "set4", 0xF4, 3, "1G1FP22M0RL100001"},
    {5, "a135", 0x14, 2, "1G1JC54G0L7100001"},
    {6, "set6", 0xF4, 3, "1G1FP22M0RL100001"},
    {7, "a140", 0xF4, 3, "1G1WL54T0N1100001"},
    {8, "set8", 0xFA, 3, "1G1FP22M0RL100001"},
    {9, "a125", 0xFA, 3, "1G1WL54T0N1100001"},
    {10, "a095", 0xF4, 3, "1G3CX5430L1100001"},
    {11, "set11", 0x4F, 2, "1G2NE27R1GC100001"},
    {12, "a138", 0xF4, 3, "1GCDC14K0MZ100001"},
    {13, "a112", 0xF4, 3, "1G2WH54L0L1100001"},
    {14, "a274", 0xF4, 3, "1G1FP22P0RL100001"},
    {15, "set15", 0x44, 2, "1G2NE27R1GC100001"},
    {16, "a126", 0xF4, 3, "1G1LT5450L1100001"},
    {17, "a258", 0xE4, 3, "1G2FS22S0RL100001"},
    // The body-computer line of the stream documents: 31, 40, 33 and 67 words.
    {11, "a023", 0x4F, 2, "1G6EL1180HU100001"},
    {21, "a051", 0x4F, 2, "1G6VR3170JU100001"},
    {22, "a054", 0x4F, 2, "1G6EL1150JU100001"},
    {23, "a072", 0x4F, 2, "1G4EZ11C0KU100001"},
    // The ECMs polled as F4 that answer as E4, by the line's master.
    {18, "a253", 0xE4, 3, "1G6EL1290PU100001"},
    {19, "a210", 0xE4, 3, "1G6VR3390NU100001"},
    {20, "a255", 0xE4, 3, "1G3GR62C0S4100001"},
    // A PCM whose values are in message 1.
    {24, "a225", 0xF4, 3, "1GCGK24F0RZ100001"},
};

TEST(MessageSets, EveryFamilyLinksAndLeavesTheDataAtTheFrameStart) {
    for (const FamilyRow& r : kFamilies) {
        SCOPED_TRACE("set " + std::to_string(r.set) + " on " + r.vehicle);
        LineBench b(r.vehicle);
        b.pc->out8(0x378, 0x02);  // the Aldl mode line, as the link sets it
        b.st.message_set = r.set;
        set_vin(b.st, r.vin);
        for (u8 linked : {0, 1, 1}) {
            b.st.units_drawn = linked;
            // A listener may first catch another module's message; the link loop calls again.
            u8 result = 0xFF;
            for (int i = 0; i < 30 && result != 0; ++i) result = poll_frame(b.cx);
            ASSERT_EQ(result, 0x00) << "units_drawn " << int(linked);
            const Bytes reply = last_from_vehicle(b, r.reply_id);
            ASSERT_GT(reply.size(), r.header + 1u);
            const Bytes data(reply.begin() + r.header, reply.end() - 1);
            EXPECT_EQ(b.frame(data.size()), data);
            b.st.previous_frame = b.st.current_frame;
        }
    }
}

// The diesel PCM answers each message it is asked for: set 24 asks for message 1,
// whose frame starts with that number, set 7 on the same line for message 0.
TEST(MessageSets, Set24AsksForMessage1AndSet7ForMessage0) {
    struct Row {
        u8 set;
        Bytes poll;
        u8 reply_length;
        u8 message;
        std::size_t frame;
    };
    const Row rows[] = {
        {24, {0xF4, 0x57, 0x01, 0x01, 0xB3}, 0x90, 0x01, 58},
        {7, {0xF4, 0x57, 0x01, 0x00, 0xB4}, 0x6B, 0x00, 21},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("set " + std::to_string(r.set));
        LineBench b("a225");
        b.st.message_set = r.set;
        set_vin(b.st, "1GCGK24F0RZ100001");
        ASSERT_EQ(poll_frame(b.cx), 0x00);
        EXPECT_EQ(b.heard(), (std::vector<Bytes>{r.poll}));
        const Bytes reply = last_from_vehicle(b, 0xF4);
        ASSERT_EQ(reply.size(), r.frame + 4);
        EXPECT_EQ(reply[1], r.reply_length);
        EXPECT_EQ(b.st.current_frame[0], r.message);
        EXPECT_EQ(b.frame(r.frame), Bytes(reply.begin() + 3, reply.end() - 1));
    }
}

TEST(MessageSets, Set0AnswersTheHeartbeatOnlyBeforeTheFirstFrame) {
    LineBench b("a143");
    b.st.message_set = 0;
    ASSERT_EQ(poll_frame(b.cx), 0x00);
    const Bytes answer = {0xF0, 0x55, 0xBB}, poll = {0xF0, 0x56, 0x01, 0xB9};
    EXPECT_EQ(b.heard(), (std::vector<Bytes>{answer, poll}));
    // The answer came after the ECM's own F0 55 BB.
    const auto& log = b.bus().log();
    ASSERT_FALSE(log.front().from_tester);
    EXPECT_EQ(log.front().bytes, answer);
    b.st.units_drawn = 1;
    b.bus().clear_log();
    ASSERT_EQ(poll_frame(b.cx), 0x00);
    EXPECT_EQ(b.heard(), (std::vector<Bytes>{poll}));
}

TEST(MessageSets, Set16NeverWaits) {
    LineBench b("a126");
    b.st.message_set = 16;
    const double t0 = b.ms_now();
    ASSERT_EQ(poll_frame(b.cx), 0x00);
    EXPECT_EQ(b.heard(), (std::vector<Bytes>{{0xF4, 0x56, 0x01, 0xB5}}));
    // 40 bit-time waits (53.8 ms), the poll and its reply of 44 characters.
    EXPECT_LT(b.ms_now() - t0, 125.0);
}

TEST(MessageSets, LengthByteComparedBySet9AndNotBySet3) {
    struct Row {
        u8 set;
        Bytes reply;  // checksum right, length byte one off the expected one
        u8 result;
    };
    const Row rows[] = {
        {3, vehicles::with_checksum({0xF4, 0x58, 0x01, 0x11, 0x22}), 0x00},
        {9, vehicles::with_checksum({0xFA, 0x58, 0x01, 0x11, 0x22}), 0xFF},
        {9, vehicles::with_checksum({0xFA, 0x6D, 0x01, 0x11, 0x22}), 0xFF},  // too short for 6Dh
        {3, vehicles::with_checksum({0xF5, 0x58, 0x01, 0x11, 0x22}), 0xFF},  // identifier
        {3, vehicles::with_checksum({0xF4, 0x58, 0x02, 0x11, 0x22}), 0xFF},  // mode
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.set) + " " + std::to_string(r.reply[1]));
        Responder* resp = nullptr;
        auto b = responder_bench(resp);
        resp->reply = r.reply;
        b->st.message_set = r.set;
        b->st.current_frame.fill(0xEE);
        EXPECT_EQ(poll_frame(b->cx), r.result);
        if (r.result == 0) {
            EXPECT_EQ(b->frame(2), (Bytes{0x11, 0x22}));
        } else {
            EXPECT_EQ(b->frame(5), Bytes(5, 0x00)) << "nothing of the reply is left";
        }
    }
}

TEST(MessageSets, Set6StopsItsExtraCommandsAtTheFirstUnexpectedReply) {
    const Bytes poll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
    for (int odd : {-1, 0, 2, 4}) {
        SCOPED_TRACE(odd);
        LineBench b(vehicles::make_simulated_pc(vehicles::make_set6(1, odd)));
        b.st.message_set = 6;
        set_vin(b.st, "1G1FP22M0SL100001");  // engine M: the full preamble
        ASSERT_EQ(poll_frame(b.cx), 0x00);
        std::vector<u8> extras;
        for (const Bytes& m : b.heard())
            if (m.size() == 5 && m[0] == 0xF1 && m[2] == 0x07) extras.push_back(m[3]);
        const std::vector<u8> all = {0x10, 0x20, 0x21, 0x30, 0x40};
        const std::size_t sent = odd < 0 ? 5 : static_cast<std::size_t>(odd) + 1;
        EXPECT_EQ(extras, std::vector<u8>(all.begin(), all.begin() + static_cast<long>(sent)));
        EXPECT_EQ(b.heard().back(), poll);
    }
}

// The announce polls of the 31-, 40-, 33- and 67-word lists: a reply one byte
// short is taken after three misses, by its checksum.
TEST(MessageSets, AnnouncePollsAcceptTheirReplyAfterThreeMisses) {
    struct Row {
        u8 set;
        std::size_t words;
    };
    const Row rows[] = {{11, 31}, {21, 40}, {22, 33}, {23, 67}};
    for (const Row& r : rows) {
        SCOPED_TRACE("set " + std::to_string(r.set));
        const auto& t = kMessageSetTable[r.set].bytes;
        EXPECT_EQ(t[tmpl::kAnnounceExpected + 1], 0x55 + r.words) << "the list's length";
        LineBench b(vehicles::make_simulated_pc(vehicles::make_set11(1, true, r.words)));
        b.st.message_set = r.set;
        ASSERT_EQ(poll_frame(b.cx), 0x00);
        const Bytes reply = last_from_vehicle(b, 0x4F);
        ASSERT_EQ(reply[1], 0x55 + r.words - 1);
        EXPECT_EQ(b.frame(r.words - 1), Bytes(reply.begin() + 2, reply.end() - 1));
        EXPECT_EQ(b.heard().front(), (Bytes{0xF0, 0x59, 0x01, 0x01, 0x00, 0x00, 0xB5}));
        EXPECT_EQ(b.heard().size(), 1u) << "the answer alone";
    }
}

TEST(MessageSets, SilencePollWithEraseSendsTheClearCommandAndKeepsTheFrame) {
    LineBench b("a274");
    b.bus().engine().codes().set(22);
    b.st.message_set = 14;
    set_vin(b.st, "1G1FP22M0RL100001");
    b.st.erase_request = 1;
    b.st.previous_frame.fill(0x3C);
    ASSERT_EQ(poll_frame(b.cx), 0x00);
    const Bytes silence = {0xF4, 0x56, 0x08, 0xAE}, clear = {0xF4, 0x56, 0x0A, 0xAC};
    EXPECT_EQ(b.heard(), (std::vector<Bytes>{silence, clear}));
    EXPECT_EQ(b.st.current_frame, b.st.previous_frame);
    EXPECT_TRUE(b.bus().engine().codes().current.empty());
}

TEST(MessageSets, SilencePreambleByVin) {
    const Bytes silence = {0xF4, 0x56, 0x08, 0xAE}, poll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
    const Bytes heartbeat = {0xF0, 0x56, 0xF4, 0xC6};
    struct Row {
        const char* vin;
        u8 units_drawn;
        u8 switch_d;
        bool silence;          // the silence command goes out first
        bool after_heartbeat;  // ... only after the ECM's heartbeat
    };
    const Row rows[] = {
        {"1G1FP22P0TL100001", 0, 0, true, false},  // T, not Y, P: silence at once
        {"1G1FP22P0TL100001", 1, 0, false, false},
        {"1G1YP22P0TL100001", 0, 0, true, true},    // car line Y: the full preamble
        {"1G1FP22P0SL100001", 0, 0, false, false},  // S with P: nothing before polling
        {"1G1FP22M0RL100001", 0, 0, true, true},    // otherwise the full preamble
        {"1G1FP22M0RL100001", 0, 1, true, false},   // /D: without the heartbeat wait
        {"1G1FP22M0RL100001", 1, 0, false, false},  // linked: no preamble
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.vin) + " units_drawn " + std::to_string(r.units_drawn) + " /D " +
                     std::to_string(r.switch_d));
        LineBench b("a274");
        b.st.message_set = 14;
        b.st.units_drawn = r.units_drawn;
        b.st.switch_d = r.switch_d;
        set_vin(b.st, r.vin);
        const auto heard = b.heard();
        (void)heard;
        // A linked poll of a line still mastered by the ECM can fail: try until it answers.
        u8 result = 0xFF;
        for (int i = 0; i < 5 && result != 0; ++i) result = poll_frame(b.cx);
        EXPECT_EQ(result, 0x00);
        const auto tester = b.heard();
        ASSERT_FALSE(tester.empty());
        EXPECT_EQ(tester.front(), r.silence ? silence : poll);
        EXPECT_EQ(tester.back(), poll);
        if (!r.silence) continue;
        bool heartbeat_before = false;
        for (const auto& l : b.bus().log()) {
            if (l.from_tester) break;
            heartbeat_before = heartbeat_before || l.bytes == heartbeat;
        }
        EXPECT_EQ(heartbeat_before, r.after_heartbeat);
    }
}

// The Y car's central control module masters A223's line: a Y-car VIN of either
// model year takes the full preamble, the module's heartbeat awaited before it is
// silenced, and the PCM's reply is the frame.
TEST(MessageSets, Set4TakesTheFullPreambleForAYCarOfA223) {
    const Bytes heartbeat = {0xF0, 0x56, 0xF1, 0xC9}, silence = {0xF1, 0x56, 0x08, 0xB1};
    const Bytes poll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
    for (const char* vin : {"1G1YY22P0R5100001", "1G1YY22P0S5100001"}) {
        SCOPED_TRACE(vin);
        LineBench b("a223");
        b.st.message_set = 4;
        set_vin(b.st, vin);
        ASSERT_EQ(poll_frame(b.cx), 0x00);
        EXPECT_EQ(b.heard(), (std::vector<Bytes>{silence, poll}));
        bool heartbeat_before = false;
        for (const auto& l : b.bus().log()) {
            if (l.from_tester) break;
            heartbeat_before = heartbeat_before || l.bytes == heartbeat;
        }
        EXPECT_TRUE(heartbeat_before);
        const Bytes reply = last_from_vehicle(b, 0xF4);
        ASSERT_EQ(reply.size(), 64u);
        EXPECT_EQ(reply[1], 0x92);
        EXPECT_EQ(b.frame(60), Bytes(reply.begin() + 3, reply.end() - 1));
        // Once linked, no second silence.
        b.st.units_drawn = 1;
        b.bus().clear_log();
        ASSERT_EQ(poll_frame(b.cx), 0x00);
        EXPECT_EQ(b.heard(), (std::vector<Bytes>{poll}));
    }
}

// A linked vehicle stops answering: the poll fails, the link is lost and the
// last shown frame stays; it answers again and the next poll succeeds (its bytes
// are left in the log).
void lose_and_regain(LineBench& b) {
    b.st.previous_frame = b.st.current_frame;
    b.bus().faults().stop_answering_at = b.pc->now_counts();
    EXPECT_EQ(poll_frame(b.cx), 0xFF);
    EXPECT_EQ(b.st.units_drawn, 0) << "the link is lost";
    EXPECT_EQ(b.st.current_frame, b.st.previous_frame) << "the last shown frame stays";
    b.bus().faults().stop_answering_at = ~0ull;
    b.bus().clear_log();
    ASSERT_EQ(poll_frame(b.cx), 0x00);
}

TEST(MessageSets, AVehicleThatStopsAnsweringLosesTheLinkAndTheHandshakeComesAgain) {
    LineBench b("a274");
    b.st.message_set = 14;
    set_vin(b.st, "1G1FP22M0RL100001");
    ASSERT_EQ(poll_frame(b.cx), 0x00);
    b.st.units_drawn = 1;
    b.st.previous_frame = b.st.current_frame;
    ASSERT_EQ(poll_frame(b.cx), 0x00);
    // Answering again: the next call silences the line again before it polls.
    lose_and_regain(b);
    EXPECT_EQ(b.heard().front(), (Bytes{0xF4, 0x56, 0x08, 0xAE}));
}

// The ECMs polled as F4 that answer as E4 (sets 18 to 20): the master named by
// the set is silenced after its own poll, and only then is the ECM polled for
// message 1, the engine values.
struct AnswersAsE4Row {
    u8 set;
    const char* vehicle;
    const char* vin;
    Bytes master_poll;
    Bytes silence;
};
const AnswersAsE4Row kAnswersAsE4[] = {
    {18, "a253", "1G6EL1290PU100001", {0xF0, 0x56, 0xF2, 0xC8}, {0xF2, 0x56, 0x08, 0xB0}},
    {19, "a210", "1G6VR3390NU100001", {0xF0, 0x56, 0xF1, 0xC9}, {0xF1, 0x56, 0x08, 0xB1}},
    {20, "a255", "1G3GR62C0S4100001", {0xF0, 0x56, 0xE4, 0xD6}, {0xF4, 0x56, 0x08, 0xAE}},
};
const Bytes kF4Poll = {0xF4, 0x57, 0x01, 0x01, 0xB3};

TEST(MessageSets, AnswersAsE4TheMasterIsSilencedAfterItsPollThenTheEcmPolled) {
    for (const AnswersAsE4Row& r : kAnswersAsE4) {
        SCOPED_TRACE(r.vehicle);
        LineBench b(r.vehicle);
        b.bus().engine().scenario().start_coolant_c = 92.0;  // warm from the start
        b.st.message_set = r.set;
        set_vin(b.st, r.vin);
        ASSERT_EQ(poll_frame(b.cx), 0x00);
        EXPECT_EQ(b.heard(), (std::vector<Bytes>{r.silence, kF4Poll}));
        // The master's poll came before the silence, and nothing of the master after it.
        const auto& log = b.bus().log();
        const auto silence =
            std::find_if(log.begin(), log.end(), [](const auto& l) { return l.from_tester; });
        ASSERT_NE(silence, log.end());
        EXPECT_TRUE(std::any_of(log.begin(), silence,
                                [&r](const auto& l) { return l.bytes == r.master_poll; }));
        b.st.units_drawn = 1;
        b.st.previous_frame = b.st.current_frame;
        for (int i = 0; i < 10; ++i) ASSERT_EQ(poll_frame(b.cx), 0x00) << i;
        EXPECT_TRUE(std::none_of(silence, log.end(), [&r](const auto& l) {
            return l.bytes == r.master_poll;
        })) << "the master stays quiet while the tester polls";
        const Bytes reply = last_from_vehicle(b, 0xE4);
        ASSERT_EQ(reply.size(), 0x87u - 0x52u);
        EXPECT_EQ(b.frame(49), Bytes(reply.begin() + 3, reply.end() - 1));
        EXPECT_EQ(b.st.current_frame[0], 0x01) << "the message number stays at the start";
        // Word 20, the coolant (.75N - 40), is frame byte 20: 92 C is B0h.
        EXPECT_EQ(b.st.current_frame[20], 0xB0);
        EXPECT_EQ(b.st.current_frame[47] << 8 | b.st.current_frame[48], vehicles::kA253CalPromId);
    }
}

TEST(MessageSets, AnswersAsE4LosesAndRegainsTheLinkAndClearsTheCodes) {
    for (const AnswersAsE4Row& r : kAnswersAsE4) {
        SCOPED_TRACE(r.vehicle);
        LineBench b(r.vehicle);
        b.st.message_set = r.set;
        set_vin(b.st, r.vin);
        ASSERT_EQ(poll_frame(b.cx), 0x00);
        b.st.units_drawn = 1;
        lose_and_regain(b);
        EXPECT_EQ(b.heard(), (std::vector<Bytes>{r.silence, kF4Poll})) << "silenced again";

        // Erase: the silence again (units_drawn is 0 at the erase), then F4 56 0A AC.
        b.bus().engine().codes().set(14);
        b.st.units_drawn = 0;
        b.st.erase_request = 1;
        b.st.previous_frame.fill(0x3C);
        b.bus().clear_log();
        ASSERT_EQ(poll_frame(b.cx), 0x00);
        EXPECT_EQ(b.heard(), (std::vector<Bytes>{r.silence, {0xF4, 0x56, 0x0A, 0xAC}}));
        EXPECT_EQ(b.st.current_frame, b.st.previous_frame);
        EXPECT_TRUE(b.bus().engine().codes().current.empty());
    }
}

TEST(MessageSets, EscInAWaitEndsTheDialogueOtherKeysAreDropped) {
    struct Row {
        u8 set;
        const char* why;
    };
    const Row rows[] = {
        {0, "heartbeat"},
        {2, "quiet line"},
        {4, "silence heartbeat"},
        {11, "announce heartbeat"},
        {14, "silence heartbeat"},
        {17, "silence heartbeat"},
        {21, "announce heartbeat"},
        {22, "announce heartbeat"},
        {23, "announce heartbeat"},
        {18, "panel's poll"},
        {19, "body computer's poll"},
        {20, "ECM's poll"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.set) + " " + r.why);
        Responder* resp = nullptr;
        auto b = responder_bench(resp);
        // Held low: no heartbeat, no quiet window.
        resp->waveform = {{static_cast<std::uint32_t>(vehicles::counts_ms(60000)), true}};
        b->tx({0xF4, 0x56, 0x01, 0xB5});
        ASSERT_EQ(kLatched8192.send_message(b->cx, 4), 0x00);
        b->st.message_set = r.set;
        set_vin(b->st, "1G1FP22M0RL100001");
        b->keys.push(0x1E, 'a');
        b->keys.push(platform::scan::kEsc, 0x1B);
        EXPECT_EQ(poll_frame(b->cx), 0xFF);
        EXPECT_EQ(b->keys.pending(), 0u);
        EXPECT_EQ(b->st.dialogue_esc, 1);
        EXPECT_TRUE(esc_after_failed_poll(b->cx));
        EXPECT_EQ(b->st.dialogue_esc, 0);
        EXPECT_FALSE(esc_after_failed_poll(b->cx));
    }
}

TEST(MessageSets, FaultsNeverLeaveACorruptReplyAndTheLinkRecovers) {
    struct Row {
        const char* fault;
        void (*apply)(vehicles::FaultPlan&);
    };
    const Row rows[] = {
        {"bad checksums", [](vehicles::FaultPlan& f) { f.bad_checksum_rate = 0.4; }},
        {"dropped replies", [](vehicles::FaultPlan& f) { f.drop_reply_rate = 0.4; }},
        {"late replies",
         [](vehicles::FaultPlan& f) { f.late_reply_counts = vehicles::counts_ms(90); }},
        {"wrong identifier", [](vehicles::FaultPlan& f) { f.wrong_reply_id = true; }},
        {"bit errors", [](vehicles::FaultPlan& f) { f.bit_error_rate = 0.05; }},
        {"silence", [](vehicles::FaultPlan& f) { f.stop_answering_at = 0; }},
    };
    for (const FamilyRow& fam : {kFamilies[7], kFamilies[14], kFamilies[0]}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(fam.vehicle) + ": " + r.fault);
            LineBench b(fam.vehicle);
            b.st.message_set = fam.set;
            set_vin(b.st, fam.vin);
            ASSERT_EQ(poll_frame(b.cx), 0x00);
            b.st.units_drawn = 1;
            b.st.previous_frame = b.st.current_frame;
            r.apply(b.bus().faults());
            int good = 0;
            for (int i = 0; i < 12; ++i) {
                b.bus().clear_log();
                const u8 result = poll_frame(b.cx);
                if (result == 0) {
                    const Bytes reply = last_from_vehicle(b, fam.reply_id);
                    ASSERT_FALSE(reply.empty());
                    unsigned sum = 0;
                    for (u8 x : reply) sum += x;
                    ASSERT_EQ(sum & 0xFF, 0u) << "only a whole reply is taken";
                    ASSERT_EQ(b.frame(reply.size() - 4), Bytes(reply.begin() + 3, reply.end() - 1));
                    ++good;
                    b.st.units_drawn = 1;
                    b.st.previous_frame = b.st.current_frame;
                } else if (b.st.units_drawn == 1) {
                    ASSERT_EQ(b.st.current_frame, b.st.previous_frame);
                } else {
                    ASSERT_TRUE(b.st.current_frame == b.st.previous_frame ||
                                std::all_of(b.st.current_frame.begin(), b.st.current_frame.end(),
                                            [](u8 x) { return x == 0; }));
                }
            }
            (void)good;
            b.bus().faults() = vehicles::FaultPlan{};
            u8 result = 0xFF;
            for (int i = 0; i < 3 && result != 0; ++i) result = poll_frame(b.cx);
            EXPECT_EQ(result, 0x00) << "the link recovers";
        }
    }
}

}  // namespace
}  // namespace korvex::test
