// The 8192-baud vehicles through the cable, talked to by the reference tester.
#include "vehicles/bus8192.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "reference_tester.h"
#include "vehicles/profiles.h"

namespace korvex::test {
namespace {

using vehicles::Bus8192;

// Runs simulated vehicles on an 8192-baud line and checks what a tester hears from them. Each
// bench holds the simulated PC, its vehicle and a tester working through the same PC. The tests
// set the engine, codes or faults, exchange messages, and compare the bytes with the vehicle's own
// state; a value that moves with time is taken at the end of the request. Several tests first
// silence the line's master, because its messages share the line with the replies.
struct Bench8192 {
    explicit Bench8192(const char* name) : pc(vehicles::make_simulated_pc(name)) {}
    std::unique_ptr<vehicles::SimulatedPc> pc;
    // Needs pc to be built first, which the declaration order gives. A cast to a reference throws
    // std::bad_cast if the named vehicle is of another type.
    Bus8192& bus = dynamic_cast<Bus8192&>(*pc->vehicle());
    Tester8192 tester{*pc};
    // End of the tester's last message, as the vehicle heard it.
    std::uint64_t last_request_end() const {
        // Searches back from the newest message. Replies are built from the engine as it stood
        // when the request ended, so expected values are computed for this time. The result is 0
        // when the tester has sent nothing.
        for (auto it = bus.log().rbegin(); it != bus.log().rend(); ++it)
            if (it->from_tester) return it->end;
        return 0;
    }
};

int count_of(const std::vector<Bytes>& heard, const Bytes& m) {
    return static_cast<int>(std::count(heard.begin(), heard.end(), m));
}

// Cuts off the header and the closing checksum. The reply must hold at least header + 1 bytes.
Bytes data_of(const Bytes& reply, std::size_t header) {
    return Bytes(reply.begin() + static_cast<long>(header), reply.end() - 1);
}

// The second byte is 52h plus the length of the whole message, so 55h means three bytes. The last
// byte brings the sum to zero modulo 256: F0 + 55 + BB = 200h. The messages below keep the same
// rule.
const Bytes kA143Presence = {0xF0, 0x55, 0xBB};
const Bytes kA143Poll = {0xF0, 0x56, 0x01, 0xB9};
const Bytes kA274Heartbeat = {0xF0, 0x56, 0xF4, 0xC6};
// The third byte is the mode: 8 quiets the line, 1 asks for data and 0Ah clears the codes.
const Bytes kA274Silence = {0xF4, 0x56, 0x08, 0xAE};
const Bytes kA274Poll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
const Bytes kA274Clear = {0xF4, 0x56, 0x0A, 0xAC};
const Bytes kDermPoll = {0xFA, 0x57, 0x01, 0x00, 0xAE};
const Bytes kDermClear = {0xFA, 0x56, 0x0A, 0xA6};

TEST(HeartbeatPoll, PresencePollsUntilAnsweredThenPollsAreAnswered) {
    Bench8192 b("a143");
    const auto idle = b.tester.listen(ms(1000));
    EXPECT_GE(count_of(idle, kA143Presence), 4) << "five a second while no tester talks";
    EXPECT_EQ(count_of(idle, kA143Presence), static_cast<int>(idle.size()));

    b.tester.send(kA143Presence);  // the answer
    b.pc->advance(ms(5.4));
    const auto reply = b.tester.exchange(kA143Poll);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 71u) << "F0 99 01, 67 data bytes, checksum";
    EXPECT_EQ((*reply)[0], 0xF0);
    EXPECT_EQ((*reply)[1], 0x99);
    EXPECT_EQ((*reply)[2], 0x01);
    EXPECT_EQ(byte_sum(*reply), 0u);
    const auto& engine = b.bus.engine();
    EXPECT_EQ(data_of(*reply, 3),
              vehicles::a143_data(engine.at(b.last_request_end()), engine.codes()));

