// The 8192-baud primitives on the simulated cable: reception, the length
// byte, framing, transmission timing, the /T input and the echo of a request.
#include "link/line8192.h"

#include <gtest/gtest.h>

#include "line_bench.h"

namespace korvex::test {
namespace {

// The second byte is 55h plus the number of data bytes, and the checksum brings the sum of the
// message to 00h modulo 256. Here 56h means one data byte, and F0h + 56h + 01h + B9h = 200h.
const Bytes kA143Poll = {0xF0, 0x56, 0x01, 0xB9};
const Bytes kPlainRequest = {0xF4, 0x57, 0x01, 0x00, 0xB4};

// The value of switch_f decides which driver set line8192_ops returns; tests that name
// kLatched8192 or kDirect8192 bypass that choice.
struct SetRow {
    const char* name;
    u8 switch_f;
};
const SetRow kSets[] = {{"latched", 0}, {"direct", 1}};

TEST(Line8192, RepliesByLengthByteAndTheirVerification) {
    struct Row {
        const char* what;
        Bytes reply;
        u8 exchange;         // result of exchange_message
        std::size_t stored;  // bytes of current_frame the reception wrote
        u8 verify;
    };
    // Apart from the row with B6h, the bytes of these replies add up to 00h modulo 256, so the
    // other refusals come from the length or the identifier and not from the checksum.
    const Row rows[] = {
        {"length 56h: identifier, length, one byte, checksum",
         {0xF4, 0x56, 0x01, 0xB5},
         0x00,
         4,
         0x00},
        {"length 55h with a right checksum", {0xF4, 0x55, 0xB7}, 0x00, 3, 0xFF},
        {"wrong checksum", {0xF4, 0x56, 0x01, 0xB6}, 0x00, 4, 0xFF},
        {"another identifier", {0xF5, 0x56, 0x01, 0xB4}, 0x00, 4, 0xFF},
        // A length below 55h announces no message; the reception stops at it.
        {"length 40h", {0xF4, 0x40, 0x01, 0x02, 0x03, 0xC6}, 0xFF, 2, 0xFF},
        {"length 00h", {0xF4, 0x00, 0x0C}, 0xFF, 2, 0xFF},
    };
    for (const SetRow& set : kSets) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(set.name) + ": " + r.what);
            Responder* resp = nullptr;
            auto b = responder_bench(resp);
            resp->reply = r.reply;
            b->st.switch_f = set.switch_f;
            // EEh occurs in none of the replies, so a byte that still holds it was not stored.
            b->st.current_frame.fill(0xEE);
            b->tx(kPlainRequest);
            EXPECT_EQ(line8192_ops(b->cx).exchange_message(b->cx, 5), r.exchange);
            for (std::size_t i = 0; i < r.stored; ++i)
                EXPECT_EQ(b->st.current_frame[i], r.reply[i]) << i;
            // The count of stored bytes is also the index of the first untouched one. With length
            // 40h that is index 2, although four more bytes follow on the line.
            EXPECT_EQ(b->st.current_frame[r.stored], 0xEE) << "nothing stored past the message";
            ASSERT_EQ(b->heard().size(), 1u);
            EXPECT_EQ(b->heard()[0], kPlainRequest);
            if (r.exchange != 0) continue;
            // The request is still in io_block with identifier F4h, which is what the reply
            // starting with F5h fails to match.
            EXPECT_EQ(verify_message(b->cx), r.verify);
        }
    }
}

// While linked, a bad message must not cost the last good frame, so previous_frame is copied back
// over it. Before that there is no frame to keep: current_frame becomes 00h and previous_frame FFh
// throughout.
TEST(Line8192, AFailedVerificationRestoresWhileLinkedAndClearsBefore) {
    for (u8 linked : {0, 1}) {
        SCOPED_TRACE(linked ? "linked" : "not linked");
        LineBench b("a143");
        b.st.units_drawn = linked;
        b.st.previous_frame.fill(0x5A);
        b.st.current_frame.fill(0x11);
        // With the 11h fill as data the sum so far is F0h + 56h + 11h = 157h, so the checksum
        // would have to be A9h, not 11h.
        b.st.current_frame[0] = 0xF0;
        b.st.current_frame[1] = 0x56;  // checksum at [3] is wrong
        b.tx(kA143Poll);
        EXPECT_EQ(verify_message(b.cx), 0xFF);
        for (std::size_t i = 0; i < kFrameBufferSize; ++i) {
            ASSERT_EQ(b.st.current_frame[i], linked ? 0x5A : 0x00) << i;
            ASSERT_EQ(b.st.previous_frame[i], linked ? 0x5A : 0xFF) << i;
        }
    }
}

