// Link from the main menu with the 8192-baud vehicles: one family of
// dialogues at a time, the bytes on the line and the values shown.
#include <gtest/gtest.h>

#include <algorithm>

#include "link8192_fixture.h"

namespace korvex::test {
namespace {

using vehicles::Bytes;

const char* const kLinked = "Linked to vehicle    ";

// GM6TBI1 (the demo VIN's system, stream A1's layout) polled at 8192 baud.
std::vector<SourceEdit> demo_as_set(int set) {
    return {{"systems/GM6TBI1.sys", "link 1", "link 5"},
            {"systems/GM6TBI1.sys", "messages 0", "messages " + std::to_string(set)}};
}

struct FamilyCase {
    const char* what;
    std::unique_ptr<vehicles::Vehicle> (*vehicle)();
    const char* tools;
    std::vector<SourceEdit> edits;
    const char* vin;
    const char* system_id;
    std::vector<Bytes> first_requests;  // the link's first messages, in order
    int speed_byte;                     // frame byte of Engine Speed (N*25) in slot 1; -1 none
    // What every linked frame sends after them; none given: the last first request.
    std::vector<Bytes> cycle = {};
    std::string after_confirm = {};  // keys for the system's notices
};

std::vector<FamilyCase> family_cases() {
    std::vector<FamilyCase> rows;
    rows.push_back({"heartbeat poll, set 0: the heartbeat answered once",
                    [] { return vehicles::make_vehicle("a143"); },
                    "singles",
                    {},
                    "1G3AL54N0M6100001",
                    "GMBPFI1",
                    {{0xF0, 0x55, 0xBB}, {0xF0, 0x56, 0x01, 0xB9}, {0xF0, 0x56, 0x01, 0xB9}},
                    -1});
    rows.push_back({"heartbeat poll, set 16: no heartbeat to wait for",
                    [] { return vehicles::make_vehicle("a126"); },
                    "singles",
                    {},
                    "1G1LT5450L1100001",
                    "GMAPFIX",
                    {{0xF4, 0x56, 0x01, 0xB5}, {0xF4, 0x56, 0x01, 0xB5}},
                    31});
    rows.push_back({"listen, set 1",
                    [] { return vehicles::make_vehicle("a135"); },
                    "singles",
                    {},
                    "1G1JC54G0L7100001",
                    "GMATBIB",
                    {},
                    -1});
    rows.push_back({"listen, set 15",
                    [] { return vehicles::make_vehicle("set15"); },
                    "set15",
                    demo_as_set(15),
                    "1G2NE27R1GC100001",
                    "GM6TBI1",
                    {},
                    7});
    rows.push_back({"quiet-line poll, set 2: after a 160-baud frame",
                    [] { return vehicles::make_vehicle("a028"); },
                    "singles",
                    {},
                    "1G1FP87F0HN100001",
                    "GM7PFI6",
                    {{0x80, 0x56, 0x01, 0x29}, {0x80, 0x56, 0x01, 0x29}},
                    -1,
                    {},
                    "key Enter\n"});
    rows.push_back({"plain poll, set 3",
                    [] { return vehicles::make_vehicle("a207"); },
                    "singles",
                    {},
                    "1G1YZ23J0R5100001",
                    "GMFLT5Y",
                    {{0xF4, 0x57, 0x01, 0x00, 0xB4}, {0xF4, 0x57, 0x01, 0x00, 0xB4}},
                    45});
    rows.push_back({"plain poll, set 10",
                    [] { return vehicles::make_vehicle("a095"); },
                    "singles",
                    {},
                    "1G3CX5430L1100001",
                    "GMAPFID",
                    {{0xF4, 0x57, 0x01, 0x00, 0xB4}},
                    23});
    rows.push_back(
        {"announce poll, set 11: the reply taken after three misses",
         []() -> std::unique_ptr<vehicles::Vehicle> { return vehicles::make_set11(1, true); },
         "set11",
         demo_as_set(11),
         "1G2NE27R1GC100001",
         "GM6TBI1",
         {{0xF0, 0x59, 0x01, 0x01, 0x00, 0x00, 0xB5}, {0xF0, 0x59, 0x01, 0x01, 0x00, 0x00, 0xB5}},
         7});
    rows.push_back({"silence poll, set 14: heartbeat, silence, polls",
                    [] { return vehicles::make_vehicle("a274"); },
                    "singles",
                    {},
                    "1G1YP22P0RL100001",
                    "GMFSFI3",
                    {{0xF4, 0x56, 0x08, 0xAE}, {0xF4, 0x57, 0x01, 0x00, 0xB4}},
                    -1});
    rows.push_back(
        {"silence poll, set 6: the extra commands stop at the first unexpected reply",
         []() -> std::unique_ptr<vehicles::Vehicle> { return vehicles::make_set6(1, 2); },
         "set6",
         {{"systems/GMAPFID.sys", "messages 10", "messages 6"}},
         "1G3CX5430L1100001",
         "GMAPFID",
         {{0xF1, 0x56, 0x08, 0xB1},
          {0xF1, 0x57, 0x07, 0x10, 0xA1},
          {0xF1, 0x57, 0x07, 0x20, 0x91},
          {0xF1, 0x57, 0x07, 0x21, 0x90},
          {0xF4, 0x57, 0x01, 0x00, 0xB4}},
         23,
         // The extra commands run before every poll.
         {{0xF1, 0x57, 0x07, 0x10, 0xA1},
          {0xF1, 0x57, 0x07, 0x20, 0x91},
          {0xF1, 0x57, 0x07, 0x21, 0x90},
          {0xF4, 0x57, 0x01, 0x00, 0xB4}}});
    rows.push_back({"silence poll, set 4: the body computer silenced, the ECM polled",
                    [] { return vehicles::make_vehicle("set4"); },
                    "set4",
                    {{"systems/GMFSFI3.sys", "messages 14", "messages 4"}},
                    "1G1YP22P0RL100001",
                    "GMFSFI3",
                    {{0xF1, 0x56, 0x08, 0xB1}, {0xF4, 0x57, 0x01, 0x00, 0xB4}},
                    -1});
    rows.push_back({"silence poll, set 17",
                    [] { return vehicles::make_vehicle("a258"); },
                    "singles",
                    {},
                    "1G2FS22S0RL100001",
                    "GMFS66F",
                    {{0xE4, 0x56, 0x08, 0xBE}, {0xE4, 0x57, 0x01, 0x00, 0xC4}},
                    -1});
    // Polled as F4 for message 1, answered as E4, behind the master each set silences.
    rows.push_back({"silence poll, set 18: the instrument panel F2 silenced",
                    [] { return vehicles::make_vehicle("a253"); },
                    "singles",
                    {},
                    "1G6EL1290PU100001",
                    "GMDS253",
                    {{0xF2, 0x56, 0x08, 0xB0}, {0xF4, 0x57, 0x01, 0x01, 0xB3}},
                    -1});
    rows.push_back({"silence poll, set 19: the body computer F1 silenced",
                    [] { return vehicles::make_vehicle("a210"); },
                    "singles",
                    {},
                    "1G6VR3390NU100001",
                    "GMCS210",
                    {{0xF1, 0x56, 0x08, 0xB1}, {0xF4, 0x57, 0x01, 0x01, 0xB3}},
                    -1});
    rows.push_back({"silence poll, set 20: the ECM's own mastership taken",
                    [] { return vehicles::make_vehicle("a255"); },
                    "singles",
                    {},
                    "1G3GR62C0S4100001",
                    "GMGS255",
                    {{0xF4, 0x56, 0x08, 0xAE}, {0xF4, 0x57, 0x01, 0x01, 0xB3}},
                    -1});
    return rows;
}

TEST(Link8192Program, EveryFamilyLinksWithItsBytesOnTheLineAndShowsTheReply) {
    for (FamilyCase& c : family_cases()) {
        SCOPED_TRACE(c.what);
        Link8192Bench b(c.vehicle(), c.tools, c.edits);
        b.after_confirm = c.after_confirm;
        const auto r = b.link(c.vin, "wait 4\ndump\nkey Esc\ndump\n");
        EXPECT_EQ(r.exit_code, 0) << r.text();
        EXPECT_EQ(std::string(b.run.state().system_id.data()), c.system_id);
        ASSERT_GE(r.dumps.size(), 2u);
        EXPECT_EQ(r.dumps[0][24].substr(16, 21), kLinked) << r.dump_text(0);
        EXPECT_EQ(r.dumps[1][4].substr(18, 12), "NOT LINKED  ");
        const auto sent = b.requests();
        if (c.first_requests.empty()) {
            EXPECT_TRUE(sent.empty()) << "a listener sends nothing";
        } else {
            ASSERT_GE(sent.size(), c.first_requests.size());
            for (std::size_t i = 0; i < c.first_requests.size(); ++i)
                EXPECT_EQ(sent[i], c.first_requests[i]) << i;
            // Once linked, only the request (set 0: no second heartbeat answer).
            const auto cycle =
                c.cycle.empty() ? std::vector<Bytes>{c.first_requests.back()} : c.cycle;
            for (std::size_t i = c.first_requests.size(); i < sent.size(); ++i)
                EXPECT_EQ(sent[i], cycle[(i - c.first_requests.size()) % cycle.size()]) << i;
        }
        if (c.speed_byte >= 0) {
            const auto& frame = b.run.state().current_frame;
            EXPECT_EQ(shown_number(r.dumps[1], 6, 30), 25L * frame[c.speed_byte]) << r.dump_text(1);
        }
    }
}

// The GM30 body-computer line by the VIN alone: the 1988 V car's engine 7 is
// A51 (set 21), the 1989 engine C offers the 3800 behind a body computer first
// (A72, set 23); the list's values on the data screen.
TEST(Link8192Program, TheBodyComputerLineLinksByItsVinAndShowsTheEcmList) {
    const Bytes answer = {0xF0, 0x59, 0x01, 0x01, 0x00, 0x00, 0xB5};
    struct Row {
        const char* vehicle;
        const char* vin;
        const char* choose;  // keys of the engine choice list
        const char* system_id;
        int set;
        int byte;  // frame byte of the value in slot 1
        long scale;
    };
    const Row rows[] = {
        {"a051", "1G6VR3170JU100001", "", "GM8P051", 21, 33, 1},              // block learn
        {"a072", "1G4EZ11C0KU100001", "key Enter\n", "GM9B072", 23, 13, 25},  // engine speed
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.vin);
        Link8192Bench b(row.vehicle, "shipped");
        b.after_confirm = row.choose;
        const auto r = b.link(row.vin, "wait 4\ndump\nkey Esc\n");
        EXPECT_EQ(r.exit_code, 0) << r.text();
        EXPECT_EQ(std::string(b.run.state().system_id.data()), row.system_id);
        EXPECT_EQ(b.run.state().message_set, row.set);
        ASSERT_GE(r.dumps.size(), 1u);
        EXPECT_EQ(r.dumps[0][24].substr(16, 21), kLinked) << r.dump_text(0);
        const auto sent = b.requests();
        ASSERT_FALSE(sent.empty());
        for (const auto& m : sent) EXPECT_EQ(m, answer);
        const Bytes reply = b.last_reply(0x4F);
        ASSERT_EQ(reply.size(), static_cast<std::size_t>(reply[1] - 0x55 + 3));
        const auto& frame = b.run.state().current_frame;
        EXPECT_EQ(Bytes(frame.begin(), frame.begin() + reply[1] - 0x55),
                  Bytes(reply.begin() + 2, reply.end() - 1));
        EXPECT_NE(frame[static_cast<std::size_t>(row.byte)], 0);
        EXPECT_EQ(shown_number(r.dumps[0], 6, 30),
                  row.scale * frame[static_cast<std::size_t>(row.byte)])
            << r.dump_text(0);
    }
}

// A 1993 4.6 L by its VIN: the panel silenced, the ECM polled as F4 for
// message 1 answers as E4 with its engine values. Message 1 has no code words
// (the car shows its codes on its own panel): the code display is empty, and
// Erase still sends mode 10 and clears them.
TEST(Link8192Program, AnE4EcmByItsVinShowsItsEngineValuesAndErases) {
    Link8192Bench b("a253", "singles");
    b.bus().engine().scenario().start_coolant_c = 92.0;  // warm from the start
    b.bus().engine().codes().set(14);
    const auto r = b.run_keys("1G6EL1290PU100001",
                              "key l\nwait 4\ndump\nkey Esc\n"
                              "key t\nkey v\ndump\nkey Enter\n"
                              "key t\nkey e\nkey g\nwait 8\ndump\nkey Enter\nkey e\n");
    EXPECT_EQ(r.exit_code, 0) << r.text();
    EXPECT_EQ(std::string(b.run.state().system_id.data()), "GMDS253");
    ASSERT_GE(r.dumps.size(), 3u);
    const auto& linked = r.dumps[0];
    EXPECT_EQ(linked[24].substr(16, 21), kLinked) << r.dump_text(0);
    // Word 20, coolant .75N - 40: 92 C is sent as B0h (176), 0.75 * 176 - 40 =
    // 92.0 C = 197.6 F; table D shows 196 F, within its 1.25 C.
    EXPECT_EQ(b.run.state().current_frame[20], 0xB0);
    EXPECT_EQ(linked[8].substr(2, 19), "Coolant Temperature") << r.dump_text(0);
    EXPECT_EQ(shown_number(linked, 8, 30), 196) << r.dump_text(0);
    // Words 12-13, RPM = N: the warm idle, 800 RPM within its wobble.
    EXPECT_EQ(linked[6].substr(2, 12), "Engine Speed");
    EXPECT_NEAR(shown_number(linked, 6, 30), 800, 13) << r.dump_text(0);
    EXPECT_EQ(shown_number(linked, 4, 53), -1) << "message 1 shows no PROM identification";
    EXPECT_NE(linked[21].substr(28, 22), "Trouble Codes Detected");
    // No code words: View goes straight to the current codes and says they are not read.
    EXPECT_EQ(r.dumps[1][6].substr(30, 20), "TROUBLE CODE DISPLAY") << r.dump_text(1);
    EXPECT_EQ(r.dumps[1][8].substr(0, 37), "Trouble Codes Not Read By This System")
        << r.dump_text(1);
    EXPECT_EQ(r.dumps[2][16].substr(29, 22), "ERASE PROCESS COMPLETE") << r.dump_text(2);
    EXPECT_EQ(b.count_requests({0xF4, 0x56, 0x0A, 0xAC}), 1);
    EXPECT_EQ(b.count_requests({0xF2, 0x56, 0x08, 0xB0}), 2) << "the link and the erase silence";
    EXPECT_EQ(b.count_requests({0xF4, 0x57, 0x01, 0x00, 0xB4}), 0) << "never message 0";
    EXPECT_GE(b.count_requests({0xF4, 0x57, 0x01, 0x01, 0xB3}), 2);
    EXPECT_TRUE(b.bus().engine().codes().current.empty());
    EXPECT_TRUE(b.bus().engine().codes().history.empty());
}

TEST(Link8192Program, Set3AcceptsAWrongLengthByte) {
    // A207's reply with the length byte one short of 99h, identifier, mode and checksum right.
    auto bus = std::make_unique<vehicles::Bus8192>("odd a207");
    vehicles::Bus8192* p = bus.get();
    std::vector<vehicles::Reaction> reactions;
    reactions.push_back(
        {{0xF4, 0x57, 0x01, 0x00, 0xB4}, vehicles::Action::kReply, [p](std::uint64_t t) {
             Bytes d(66, 0);
             d[45] = static_cast<u8>(p->engine().at(t).rpm / 25.0);
             return vehicles::with_data({0xF4, 0x98, 0x01}, d);
         }});
    bus->add_module(std::make_unique<vehicles::ScriptedModule>(
        std::vector<vehicles::Chatter>{}, std::move(reactions), nullptr, vehicles::counts_ms(2.5)));
    Link8192Bench b(std::move(bus), "singles");
    const auto r = b.link("1G1YZ23J0R5100001", "wait 3\ndump\nkey Esc\n");
    ASSERT_GE(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0][24].substr(16, 21), kLinked) << r.dump_text(0);
    EXPECT_EQ(shown_number(r.dumps[0], 6, 30), 25L * b.run.state().current_frame[45]);
    EXPECT_NE(b.run.state().current_frame[45], 0);
}

