// The air-bag module's code mode and the trouble-code erase, through the
// keys of the whole program, and one Esc that ends every waiting dialogue.
#include <gtest/gtest.h>

#include "link8192_fixture.h"

namespace korvex::test {
namespace {

using vehicles::Bytes;

// The bytes of each request add up to 0 modulo 256: FA + 57 + 01 + 00 + AE is 200h. The second
// byte is 55h plus the number of bytes between it and the checksum, so 57h here and 56h in the
// clear command.
const Bytes kDermPoll = {0xFA, 0x57, 0x01, 0x00, 0xAE};
const Bytes kDermClear = {0xFA, 0x56, 0x0A, 0xA6};
// GMCPFIF: stream A140 with the air-bag module of record GMADRM1.
const char* const kDermVin = "1G1WL54T0N1100001";
// Link, DERM, then the codes menu's keys; EXIT ends the mode.
std::string derm_keys(const std::string& keys) {
    // The closing dump is added to those in the caller's keys. With two dumps of its own, a test
    // finds the screen after EXIT in dumps[2].
    return "key l\nkey d\n" + keys + "key e\ndump\n";
}

TEST(DermProgram, ReadShowsTheModulesCodesInTheSplitView) {
    Link8192Bench b("a140", "singles");
    b.bus().air_bag_codes()->set(32);
    b.bus().air_bag_codes()->set_history(21);
    const auto r = b.run_keys(kDermVin, derm_keys("dump\nkey Enter\nwait 1\ndump\n"));
    EXPECT_EQ(r.exit_code, 0) << r.text();
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][2].substr(31, 17), "DERM CODE DISPLAY");
    EXPECT_EQ(r.dumps[0][22].substr(0, 36), "DERM CODES:  CLEAR  EXIT  READ  VIEW");
    const auto& s = r.dumps[1];
    EXPECT_EQ(s[4].substr(0, 39), "             Current Codes             ") << r.dump_text(1);
    EXPECT_EQ(s[4].substr(40, 39), "             History Codes             ");
    // Longer than 38 characters: the first 35 and "...".
    EXPECT_EQ(s[5].substr(0, 40), "(32) GROUNDED 36 VOLT LOOP RESERVE ... \xB3");
    // The right half starts at column 40, one past the divider in column 39. This text has 36
    // characters and fits without being cut.
    EXPECT_EQ(s[5].substr(40, 36), "(21) STEERING COLUMN RESISTANCE HIGH");
    // Code 32 was set only as a current code, yet it is listed in the history as well, below 21.
    EXPECT_EQ(s[6].substr(40, 39), "(32) GROUNDED 36 VOLT LOOP RESERVE ... ");
    // The view is drawn from a single reading, and reading must not send the clear command.
    EXPECT_EQ(b.count_requests(kDermPoll), 1);
    EXPECT_EQ(b.count_requests(kDermClear), 0);
    EXPECT_EQ(b.run.state().derm_code_bytes[11], 0x80) << "code 32 is bit 7 of byte 11";
    // The ECM data screen comes back, not linked.
    ASSERT_GE(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[2][4].substr(18, 12), "NOT LINKED  ") << r.dump_text(2);
}

TEST(DermProgram, Set8ReadsTheModuleBehindASilencedBodyComputer) {
    // The edit gives the air-bag record message set 8 in place of 9, so the same module is read
    // with a silence request sent first.
    Link8192Bench b("set8", "set8", {{"systems/GMADRM1.sys", "messages 9", "messages 8"}});
    b.bus().air_bag_codes()->set(24);
    const auto r = b.run_keys(kDermVin, derm_keys("key Enter\nwait 2\ndump\n"));
    EXPECT_EQ(r.exit_code, 0) << r.text();
    ASSERT_GE(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0][5].substr(0, 32), "(24) STEERING COLUMN VOLTAGE LOW") << r.dump_text(0);
    const auto sent = b.requests();
    // The count is exact: one silence request to F1h and then one poll of FAh. The order matters,
    // since the test wants the body computer quiet before the module is asked.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Bytes{0xF1, 0x56, 0x08, 0xB1}));
    EXPECT_EQ(sent[1], kDermPoll);
    // The silence came after the body computer's heartbeat.
    EXPECT_EQ(b.bus().log().front().bytes, (Bytes{0xF0, 0x56, 0xF1, 0xC9}));
}

