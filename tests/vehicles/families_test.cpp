// The other dialogue families on the 8192-baud line: plain poll (A140),
// listen (A135) and quiet-line poll (A28, which starts at 160 baud).
#include <gtest/gtest.h>

#include <algorithm>

#include "reference_tester.h"
#include "vehicles/bus8192.h"
#include "vehicles/profiles.h"

namespace korvex::test {
namespace {

using vehicles::Bus8192;

// Polls simulated vehicles, or only listens to them, and checks their messages against the engine
// model. A polled ECM answers from the state at the end of the tester's message, while a broadcast
// holds the state at its own start; the bus log supplies both times. The a028 begins with 160-baud
// frames and hears an 8192-baud poll only in a quiet gap, so its poll test waits for one first. In
// the bench the PC comes before the vehicle reference and the tester, because both are built from
// it.
struct Bench {
    explicit Bench(const char* name) : pc(vehicles::make_simulated_pc(name)) {}
    std::unique_ptr<vehicles::SimulatedPc> pc;
    Bus8192& bus = dynamic_cast<Bus8192&>(*pc->vehicle());
    Tester8192 tester{*pc};
    // Gives the newest logged message from the chosen side, or null if there is none. The pointer
    // leads into the bus's own log, so it is read at once and not kept.
    const Bus8192::Logged* last(bool from_tester) const {
        for (auto it = bus.log().rbegin(); it != bus.log().rend(); ++it)
            if (it->from_tester == from_tester) return &*it;
        return nullptr;
    }
};

bool starts_with(const Bytes& m, const Bytes& head) {
    // The size is compared first, because std::equal reads head.size() bytes from m and would run
    // past the end of a shorter message.
    return m.size() >= head.size() && std::equal(head.begin(), head.end(), m.begin());
}

int count_starting(const std::vector<Bytes>& heard, const Bytes& head) {
    return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                          [&](const Bytes& m) { return starts_with(m, head); }));
}

const Bytes kA140Poll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
const Bytes kA028Poll = {0x80, 0x56, 0x01, 0x29};

TEST(PlainPoll, ChatterOnAnIdleLineAndAnsweredPolls) {
    Bench b("a140");
    const auto idle = b.tester.listen(ms(1100));
    EXPECT_GE(count_starting(idle, {0xF0, 0x56, 0xF4, 0xC6}), 1) << "the master's poll";
    EXPECT_GE(count_starting(idle, {0x0A, 0x58}), 3) << "normal message 0A";
    EXPECT_GE(count_starting(idle, {0x05, 0x5F}), 1) << "normal message 05";
    for (const auto& m : idle) EXPECT_EQ(byte_sum(m), 0u);

    for (int i = 0; i < 10; ++i) {
        b.pc->advance(ms(54));
        const auto r = b.tester.exchange(kA140Poll);
        ASSERT_TRUE(r) << "poll " << i;
        ASSERT_EQ(r->size(), 67u) << "F4 95 01, 63 data bytes, checksum";
        EXPECT_TRUE(starts_with(*r, {0xF4, 0x95, 0x01}));
        EXPECT_EQ(byte_sum(*r), 0u);
        const auto& engine = b.bus.engine();
        EXPECT_EQ(Bytes(r->begin() + 3, r->end() - 1),
                  vehicles::a140_data(engine.at(b.last(true)->end), engine.codes()));
    }
    EXPECT_TRUE(b.tester.listen(ms(1500)).empty())
        << "the ECM holds its own traffic while a tester polls";
}

TEST(PlainPoll, AMasterlessLineIsQuietUntilPolled) {
    Bench b("a138");
    // Unlike the a140, this line carries no chatter, so the poll can go out without regard to a
    // master.
    EXPECT_TRUE(b.tester.listen(ms(1000)).empty());
    const auto r = b.tester.exchange(kA140Poll);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 63u) << "F4 91 01, 59 data bytes, checksum";
    EXPECT_TRUE(starts_with(*r, {0xF4, 0x91, 0x01}));
    EXPECT_EQ(byte_sum(*r), 0u);
    EXPECT_EQ(Bytes(r->begin() + 3, r->end() - 1),
              vehicles::a138_data(b.bus.engine().at(b.last(true)->end), b.bus.engine().codes()));
    // The checksum is right, F4 + 56 + 00 + B6 = 200h, so the missing answer comes from the mode
    // and not from a damaged message.
    b.tester.send({0xF4, 0x56, 0x00, 0xB6});
    EXPECT_FALSE(b.tester.receive(ms(50))) << "mode 0 gets no answer";
}