    // While the tester keeps talking the presence poll holds; then it comes back.
    EXPECT_EQ(count_of(b.tester.listen(ms(1500)), kA143Presence), 0);
    // The hold thus lasts at least 1.5 seconds after the poll, and ends early enough for two
    // presence polls in the next 1.5.
    EXPECT_GE(count_of(b.tester.listen(ms(1500)), kA143Presence), 2);
}

TEST(HeartbeatPoll, ReplyBytesFollowTheEngine) {
    Bench8192 b("a143");
    auto& s = b.bus.engine().scenario();
    s.throttle_pct = 50;
    s.mph = 40;
    s.battery_v = 13.8;
    // A code given to set() becomes current and stored, one given to set_history() only stored, so
    // 42 shows in both groups of bytes below and 13 in one. The current bytes lie ten after the
    // stored ones: 45 and 55 for code 13, 48 and 58 for code 42.
    b.bus.engine().codes().set(42);
    b.bus.engine().codes().set_history(13);
    const auto r = b.tester.exchange(kA143Poll);
    ASSERT_TRUE(r);
    const Bytes d = data_of(*r, 3);
    const auto e = b.bus.engine().at(b.last_request_end());
    EXPECT_EQ(d[9], std::lround(50 * 2.55)) << "% = N/2.55";
    EXPECT_EQ(d[13], std::lround(e.rpm / 25)) << "RPM = N*25";
    EXPECT_EQ(d[16], 40) << "MPH = N";
    EXPECT_EQ(d[29], 138) << "VOLTS = N/10";
    EXPECT_EQ(d[45], 0x80) << "history: code 13";
    EXPECT_EQ(d[48], 0x20) << "history: code 42";
    EXPECT_EQ(d[55], 0x00) << "code 13 is not current";
    EXPECT_EQ(d[58], 0x20) << "current: code 42";
    EXPECT_EQ(d[65] << 8 | d[66], vehicles::kA143PromId);
}

TEST(SilencePoll, ChatterStopsOnTheSilenceCommandWhileTheTesterTalks) {
    struct Row {
        const char* vehicle;
        Bytes heartbeat;
        Bytes silence;
        Bytes poll;
        // The length byte as sent, 52h above the real size: 92h stands for 64 bytes and 99h for
        // 71.
        std::uint8_t reply_length;
        int chatter_per_second;  // messages of all kinds on an idle line, at least
    };
    // The third byte of each heartbeat is the address that the silence command and the polls then
    // use: F4 for a274, E4 for a258.
    const Row rows[] = {
        {"a274", kA274Heartbeat, kA274Silence, kA274Poll, 0x92, 6},
        {"a258",
         {0xF0, 0x56, 0xE4, 0xD6},
         {0xE4, 0x56, 0x08, 0xBE},
         {0xE4, 0x57, 0x01, 0x00, 0xC4},
         0x99,
         2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.vehicle);
        Bench8192 b(r.vehicle);
        const auto idle = b.tester.listen(ms(1000));
        EXPECT_GE(count_of(idle, r.heartbeat), 2);
        EXPECT_GE(static_cast<int>(idle.size()), r.chatter_per_second);
        for (const auto& m : idle) EXPECT_EQ(byte_sum(m), 0u);

        // Right after a heartbeat, as the dialogue does it.
        while (b.tester.receive(ms(600)) != r.heartbeat) {
        }
        b.pc->advance(ms(1.3));
        b.tester.send(r.silence);
        EXPECT_EQ(b.tester.receive(ms(20)), r.silence) << "the ECM repeats the command";
        b.pc->advance(ms(673));
        for (int i = 0; i < 20; ++i) {
            b.pc->advance(ms(54));
            const auto reply = b.tester.exchange(r.poll);
            ASSERT_TRUE(reply) << "poll " << i;
            ASSERT_EQ(reply->size(), static_cast<std::size_t>(r.reply_length - 0x52));
            EXPECT_EQ((*reply)[0], r.poll[0]);
            EXPECT_EQ((*reply)[1], r.reply_length);
            EXPECT_EQ((*reply)[2], 0x01);
            EXPECT_EQ(byte_sum(*reply), 0u);
        }
        // Silence here and two heartbeats in the following check put the end of the hold between
        // 2.5 and 4 seconds after the last poll.
        EXPECT_TRUE(b.tester.listen(ms(2500)).empty()) << "still silent soon after the last poll";
        EXPECT_GE(count_of(b.tester.listen(ms(1500)), r.heartbeat), 2)
            << "the master takes the line back";
    }
}

TEST(SilencePoll, A274ChatterIsTheTrafficOfAnIdleCamaro) {
    Bench8192 b("a274");
    const auto idle = b.tester.listen(ms(1000));
    EXPECT_GE(count_of(idle, {0x90, 0x5A, 0x02, 0x00, 0x40, 0x1C, 0x00, 0xB8}), 2);
    EXPECT_GE(count_of(idle, {0x0A, 0x58, 0x95, 0x00, 0x00, 0x09}), 2);
}

TEST(ClearCodes, TheClearCommandsEraseTheStoredCodes) {
    struct Row {
        const char* vehicle;
        Bytes poll;
        Bytes clear;
        bool echoed;
        std::size_t code_byte;  // in the reply, header included
        // The whole value of the byte before clearing, so an extra bit in it fails the test too.
        // For a258 it is a count and not a set of bits.
        std::uint8_t code_bits;
    };
    const Row rows[] = {
        // A274: codes 14 and 22 in MALFFW8 (data byte 7)
        {"a274", kA274Poll, kA274Clear, true, 3 + 7, 0x90},
        // A125: air-bag codes 21 and 32 (current word 11 bit 6, word 12 bit 7)
        {"a125", kDermPoll, kDermClear, false, 3 + 10, 0x40},
        // A172 mode 10: codes 14 and 22 in MALFFLG1 (data byte 2)
        {"a172", {0xF4, 0x57, 0x01, 0x00, 0xB4}, {0xF4, 0x56, 0x0A, 0xAC}, true, 3 + 2, 0x22},
        // A258 mode 10: the count of stored codes (data byte 44)
        {"a258", {0xE4, 0x57, 0x01, 0x00, 0xC4}, {0xE4, 0x56, 0x0A, 0xBC}, true, 3 + 44, 2},
        // A138 mode 10: code 14 in MALFFLG1 (data byte 5)
        {"a138", {0xF4, 0x57, 0x01, 0x00, 0xB4}, {0xF4, 0x56, 0x0A, 0xAC}, true, 3 + 5, 0x40},
        // A217 mode 10: code 14 in MALFFLG1 (data byte 5)
        {"a217", {0xF4, 0x57, 0x01, 0x00, 0xB4}, {0xF4, 0x56, 0x0A, 0xAC}, true, 3 + 5, 0x40},
        // A140 mode 10: codes 14 and 22 in MALFFLG1 (data byte 2)
        {"a140", {0xF4, 0x57, 0x01, 0x00, 0xB4}, {0xF4, 0x56, 0x0A, 0xAC}, true, 3 + 2, 0x24},
    };
    for (const Row& r : rows) {
        Bench8192 b(r.vehicle);
        // The air-bag unit keeps its codes apart from the engine's. The list is held by reference,
        // so the check after the clear command sees the vehicle's own codes and not a copy.
        vehicles::TroubleCodes& codes =
            std::string(r.vehicle) == "a125" ? *b.bus.air_bag_codes() : b.bus.engine().codes();
        if (std::string(r.vehicle) == "a125") {
            codes.set(21);
            codes.set(32);
        } else {
            codes.set(14);
            // Set in every engine row, although the a138 and a217 bytes are expected to show code
            // 14 alone.
            codes.set(22);
            // Mode 8 first, so that the master's own traffic keeps off the line.
            b.tester.send(r.poll[0] == 0xE4 ? Bytes{0xE4, 0x56, 0x08, 0xBE} : kA274Silence);
            b.pc->advance(ms(700));
        }
        auto before = b.tester.exchange(r.poll);
        ASSERT_TRUE(before) << r.vehicle;
        EXPECT_EQ((*before)[r.code_byte], r.code_bits) << r.vehicle;
        b.pc->advance(ms(10));
        b.tester.send(r.clear);
        const auto answer = b.tester.receive(ms(50));
        if (r.echoed) {
            EXPECT_EQ(answer, r.clear) << r.vehicle;
        } else {
            EXPECT_FALSE(answer) << r.vehicle << " does not answer its clear command";
        }
        const auto after = b.tester.exchange(r.poll);
        ASSERT_TRUE(after) << r.vehicle;
        EXPECT_EQ(byte_sum(*after), 0u);
        // Looks at the vehicle's lists as well as the reply, since one zero byte would not prove
        // that current and stored codes are both gone.
        EXPECT_TRUE(codes.current.empty() && codes.history.empty()) << r.vehicle;
        EXPECT_EQ((*after)[r.code_byte], 0) << r.vehicle;
    }
}

TEST(ClearCodes, AHardFaultComesBackAtOnce) {
    Bench8192 b("a125");
    auto& codes = *b.bus.air_bag_codes();
    codes.set(21);
    // A hard fault outlasts the clear command, so it is entered again as current and stored, while
    // 21 stays erased. In the reply the stored byte lies six after the current one: 12 and 18 for
    // code 71.
    codes.set_hard(71);
    b.tester.send(kDermClear);
    b.pc->advance(ms(20));
    const auto r = b.tester.exchange(kDermPoll);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[3 + 10], 0x00);
    EXPECT_EQ((*r)[3 + 12], 0x40) << "current 71";
    EXPECT_EQ((*r)[3 + 18], 0x40) << "history 71";
}