TEST(DermProgram, Set9RefusesAReplyWithAnotherLengthByte) {
    // An air-bag module whose reply says 6Ch: checksum, identifier and mode right.
    auto bus = std::make_unique<vehicles::Bus8192>("odd air bag");
    std::vector<vehicles::Reaction> reactions;
    // The reply is consistent in itself: 55h plus one mode byte and 22 data bytes is 6Ch. Only a
    // comparison with the length that the message set expects can refuse it. Bit 7 of data byte 11
    // is set so that an accepted reply would have a code to show.
    reactions.push_back({kDermPoll, vehicles::Action::kReply, [](std::uint64_t) {
                             Bytes d(22, 0);
                             d[11] = 0x80;
                             return vehicles::with_data({0xFA, 0x6C, 0x01}, d);
                         }});
    bus->add_module(std::make_unique<vehicles::ScriptedModule>(
        std::vector<vehicles::Chatter>{}, std::move(reactions), nullptr, vehicles::counts_ms(3)));
    Link8192Bench b(std::move(bus), "singles");
    const auto r = b.run_keys(kDermVin, derm_keys("key Enter\nwait 2\ndump\nkey Esc\ndump\n"));
    EXPECT_EQ(r.exit_code, 0) << r.text();
    ASSERT_GE(r.dumps.size(), 2u);
    // Two units of waiting later the link message is still there, because a refused reply counts
    // as no answer and the poll is repeated.
    EXPECT_EQ(r.dumps[0][24].substr(16, 18), "Linking to DERM...") << r.dump_text(0);
    EXPECT_GE(b.count_requests(kDermPoll), 5) << "polled again and again";
    // The refused reply must leave no trace, so the code bit it carried does not appear in the
    // list after Esc.
    EXPECT_EQ(r.dumps[1][5].substr(0, 25), "No Trouble Codes Detected") << r.dump_text(1);
    EXPECT_EQ(r.dumps[1][22].substr(0, 11), "DERM CODES:") << "Esc ends the read only";
}