TEST(PlainPoll, CodesAndValuesUseTheStreamFormulas) {
    Bench b("a140");
    b.bus.engine().codes().set(34);  // MAP low: MALFFLG2 bit 3
    b.bus.engine().scenario().throttle_pct = 25;
    b.bus.engine().scenario().ambient_c = 30;
    const auto r = b.tester.exchange(kA140Poll);
    ASSERT_TRUE(r);
    const Bytes d(r->begin() + 3, r->end() - 1);
    const auto e = b.bus.engine().at(b.last(true)->end);
    EXPECT_EQ(d[0] << 8 | d[1], vehicles::kA140PromId);
    EXPECT_EQ(d[3], 0x08);
    EXPECT_EQ(d[9], 64) << "% THROTTLE = N/2.56";
    // Adding 0.5 before the cast rounds to the nearest count. At 800 RPM this byte would be 32 and
    // the word below 983040 / 800 = 1228.8, sent as 1229. That word needs a turning engine above
    // 15 RPM, or the quotient does not fit in 16 bits.
    EXPECT_EQ(d[10], static_cast<int>(e.rpm / 25 + 0.5)) << "RPM = N*25";
    EXPECT_EQ(d[11] << 8 | d[12], static_cast<int>(983040 / e.rpm + 0.5)) << "RPM = 983040/w";
    EXPECT_EQ(d[29], 177) << "30 deg C in the MAT table";
}

TEST(PlainPoll, A217FormulasReproduceACapturedReply) {
    // The first reply captured from a 1994 Suburban 5.7 L, key on, engine off,
    // as written up in the stream notes of A217.
    const Bytes captured = {0xF4, 0x95, 0x01, 0x1F, 0xC7, 0x00, 0x00, 0x96, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x96, 0x04, 0x14, 0x00, 0x40, 0x73, 0x1A, 0xFC, 0x63, 0x02, 0x00,
                            0x00, 0x02, 0x81, 0xD6, 0x00, 0xFC, 0x20, 0x00, 0x02, 0x00, 0x54, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4C, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x80, 0xFF, 0x00, 0x01, 0x00, 0x12, 0x7E, 0x00, 0x1A,
                            0xF4, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE9};
    // Guards the bytes typed in above: a single wrong one would break the zero sum before the
    // comparison starts.
    ASSERT_EQ(byte_sum(captured), 0u);
    Bench b("a217");
    auto& s = b.bus.engine().scenario();
    s.running = false;
    // Data byte 14 of the capture is 40h, or 64 counts, and 64 * 0.75 - 40 is 8. The battery byte
    // after it is 73h, or 115, which gives the 11.5 V below.
    s.start_coolant_c = 8;  // what the capture's coolant byte says
    s.battery_v = 11.5;
    // With the engine off the manifold is at outside air pressure, which is why the MAP and baro
    // bytes, 17 and 26, both hold FCh in the capture.
    s.baro_kpa = 103.3;
    s.park_neutral = true;
    const auto r = b.tester.exchange(kA140Poll);  // the same request bytes
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), captured.size());
    struct Field {
        std::size_t offset;  // data byte
        // Selects the bits to compare in bytes that also carry other flags. Byte 24 is D6h in the
        // capture, and the mask 1Ch reduces it to 14h.
        std::uint8_t mask;
        const char* what;
    };
    const Field fields[] = {
        {0, 0xFF, "PROM ID"},        {1, 0xFF, "PROM ID"},       {4, 0xFF, "IAC position"},
        {14, 0xFF, "coolant"},       {15, 0xFF, "battery"},      {16, 0xFF, "throttle volts"},
        {17, 0xFF, "MAP"},           {24, 0x1C, "range P/N"},    {26, 0xFF, "baro"},
        {27, 0x20, "park/neutral"},  {30, 0xFF, "MPH"},          {32, 0xFF, "PPSW volts"},
        {33, 0xFF, "RPM"},           {40, 0xFF, "desired idle"}, {48, 0xFF, "integrator"},
        {49, 0xFF, "governing TPS"},
    };
    for (const Field& f : fields)
        EXPECT_EQ((*r)[3 + f.offset] & f.mask, captured[3 + f.offset] & f.mask)
            << f.what << " at " << f.offset;
}

TEST(PlainPoll, A172TemperaturesComeFromItsOwnTables) {
    Bench b("a172");
    b.bus.engine().scenario().ambient_c = 20;
    b.bus.engine().scenario().running = false;
    const auto r = b.tester.exchange(kA140Poll);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[3 + 27], 200) << "MAT table: 20.0 deg C at 200 counts";
    // The coolant is expected at 20 degrees like the air: 60 / 0.75 gives 80 counts.
    EXPECT_EQ((*r)[3 + 21], static_cast<int>((20 + 40) / 0.75 + 0.5))
        << "coolant: DEGREES C = N*.75 - 40";
    EXPECT_EQ((*r)[3 + 40], 0) << "no desired idle with the engine off";
}