TEST(AirBag, SharesTheLineWithTheEcm) {
    for (const char* vehicle : {"a140", "a172"}) {
        SCOPED_TRACE(vehicle);
        Bench8192 b(vehicle);
        ASSERT_NE(b.bus.air_bag_codes(), nullptr);
        b.bus.air_bag_codes()->set(51);
        const auto r = b.tester.exchange(kDermPoll);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->size(), 27u) << "FA 6D 01, 23 data bytes, checksum";
        EXPECT_EQ(Bytes(r->begin(), r->begin() + 3), (Bytes{0xFA, 0x6D, 0x01}));
        EXPECT_EQ(byte_sum(*r), 0u);
        EXPECT_EQ(data_of(*r, 3), vehicles::a125_data(*b.bus.air_bag_codes()));
        EXPECT_EQ((*r)[3 + 11], 0x02) << "current 51";
        EXPECT_EQ((*r)[3 + 17], 0x02) << "history 51";
    }
}

TEST(Faults, RepliesGoWrongAsInjected) {
    struct Row {
        const char* fault;
        // A plain function pointer, so the lambdas below cannot capture anything. The present time
        // is passed in for the fault that begins at a given moment.
        void (*inject)(vehicles::FaultPlan&, std::uint64_t now);
        bool answered;
        bool checksum_ok;
        // Expected first byte of the reply, or 0 where it is not checked, as with bit errors,
        // which may fall in the identifier itself.
        std::uint8_t id;
    };
    const Row rows[] = {
        {"none", [](vehicles::FaultPlan&, std::uint64_t) {}, true, true, 0xFA},
        {"dropped", [](vehicles::FaultPlan& f, std::uint64_t) { f.drop_reply_rate = 1; }, false,
         false, 0},
        {"bad checksum", [](vehicles::FaultPlan& f, std::uint64_t) { f.bad_checksum_rate = 1; },
         true, false, 0xFA},
        {"wrong identifier", [](vehicles::FaultPlan& f, std::uint64_t) { f.wrong_reply_id = true; },
         true, true, 0xFB},
        {"bit errors", [](vehicles::FaultPlan& f, std::uint64_t) { f.bit_error_rate = 1; }, true,
         false, 0},
        {"stopped answering",
         [](vehicles::FaultPlan& f, std::uint64_t now) { f.stop_answering_at = now; }, false, false,
         0},
        {"drift and jitter",
         [](vehicles::FaultPlan& f, std::uint64_t) {
             // 15000 parts per million is 1.5 percent, which adds up to 0.15 of a bit over a
             // ten-bit character. The tester must still read the reply correctly with jitter on
             // top.
             f.drift_ppm = 15000;
             f.jitter_counts = 12;
         },
         true, true, 0xFA},
    };
    for (const Row& r : rows) {
        Bench8192 b("a125");
        r.inject(b.bus.faults(), b.pc->now_counts());
        const auto reply = b.tester.exchange(kDermPoll);
        ASSERT_EQ(reply.has_value(), r.answered) << r.fault;
        if (!reply) continue;
        // The wrong-identifier row still expects a zero sum: the checksum fits the changed byte,
        // so only comparing the identifier can reveal that fault.
        EXPECT_EQ(byte_sum(*reply) == 0, r.checksum_ok) << r.fault;
        if (r.id) {
            EXPECT_EQ((*reply)[0], r.id) << r.fault;
        }
    }
}