TEST(DermProgram, ClearByItsCodes) {
    // The last column counts the clear commands expected. Without codes none is sent, one is
    // enough when the codes go away, and a code that stays is tried three times before the program
    // gives up.
    struct Row {
        const char* what;
        bool codes;
        bool hard;
        const char* message;
        int col;
        int clears;
    };
    const Row rows[] = {
        {"no codes", false, false, "NO DERM CODES TO CLEAR", 8, 0},
        {"the first clear works", true, false, "DERM CODES CLEARED", 16, 1},
        {"codes that stay", true, true, "UNABLE TO CLEAR DERM CODES", 8, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Link8192Bench b("a140", "singles");
        // A hard code survives the clear command, so each reading after a clear still finds it.
        // The ordinary code 52 is set along with it.
        if (row.hard) b.bus().air_bag_codes()->set_hard(61);
        if (row.codes) b.bus().air_bag_codes()->set(52);
        // The dump comes before Enter, while the result message is still on row 24. The e added by
        // derm_keys then leaves the menu.
        const auto r = b.run_keys(kDermVin, derm_keys("key c\nwait 5\ndump\nkey Enter\n"));
        EXPECT_EQ(r.exit_code, 0) << r.text();
        ASSERT_GE(r.dumps.size(), 1u);
        const std::string msg = row.message;
        EXPECT_EQ(r.dumps[0][24].substr(row.col, msg.size()), msg) << r.dump_text(0);
        EXPECT_EQ(b.count_requests(kDermClear), row.clears);
        // The reading that decides whether there is anything to clear accounts for the extra poll:
        // 1, 2 and 4 polls for 0, 1 and 3 clears.
        EXPECT_EQ(b.count_requests(kDermPoll), row.clears + 1) << "a reading after each clear";
    }
}

TEST(EraseProgram, GoSendsTheClearCommandOncePerAttemptAndCanBeChosenAgain) {
    Link8192Bench b("a274", "singles");
    b.bus().engine().codes().set(22);
    // Each g starts an attempt, and the Enter after its dump answers the request to press a key.
    // The last e chooses Exit, so the fourth dump shows the main menu.
    const auto r =
        b.run_keys("1G1YP22P0RL100001",
                   // The second attempt waits for the heartbeat of the ECM the first silenced.
                   "key t\nkey e\ndump\nkey g\nwait 3\ndump\nkey Enter\nkey g\nwait 8\ndump\n"
                   "key Enter\nkey e\ndump\n");
    EXPECT_EQ(r.exit_code, 0) << r.text();
    ASSERT_GE(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0][0].substr(28, 23), "TROUBLE CODE ERASE MODE");
    EXPECT_EQ(r.dumps[0][22].substr(0, 21), "CODE ERASE:  Exit  Go");
    EXPECT_EQ(r.dumps[0][23].substr(0, 42), "Exit this mode and return to previous menu");
    // Dumps 1 and 2 are the results of the two attempts, and both must look the same.
    for (int d : {1, 2}) {
        EXPECT_EQ(r.dumps[d][16].substr(29, 22), "ERASE PROCESS COMPLETE") << r.dump_text(d);
        EXPECT_EQ(r.dumps[d][18].substr(27, 27), "(Press any key to continue)");
    }
    EXPECT_EQ(b.count_requests({0xF4, 0x56, 0x0A, 0xAC}), 2) << "one clear per Go";
    EXPECT_EQ(b.count_requests({0xF4, 0x56, 0x08, 0xAE}), 2) << "each attempt silences first";
    // This message set has a clear command, so the attempt succeeds on its reply and needs no
    // ordinary poll.
    EXPECT_EQ(b.count_requests({0xF4, 0x57, 0x01, 0x00, 0xB4}), 0) << "no poll";
    EXPECT_TRUE(b.bus().engine().codes().current.empty());
    ASSERT_GE(r.dumps.size(), 4u);
    EXPECT_EQ(r.dumps[3][22].substr(1, 9), "Configure");
}

TEST(EraseProgram, ExitFirstLeavesTheLineUntouched) {
    Link8192Bench b("a274", "singles");
    // Exit is highlighted when the erase menu opens, so a bare Enter leaves. Not even a silence
    // request may go out before Go is chosen.
    const auto r = b.run_keys("1G1YP22P0RL100001", "key t\nkey e\nkey Enter\n");
    EXPECT_EQ(r.exit_code, 0) << r.text();
    EXPECT_TRUE(b.requests().empty());
}