TEST(Link8192Program, SilencePreambleByVin) {
    const Bytes silence = {0xF4, 0x56, 0x08, 0xAE}, poll = {0xF4, 0x57, 0x01, 0x00, 0xB4};
    const Bytes heartbeat = {0xF0, 0x56, 0xF4, 0xC6};
    struct Row {
        const char* vin;
        const char* system_id;
        bool silence_first;
        bool after_heartbeat;
    };
    const Row rows[] = {
        {"1G1FP22P0TL100001", "GMHSFI3", true, false},   // T, not Y, P: silence at once
        {"1G1YP22P0TL100001", "GMHSFI3", true, true},    // Y: the full preamble
        {"1G1FP22P0SL100001", "GMGSFI3", false, false},  // S with P: nothing before the polls
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.vin);
        Link8192Bench b("a274", "singles");
        const auto r = b.link(row.vin, "wait 3\ndump\nkey Esc\n");
        EXPECT_EQ(std::string(b.run.state().system_id.data()), row.system_id);
        ASSERT_GE(r.dumps.size(), 1u);
        EXPECT_EQ(r.dumps[0][24].substr(16, 21), kLinked) << r.dump_text(0);
        const auto sent = b.requests();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), row.silence_first ? silence : poll);
        EXPECT_EQ(b.count_requests(silence), row.silence_first ? 1 : 0);
        bool heartbeat_before = false;
        for (const auto& l : b.bus().log()) {
            if (l.from_tester) break;
            heartbeat_before = heartbeat_before || l.bytes == heartbeat;
        }
        EXPECT_EQ(heartbeat_before, row.after_heartbeat);
    }
}