TEST(Faults, LateRepliesComeAfterTheirDelay) {
    std::uint64_t start[2] = {};
    for (int late = 0; late < 2; ++late) {
        Bench8192 b("a125");
        // The first run adds no delay and measures the normal turnaround; the second adds 20 ms.
        b.bus.faults().late_reply_counts = late ? ms(20) : 0;
        b.tester.send(kDermPoll);
        ASSERT_TRUE(b.tester.receive(ms(60), &start[late]));
        start[late] -= b.last_request_end();
    }
    // Subtracting the two runs cancels the normal turnaround and leaves the added delay, to within
    // two counts.
    EXPECT_NEAR(double(start[1] - start[0]), double(ms(20)), 2.0);
    EXPECT_GT(start[0], ms(1.5)) << "the turnaround leaves the tester time to listen";
}

TEST(Faults, GlitchesAreShortSpikesOnAnIdleLine) {
    Bench8192 b("a125");
    b.bus.faults().glitches_per_second = 200;
    int low_reads = 0, falls = 0;
    bool was_low = false;
    const std::uint64_t end = b.pc->now_counts() + ms(500);
    b.pc->out8(kData, 0x70);
    // The loop body does nothing but read the port, so it ends only because reads take simulated
    // time.
    while (b.pc->now_counts() < end) {
        const bool low = !(b.pc->in8(kStatus) & 0x40);
        low_reads += low;
        // Counts each spike once, at its first low read, while low_reads grows with the spike's
        // length.
        falls += low && !was_low;
        was_low = low;
    }
    // At 200 a second, half a second brings about 100 spikes. Asking for half of them leaves room
    // for chance and for spikes that fall between two reads.
    EXPECT_GT(falls, 50);
    EXPECT_LE(low_reads, falls * 30) << "each spike lasts about 24 counts";
}

}  // namespace
}  // namespace korvex::test