TEST(Line8192, AStopBitSampledAsSpaceFailsTheReception) {
    const Bytes reply = {0xF4, 0x57, 0x01, 0x22, 0x92};
    // The value -1 leaves the waveform intact as the control case. The others spoil the first, a
    // middle and the last character, so the checksum's own stop bit is covered too.
    for (int bad : {-1, 0, 2, 4}) {
        SCOPED_TRACE(bad);
        Responder* resp = nullptr;
        auto b = responder_bench(resp);
        // The Responder's reply stays empty, because it would be sent in addition to the waveform.
        resp->waveform = waveform_of(reply, bad);
        b->tx(kPlainRequest);
        EXPECT_EQ(kLatched8192.exchange_message(b->cx, 5), bad < 0 ? 0x00 : 0xFF);
        if (bad < 0) {
            EXPECT_EQ(b->frame(5), reply);
        }
    }
}

TEST(Line8192, CharactersOfASentMessageGoBackToBackWithOneStopBit) {
    for (const SetRow& set : kSets) {
        SCOPED_TRACE(set.name);
        LineBench b("a138");
        b.st.switch_f = set.switch_f;
        // Port writes are recorded from here on, so the trace has to be on before the message is
        // sent.
        b.pc->set_trace(true);
        b.tx(kPlainRequest);
        ASSERT_EQ(line8192_ops(b.cx).send_message(b.cx, 5), 0x00);
        // Start bits: the writes that pull the line low after a released stop bit.
        std::vector<std::uint64_t> starts;
        bool low = false;
        int cell = 0;
        std::uint64_t last = 0;
        for (const auto& w : b.pc->trace()) {
            if (w.port != 0x378) continue;
            // Data bit 3 set pulls the line low, and clear releases it.
            const bool now_low = (w.value & 0x08) != 0;
            if (!starts.empty()) {
                // Every cell is written, each 146 counts after the one before.
                EXPECT_NEAR(static_cast<double>(w.t - last), 146.0, 3.0) << cell;
            }
            // A 0 data bit is low as well, so after the first start bit only cells 10, 20, 30 and
            // 40 can count as starts. The test uses cell before it is incremented, while it is
            // still the index of this write.
            if (now_low && (starts.empty() || cell % 10 == 0)) starts.push_back(w.t);
            if (!starts.empty()) {
                ++cell;
                last = w.t;
            }
            low = now_low;
        }
        EXPECT_FALSE(low) << "the line is released after the last stop bit";
        ASSERT_EQ(starts.size(), 5u);
        EXPECT_EQ(cell, 50) << "ten cells per character: start, eight data bits, one stop bit";
        // Ten cells of 146 counts make 1460; a second stop bit would make it 1606.
        for (std::size_t i = 1; i < starts.size(); ++i)
            EXPECT_NEAR(static_cast<double>(starts[i] - starts[i - 1]), 1460.0, 3.0) << i;
        EXPECT_EQ(b.bus().framing_errors(), 0);
        ASSERT_EQ(b.heard().size(), 1u);
        EXPECT_EQ(b.heard()[0], kPlainRequest);
        EXPECT_EQ(b.pc->port_value(0x378) & 0x38, 0x30) << "enables 4 and 5 stay set, 3 is clear";
    }
}

TEST(Line8192, SwitchTMovesReceptionAndExchangeButNotSendOrTheQuietLineWait) {
    // On the ordinary cable BUSY does not carry the 8192-baud line, so what
    // watches status bit 7 never sees a mark.
    struct Row {
        u8 switch_t;
        bool busy_cable;
        u8 receive, exchange, send, quiet;
    };
    const Row rows[] = {
        {0, false, 0x00, 0x00, 0x00, 0x00},
        {1, false, 0xFF, 0xFF, 0x00, 0x00},
        {1, true, 0x00, 0x00, 0x00, 0x00},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.switch_t) + (r.busy_cable ? " busy cable" : ""));
        vehicles::SimOptions o;
        o.busy_variant = r.busy_cable;
        LineBench b("a143", o);
        b.st.switch_t = r.switch_t;
        const auto& ops = kLatched8192;
        EXPECT_EQ(ops.receive_message(b.cx), r.receive);
        if (r.receive == 0) {
            EXPECT_EQ(b.frame(3), (Bytes{0xF0, 0x55, 0xBB}));
        }
        b.tx(kA143Poll);
        EXPECT_EQ(ops.exchange_message(b.cx, 4), r.exchange);
        if (r.exchange == 0) {
            // The length byte 99h stands for 99h - 55h = 68 data bytes, 71 bytes in all, of which
            // the first three are enough to tell the reply from the poll.
            EXPECT_EQ(b.frame(3), (Bytes{0xF0, 0x99, 0x01}));
        }
        b.tx({0xF0, 0x55, 0xBB});
        EXPECT_EQ(ops.send_message(b.cx, 3), r.send);
        EXPECT_EQ(b.heard().back(), (Bytes{0xF0, 0x55, 0xBB}));
        // The wait has no result of its own and reports in st.status. The preset 33h is neither of
        // its two outcomes, so a status left unwritten would show.
        b.st.status = 0x33;
        ops.wait_quiet_line(b.cx);
        EXPECT_EQ(b.st.status, r.quiet);
    }
}