// One Esc ends the link (or the erase attempt) wherever the dialogue waits.
TEST(EscProgram, OneEscEndsALinkOnASilentLineAndWhenTheVehicleStopsAnswering) {
    // The rows differ in how the link begins: waiting for a heartbeat, polling at once or
    // listening at 160 baud. Each of these waits has to notice the Esc by itself. The edits give a
    // record a message set or link type that its own file does not have.
    struct Row {
        const char* what;
        const char* vehicle;
        const char* tools;
        std::vector<SourceEdit> edits;
        const char* vin;
    };
    const std::vector<Row> rows = {
        {"set 0, heartbeat", "a143", "singles", {}, "1G3AL54N0M6100001"},
        {"set 14, silence heartbeat", "a274", "singles", {}, "1G1YP22P0RL100001"},
        {"set 17, silence heartbeat", "a258", "singles", {}, "1G2FS22S0RL100001"},
        {"set 6, silence heartbeat",
         "set6",
         "set6",
         {{"systems/GMAPFID.sys", "messages 10", "messages 6"}},
         "1G3CX5430L1100001"},
        {"set 11, announce heartbeat",
         "set11",
         "set11",
         {{"systems/GM6TBI1.sys", "link 1", "link 5"},
          {"systems/GM6TBI1.sys", "messages 0", "messages 11"}},
         "1G2NE27R1GC100001"},
        {"set 21, announce heartbeat of the shipped V car",
         "a051",
         "singles",
         {},
         "1G6VR3170JU100001"},
        {"set 7, plain poll", "a140", "singles", {}, kDermVin},
        {"160 baud", "a001", "singles", {}, "1G2NE27R1GC100001"},
    };
    for (const Row& row : rows) {
        // Each row runs twice. On a silent line Esc arrives while the first link is still being
        // tried. In the other run the link is up and then lost, so Esc arrives while the program
        // waits for a vehicle that has gone quiet.
        for (bool silent : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (silent ? ", silent line" : ", stops answering"));
            vehicles::SimOptions o;
            o.silent_vehicle = silent;
            Link8192Bench b(row.vehicle, row.tools, row.edits, o);
            std::string keys = "wait 5\nkey Esc\ndump\n";
            if (!silent) {
                auto* v = b.pc->vehicle();
                // A vehicle on the 8192 baud bus has a fault switch that stops its answers. The
                // 160 baud one is no Bus8192, so its cable is detached instead. Both callbacks
                // hold plain pointers, which is sound because b outlives the run within this pass
                // of the loop.
                if (auto* bus = dynamic_cast<vehicles::Bus8192*>(v)) {
                    b.pc->schedule_action(vehicles::counts_ms(4000),
                                          [bus] { bus->faults().stop_answering_at = 0; });
                } else {
                    b.pc->schedule_action(vehicles::counts_ms(4000), [pc = b.pc.get()] {
                        pc->attach_cable(0x378, nullptr);  // the ECM falls silent
                    });
                }
                // The first dump has to fall before the vehicle goes quiet at 4000 ms, to prove
                // that the link was up. The second wait carries the run past that moment before
                // Esc is pressed.
                keys = "wait 3.5\ndump\nwait 3\nkey Esc\ndump\n";
            }
            // A DERM system asks first: ECM.
            const std::string target = row.vin == std::string(kDermVin) ? "key Enter\n" : "";
            const auto r = b.link(row.vin, target + keys);
            EXPECT_EQ(r.exit_code, 0) << "the Esc was lost: " << r.text();
            ASSERT_GE(r.dumps.size(), 1u);
            if (!silent) {
                ASSERT_GE(r.dumps.size(), 2u);
                EXPECT_EQ(r.dumps[0][24].substr(16, 21), "Linked to vehicle    ") << r.dump_text(0);
            }
            // The silent run dumps only after Esc. The other run has the linked screen in
            // dumps[0], so its screen after Esc is dumps[1].
            const auto& after = r.dumps[silent ? 0 : 1];
            EXPECT_EQ(after[4].substr(18, 12), "NOT LINKED  ") << r.dump_text(silent ? 0 : 1);
            EXPECT_EQ(after[22].substr(1, 9), "Configure");
        }
    }
}

TEST(EscProgram, OneEscEndsAnEraseAttemptOnASilentLine) {
    vehicles::SimOptions o;
    o.silent_vehicle = true;
    Link8192Bench b("a274", "singles", {}, o);
    // Esc ends the attempt but not the erase mode: the error is shown as a result. Enter answers
    // it and e chooses Exit, so a lost Esc would leave the later keys out of step.
    const auto r = b.run_keys("1G1YP22P0RL100001",
                              "key t\nkey e\nkey g\nwait 3\nkey Esc\ndump\nkey Enter\nkey e\n");
    EXPECT_EQ(r.exit_code, 0) << r.text();
    ASSERT_GE(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0][16].substr(30, 19), "ERASE PROCESS ERROR") << r.dump_text(0);
}

}  // namespace
}  // namespace korvex::test