namespace korvex::test {
namespace {

// The ECMs polled as F4 that answer as E4: the line's master polls until mode 8
// quiets it; message 0 keeps its number before the PROM and code words; mode 10
// is answered E4 56 0A and clears the codes. Message 1 carries the engine values.
TEST(AnswersAsE4, MasterQuietedPolledAndCleared) {
    // On a253 and a210 the silence command goes to the address the master polls, F2 or F1, and
    // comes back unchanged. On a255 it goes to F4 and is answered from E4, so the two messages
    // need separate fields.
    struct Row {
        const char* vehicle;
        Bytes master_poll;
        Bytes silence;
        Bytes silence_answer;  // the master repeats it, or the ECM answers it
    };
    const Row rows[] = {
        {"a253", {0xF0, 0x56, 0xF2, 0xC8}, {0xF2, 0x56, 0x08, 0xB0}, {0xF2, 0x56, 0x08, 0xB0}},
        {"a210", {0xF0, 0x56, 0xF1, 0xC9}, {0xF1, 0x56, 0x08, 0xB1}, {0xF1, 0x56, 0x08, 0xB1}},
        {"a255", {0xF0, 0x56, 0xE4, 0xD6}, {0xF4, 0x56, 0x08, 0xAE}, {0xE4, 0x56, 0x08, 0xBE}},
    };
    const Bytes poll = {0xF4, 0x57, 0x01, 0x00, 0xB4}, clear = {0xF4, 0x56, 0x0A, 0xAC};
    // The same poll for message 1: the message number rises by one, so the checksum falls by one.
    const Bytes poll_values = {0xF4, 0x57, 0x01, 0x01, 0xB3};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.vehicle);
        Bench8192 b(r.vehicle);
        b.bus.engine().codes().set(14);          // word 5 bit 5
        b.bus.engine().codes().set(44);          // word 9 bit 7
        b.bus.engine().codes().set(139);         // word 20 bit 0
        // The stored words lie 16 after the current ones, so code 14 is in words 5 and 21. Code 58
        // is stored only: word 26 shows it and word 10 stays zero.
        b.bus.engine().codes().set_history(58);  // history word 26 bit 1
        EXPECT_GE(count_of(b.tester.listen(ms(1000)), r.master_poll), 2);
        while (b.tester.receive(ms(600)) != r.master_poll) {
        }
        b.pc->advance(ms(1.3));
        b.tester.send(r.silence);
        EXPECT_EQ(b.tester.receive(ms(20)), r.silence_answer);
        b.pc->advance(ms(673));
        const auto reply = b.tester.exchange(poll);
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->size(), 0x7Cu - 0x52u);
        EXPECT_EQ(Bytes(reply->begin(), reply->begin() + 4), (Bytes{0xE4, 0x7C, 0x01, 0x00}));
        EXPECT_EQ(byte_sum(*reply), 0u);
        const Bytes d = data_of(*reply, 3);  // the message number first: word n is d[n]
        EXPECT_EQ(d[1] << 8 | d[2], vehicles::kA253PromId);
        EXPECT_EQ(d[5], 0x20);
        EXPECT_EQ(d[9], 0x80);
        EXPECT_EQ(d[20], 0x01);
        EXPECT_EQ(d[21], 0x20) << "history 14";
        EXPECT_EQ(d[26], 0x02) << "history 58, not current";
        EXPECT_EQ(d[10], 0x00);