TEST(Line8192, TheEchoOfOurOwnRequestIsNotTakenForTheReply) {
    for (const SetRow& set : kSets) {
        SCOPED_TRACE(set.name);
        vehicles::SimOptions silent;
        silent.silent_vehicle = true;
        LineBench b("", silent);
        b.st.switch_f = set.switch_f;
        b.st.current_frame.fill(0xEE);
        b.tx(kPlainRequest);
        const double t0 = b.ms_now();
        EXPECT_EQ(line8192_ops(b.cx).exchange_message(b.cx, 5), 0xFF);
        EXPECT_EQ(b.st.current_frame[0], 0xEE) << "the request on the wire is not read back";
        EXPECT_LT(b.ms_now() - t0, 200.0) << "a silent reply times out";
    }
    // With a vehicle the reply is what lands, not the request.
    LineBench b("a138");
    b.tx(kPlainRequest);
    ASSERT_EQ(kLatched8192.exchange_message(b.cx, 5), 0x00);
    // Request and reply share the identifier F4h, so it is the second byte, 91h against 57h, that
    // shows which of them was stored.
    EXPECT_EQ(b.frame(3), (Bytes{0xF4, 0x91, 0x01}));
    EXPECT_EQ(verify_message(b.cx), 0x00);
}

TEST(Line8192, WaitsLastTheirBitTimes) {
    for (const SetRow& set : kSets) {
        SCOPED_TRACE(set.name);
        vehicles::SimOptions silent;
        silent.silent_vehicle = true;
        LineBench b("", silent);
        b.st.switch_f = set.switch_f;
        const auto t0 = b.pc->now_counts();
        // The lower bound is 11 * 146 = 1606 counts, and the upper one leaves 24 counts for the
        // overhead.
        line8192_ops(b.cx).wait_bit_times(b.cx);
        // Eleven periods of 146 counts, plus the timer set-up and the timing section.
        EXPECT_GE(b.pc->now_counts() - t0, 1606u);
        EXPECT_LE(b.pc->now_counts() - t0, 1630u);
        // A quiet line: the first window of 12,246 (latched) or 8,150 counts (direct).
        const auto t1 = b.pc->now_counts();
        line8192_ops(b.cx).wait_quiet_line(b.cx);
        EXPECT_EQ(b.st.status, 0x00);
        // At 1193.182 counts per millisecond the two windows last about 10.3 ms and 6.8 ms.
        EXPECT_NEAR(static_cast<double>(b.pc->now_counts() - t1), set.switch_f ? 8150.0 : 12246.0,
                    30.0);
        // Bits 0 and 1 of port 61h are the gate of timer channel 2 and the speaker enable, so a
        // wait that left them changed would disturb later users of that timer.
        EXPECT_EQ(b.pc->port_value(0x61) & 0x03, 0x00) << "port 61h as it was";
        EXPECT_TRUE(b.pc->interrupts_enabled());
    }
}

TEST(Line8192, ALineThatNeverGoesQuietOrNeverAnswersFails) {
    vehicles::SimOptions no_cable;
    no_cable.cable = false;  // every input floats high: ACK reads mark
    LineBench quiet("", no_cable);
    EXPECT_EQ(kLatched8192.receive_message(quiet.cx), 0xFF) << "no start bit comes";

    // A line held low: no gap, no quiet window.
    Responder* resp = nullptr;
    auto b = responder_bench(resp);
    // The single cell holds the line low for five seconds, but the Responder starts it only after
    // it has heard a message.
    resp->waveform = {{static_cast<std::uint32_t>(vehicles::counts_ms(5000)), true}};
    b->tx({0xF4, 0x56, 0x01, 0xB5});
    // This send has to succeed, because it triggers the low line. That begins 2.5 ms after the
    // message is heard, and the 10 ms advance below moves past this point before the failing
    // calls.
    ASSERT_EQ(kLatched8192.send_message(b->cx, 4), 0x00);
    b->pc->advance(vehicles::counts_ms(10));
    EXPECT_EQ(kLatched8192.send_message(b->cx, 4), 0xFF);
    EXPECT_EQ(kLatched8192.receive_message(b->cx), 0xFF);
    kDirect8192.wait_quiet_line(b->cx);
    EXPECT_EQ(b->st.status, 0xFF);
}

}  // namespace
}  // namespace korvex::test