TEST(Link8192Program, AVehicleThatStopsAnsweringIsSilencedAgainWhenItAnswers) {
    Link8192Bench b("a274", "singles");
    auto* bus = &b.bus();
    b.pc->schedule_action(vehicles::counts_ms(3000),
                          [bus] { bus->faults().stop_answering_at = 0; });
    b.pc->schedule_action(vehicles::counts_ms(5000),
                          [bus] { bus->faults().stop_answering_at = ~0ull; });
    const auto r =
        b.link("1G1YP22P0RL100001", "wait 2.5\ndump\nwait 2\ndump\nwait 3\ndump\nkey Esc\n");
    ASSERT_GE(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0][24].substr(16, 21), kLinked);
    EXPECT_EQ(b.count_requests({0xF4, 0x56, 0x08, 0xAE}), 2) << "the handshake comes again";
    EXPECT_EQ(r.dumps[2][24].substr(16, 21), kLinked) << r.dump_text(2);
    EXPECT_EQ(b.run.state().units_drawn, 0) << "link ended";
}

// A 1995 Y car (pair S P) links A223's own system through the shipped choice list:
// set 4 answers the central control module's heartbeat, silences it and polls the PCM.
TEST(Link8192Program, A223LinksThroughTheChoiceListOfAYCarVin) {
    auto pc = vehicles::make_simulated_pc(vehicles::make_vehicle("a223"));
    ProgramRun run;
    run.use_machine(*pc);
    if (!run.put_shipped_tools()) GTEST_SKIP() << "no shipped GM_TOOLS in this build";
    const std::string vin = vehicles::simulated_vehicle_vin("a223");
    ASSERT_EQ(vin, "1G1YY22P0S5100001");
    // The second engine of the list: 6.0, 5.7 (A223), 6.5, 5.7.
    const auto r = run.run(
        "key Enter\nkey 2\ntype 1g1yy22p0s5100001\nkey Enter\nkey Down\nkey Enter\n"
        "key l\nwait 4\ndump\nkey Esc\ndump\nkey e\nkey y\nkey 3\n");
    EXPECT_EQ(r.exit_code, 0) << r.text();
    EXPECT_EQ(std::string(run.state().system_id.data()), "GMGS223");
    EXPECT_EQ(run.state().message_set, 4);
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][24].substr(16, 21), kLinked) << r.dump_text(0);
    auto& bus = dynamic_cast<vehicles::Bus8192&>(*pc->vehicle());
    std::vector<Bytes> sent;
    bool heartbeat_first = false;
    for (const auto& l : bus.log()) {
        if (l.from_tester) sent.push_back(l.bytes);
        if (sent.empty() && l.bytes == Bytes{0xF0, 0x56, 0xF1, 0xC9}) heartbeat_first = true;
    }
    EXPECT_TRUE(heartbeat_first) << "the module's heartbeat before the silence";
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], (Bytes{0xF1, 0x56, 0x08, 0xB1}));
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_EQ(sent[i], (Bytes{0xF4, 0x57, 0x01, 0x00, 0xB4})) << i;
    // Engine Speed, slot 1: N*25 of frame byte 21.
    const auto& frame = run.state().current_frame;
    EXPECT_NE(frame[21], 0);
    EXPECT_EQ(shown_number(r.dumps[1], 6, 30), 25L * frame[21]) << r.dump_text(1);
}

}  // namespace
}  // namespace korvex::test