        const auto values = b.tester.exchange(poll_values);
        ASSERT_TRUE(values);
        ASSERT_EQ(values->size(), 0x87u - 0x52u);
        EXPECT_EQ(Bytes(values->begin(), values->begin() + 4), (Bytes{0xE4, 0x87, 0x01, 0x01}));
        EXPECT_EQ(byte_sum(*values), 0u);
        const Bytes v = data_of(*values, 3);  // word n is v[n]
        // Taken after the reply has arrived and not at the request's end, so the engine may have
        // moved a little; the RPM margin of 20 allows for that.
        const auto e = b.bus.engine().at(b.pc->now_counts());
        EXPECT_EQ(v[1] & 0x10, 0x10) << "the service engine soon light, with codes current";
        EXPECT_NEAR(v[12] << 8 | v[13], e.rpm, 20.0);         // RPM = N
        EXPECT_NEAR(0.75 * v[20] - 40.0, e.coolant_c, 1.0);   // .75N - 40
        EXPECT_NEAR((v[22] + 28.06) / 2.71, e.map_kpa, 1.0);  // (N + 28.06)/2.71
        // One count is 0.1 V, so rounding to the nearest count costs up to 0.05, just inside the
        // margin.
        EXPECT_NEAR(v[31] / 10.0, e.battery_v, 0.06);         // N/10
        EXPECT_EQ(v[47] << 8 | v[48], vehicles::kA253CalPromId);
        EXPECT_TRUE(b.tester.listen(ms(400)).empty()) << "quiet while the tester talks";
        b.tester.send(clear);
        EXPECT_EQ(b.tester.receive(ms(50)), (Bytes{0xE4, 0x56, 0x0A, 0xBC}));
        const auto after = b.tester.exchange(poll);
        ASSERT_TRUE(after);
        const Bytes words = data_of(*after, 3);
        // Starts at word 5, past the message number, the PROM ID and two further words, and runs
        // to the end, so current and stored codes are both covered.
        EXPECT_TRUE(std::all_of(words.begin() + 5, words.end(), [](std::uint8_t x) {
            return x == 0;
        })) << "no code left";
    }
}

}  // namespace
}  // namespace korvex::test