TEST(Listen, OneWayMessagesForAListeningTester) {
    Bench b("a135");
    const auto heard = b.tester.listen(ms(1300));
    EXPECT_GE(count_starting(heard, {0x14, 0x6B}), 6);
    EXPECT_GE(count_starting(heard, {0xF0, 0x95, 0x01}), 2);
    for (const auto& m : heard) {
        EXPECT_EQ(byte_sum(m), 0u);
        EXPECT_EQ(m.size(), static_cast<std::size_t>(m[1] - 0x52)) << "length byte 55h + n";
    }
    // Each message holds the engine as it was when the message began.
    for (const auto& l : b.bus.log()) {
        const auto e = b.bus.engine().at(l.start);
        // The two kinds of message have headers of two and three bytes. Whatever does not start
        // with 14 6B is taken as the other kind, so this loop has to run before the tester's own
        // message enters the log.
        if (starts_with(l.bytes, {0x14, 0x6B}))
            EXPECT_EQ(Bytes(l.bytes.begin() + 2, l.bytes.end() - 1), vehicles::a135_f96_data(e));
        else
            EXPECT_EQ(Bytes(l.bytes.begin() + 3, l.bytes.end() - 1),
                      vehicles::a135_f95_data(e, b.bus.engine().codes()));
    }
    // Nothing answers a tester here: only the broadcasts go on.
    b.tester.send({0xF0, 0x56, 0x01, 0xB9});
    for (const auto& m : b.tester.listen(ms(300)))
        EXPECT_TRUE(starts_with(m, {0x14, 0x6B}) || starts_with(m, {0xF0, 0x95, 0x01}));
    // Without this, the check on the broadcasts would also pass if the poll had never reached the
    // line.
    ASSERT_NE(b.last(true), nullptr) << "the poll was on the line";
}

// Waits until the line has stayed mark for `window` counts; false after `limit`.
bool wait_quiet(Tester8192& t, std::uint64_t window, std::uint64_t limit) {
    const std::uint64_t give_up = t.pc.now_counts() + limit;
    // Start of the present quiet stretch. Each low reading moves it forward, so only an unbroken
    // window counts, and the limit has to be longer than the window.
    std::uint64_t since = t.pc.now_counts();
    while (t.pc.now_counts() < give_up) {
        if (!t.mark()) since = t.pc.now_counts();
        if (t.pc.now_counts() - since >= window) return true;
    }
    return false;
}

TEST(QuietLinePoll, TheEcmListensAfterEach160BaudFrameAndThenStaysAt8192) {
    Bench b("a028");
    b.tester.idle = 0x72;  // receive enables and the Aldl mode line
    // Puts the mode line on the port now, since the wait below listens before the tester has sent
    // anything.
    b.pc->out8(kData, b.tester.idle);
    ASSERT_TRUE(wait_quiet(b.tester, 12246, ms(4000)));
    const auto r = b.tester.exchange(kA028Poll);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 67u) << "80 95 01, 63 data bytes, checksum";
    EXPECT_TRUE(starts_with(*r, {0x80, 0x95, 0x01}));
    EXPECT_EQ(byte_sum(*r), 0u);
    const auto& engine = b.bus.engine();
    EXPECT_EQ(Bytes(r->begin() + 3, r->end() - 1),
              vehicles::a028_data(engine.at(b.last(true)->end), engine.codes()));
    // Locked at 8192 baud: no more 160-baud frames, and polls answered at any time.
    EXPECT_TRUE(wait_quiet(b.tester, ms(1600), ms(1700)));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.tester.exchange(kA028Poll)) << i;
}

TEST(QuietLinePoll, The160BaudFramesReadAcrossTheListeningGap) {
    // The gap begins with a rising edge, which stands in for the first sync bit's own.
    for (std::uint8_t lines : {0x02, 0x04}) {
        Bench b("a028");
        b.pc->out8(kData, static_cast<std::uint8_t>(0x80 | lines));
        Receiver160 rx{*b.pc};
        for (int n = 0; n < 2; ++n) {
            const auto f = rx.frame();
            ASSERT_TRUE(f) << int(lines);
            ASSERT_EQ(f->size(), 25u) << int(lines);
            // The mode line chosen above shows in bits 5 and 4 of the first byte: 02h gives 20h
            // and 04h gives 10h.
            EXPECT_EQ((*f)[0] & 0x30, lines == 0x02 ? 0x20 : 0x10)
                << "mode word: ALDL or diagnostic position";
            EXPECT_EQ((*f)[1] << 8 | (*f)[2], vehicles::kA028PromId);
        }
    }
}

TEST(QuietLinePoll, A160BaudStreamWithoutGapsNeverGoesQuiet) {
    Bench b("a028");
    b.tester.idle = 0x74;  // the Diagnostic mode line: frames back to back
    b.pc->out8(kData, b.tester.idle);
    // Uses the same window as the first a028 test, so the different outcome comes from the mode
    // line and not from a stricter wait.
    EXPECT_FALSE(wait_quiet(b.tester, 12246, ms(3000)));
    EXPECT_FALSE(b.tester.exchange(kA028Poll, ms(50))) << "a poll over the stream is not heard";
}

}  // namespace
}  // namespace korvex::test