namespace korvex::test {
namespace {

// The VIN the help gives for a vehicle selects, through the shipped reference
// files, a system of the vehicle's dialogue: confirmed, or the entry of the
// engine choice list where the pair offers more than one system.
TEST(HelpVins, SelectASystemOfTheVehiclesMessageSet) {
    struct Row {
        const char* vehicle;
        u8 message_set;
        int entry;  // place in the engine choice list, -1 for a single record
    };
    // 1992 engine T (a140, and a125 on its system): A140 first, then the variable-fuel
    // A187 of the same 3.1 L.
    const Row rows[] = {{"a135", 1, -1},  {"a140", 7, 0},   {"a207", 3, -1}, {"a095", 10, -1},
                        {"a112", 13, -1}, {"a126", 16, -1}, {"a125", 7, 0},  {"a051", 21, -1},
                        {"a253", 18, -1}, {"a210", 19, -1}, {"a255", 20, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.vehicle);
        const auto help = shipped_help_vin(row.vehicle);
        if (!help) GTEST_SKIP() << "no shipped GM_TOOLS in this build";
        ASSERT_EQ(help->vin.size(), 17u) << "the help gives no VIN";
        ASSERT_EQ(help->choice, row.entry >= 0) << "a single reference record, or a choice";
        std::string vin = help->vin;
        for (char& c : vin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string choose = "key y\n";
        if (row.entry >= 0) {
            choose.clear();
            for (int i = 0; i < row.entry; ++i) choose += "key Down\n";
            choose += "key Enter\n";
        }
        ProgramRun run;
        ASSERT_TRUE(run.put_shipped_tools());
        const auto r =
            run.run("key Enter\nkey 2\ntype " + vin + "\nkey Enter\n" + choose + "key e\nkey 3\n");
        EXPECT_EQ(r.exit_code, 0) << r.text();
        EXPECT_EQ(run.state().link_type, 5);
        EXPECT_EQ(run.state().message_set, row.message_set);
        EXPECT_EQ(std::string(run.state().system_id.data()),
                  vehicles::simulated_vehicle_system(row.vehicle));
    }
}

}  // namespace
}  // namespace korvex::test

namespace korvex::test {
namespace {

// A link through the faults of the vehicle's fault plan: only whole replies
// reach the screen, and the link goes on once the faults are gone.
TEST(Link8192Faults, OnlyWholeRepliesAreShownAndTheLinkRecovers) {
    struct Row {
        const char* fault;
        void (*apply)(vehicles::FaultPlan&);
    };
    const Row rows[] = {
        {"bad checksums, dropped replies, bit errors",
         [](vehicles::FaultPlan& f) {
             f.bad_checksum_rate = 0.3;
             f.drop_reply_rate = 0.2;
             f.bit_error_rate = 0.05;
         }},
        {"late replies",
         [](vehicles::FaultPlan& f) { f.late_reply_counts = vehicles::counts_ms(90); }},
        {"wrong reply identifier", [](vehicles::FaultPlan& f) { f.wrong_reply_id = true; }},
        {"silence", [](vehicles::FaultPlan& f) { f.stop_answering_at = 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        Link8192Bench b("a274", "singles");
        auto* bus = &b.bus();
        b.pc->schedule_action(vehicles::counts_ms(2500), [bus, &row] { row.apply(bus->faults()); });
        b.pc->schedule_action(vehicles::counts_ms(6000),
                              [bus] { bus->faults() = vehicles::FaultPlan{}; });
        const auto r =
            b.link("1G1YP22P0RL100001", "wait 2\ndump\nwait 2\ndump\nwait 6\ndump\nkey Esc\n");
        EXPECT_EQ(r.exit_code, 0) << r.text();
        ASSERT_GE(r.dumps.size(), 3u);
        EXPECT_EQ(r.dumps[0][24].substr(16, 21), kLinked);
        // Replies come again once the faults are gone, and they are shown.
        const auto shown_after = std::count_if(b.bus().log().begin(), b.bus().log().end(),
                                               [](const vehicles::Bus8192::Logged& l) {
                                                   return !l.from_tester && l.bytes.size() == 64 &&
                                                          l.start > vehicles::counts_ms(6500);
                                               });
        EXPECT_GT(shown_after, 10);
        // The frame shown last is the data of a whole reply on the line.
        const auto& frame = b.run.state().current_frame;
        bool whole = false;
        for (const auto& l : b.bus().log()) {
            if (l.from_tester || l.bytes.size() != 64 || l.bytes[0] != 0xF4) continue;
            unsigned sum = 0;
            for (u8 x : l.bytes) sum += x;
            whole = whole || ((sum & 0xFF) == 0 &&
                              std::equal(l.bytes.begin() + 3, l.bytes.end() - 1, frame.begin()));
        }
        EXPECT_TRUE(whole);
    }
}

// A 1994 diesel truck (pair R F, one engine: the 6.5 L turbo of A225) links GMFP225 by
// its VIN: set 24 polls message 1 alone, and the data screen shows its values. The
// system reads no code word, and the code display says so rather than "no codes".
TEST(Link8192Program, A225LinksByTheVinAndShowsMessage1) {
    auto pc = vehicles::make_simulated_pc(vehicles::make_vehicle("a225"));
    ProgramRun run;
    run.use_machine(*pc);
    if (!run.put_shipped_tools()) GTEST_SKIP() << "no shipped GM_TOOLS in this build";
    ASSERT_EQ(vehicles::simulated_vehicle_vin("a225"), "1GCGK24F0RZ100001");
    const auto r = run.run(
        "key Enter\nkey 2\ntype 1gcgk24f0rz100001\nkey Enter\nkey Enter\n"
        "key l\nwait 4\ndump\nkey Esc\ndump\nkey t\ndump\nkey Space\nkey e\nkey y\nkey 3\n");
    EXPECT_EQ(r.exit_code, 0) << r.text();
    EXPECT_EQ(std::string(run.state().system_id.data()), "GMFP225");
    EXPECT_EQ(run.state().message_set, 24);
    ASSERT_GE(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0][24].substr(16, 21), kLinked) << r.dump_text(0);
    auto& bus = dynamic_cast<vehicles::Bus8192&>(*pc->vehicle());
    int polls = 0;
    for (const auto& l : bus.log()) {
        if (!l.from_tester) continue;
        EXPECT_EQ(l.bytes, (Bytes{0xF4, 0x57, 0x01, 0x01, 0xB3}));
        ++polls;
    }
    EXPECT_GE(polls, 2);
    // The frame: the message number, then message 1's words at their own numbers.
    const auto& frame = run.state().current_frame;
    EXPECT_EQ(frame[0], 0x01);
    EXPECT_EQ(frame[44] << 8 | frame[45], vehicles::kA225PromId);
    // Battery Voltage, word 2, VOLTS = N/10: the screen shows N tenths.
    int row = -1;
    std::size_t col = 0;
    for (int i = 0; i < 25 && row < 0; ++i)
        if ((col = r.dumps[1][i].find("Battery Voltage")) != std::string::npos) row = i;
    ASSERT_GE(row, 0) << r.dump_text(1);
    ASSERT_GT(frame[2], 100);
    EXPECT_EQ(shown_number(r.dumps[1], row, static_cast<int>(col) + 28), frame[2])
        << r.dump_text(1);
    EXPECT_EQ(r.dumps[2][8].substr(0, 37), "Trouble Codes Not Read By This System")
        << r.dump_text(2);
}

}  // namespace
}  // namespace korvex::test
