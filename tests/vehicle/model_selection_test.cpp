// select_model applies its substitutions in order, each to the result of the
// one before; the EGR question is the one place the technician decides.
#include "vehicle/model_selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/test_machine.h"
#include "support/vin_program.h"
#include "vehicle/definition_files.h"

namespace korvex {
namespace {

// Checks how a VIN and a four-character system code become a system identifier, and how the mode
// group of that system leads to another member being loaded. The select helper puts both inputs
// into ProgramState, queues an answer key if one is given and runs select_model. The tests that
// really load a record run inside ProgramRun with fixture files, and call start_like_the_program
// first because the loads need the start directory and the capture memory.
struct Selection {
    const char* vin;
    const char* system_code;
    u8 egr_answer;  // scan code pushed for the EGR question, 0 for none
    const char* system_id;
};

std::string select(const Selection& s, test::Bench& b) {
    std::memcpy(b.st.vin.data(), s.vin, 17);
    std::memcpy(b.st.system_code.data(), s.system_code, 4);
    if (s.egr_answer) b.keys.push(s.egr_answer);
    // A leftover status is put in first, so the check after the call shows that select_model sets
    // it itself.
    b.st.status = 0x05;
    select_model(b.cx);
    EXPECT_EQ(b.st.status, kStatusOk);
    return std::string(b.st.system_id.data());
}

TEST(SelectModel, SubstitutionsInOrder) {
    // The plain identifier is "GM", a character for the model year at VIN position 10, and the
    // system code: L with PFI7 gives GMAPFI7. Substitutions then look at the car line at position
    // 4 or the production sequence from position 12, so 7 turns GMBPFIF into GMBPFI8 and 8 leaves
    // it.
    const Selection rows[] = {
        // Positions:     12345678901234567
        {"1G1FP87F0LN100001", "PFI7", 0, "GMAPFIC"},     // car line F
        {"1G1AP87F0LN100001", "PFI7", 0x15, "GMAPFI8"},  // EGR question, Yes
        {"1G1AP87F0LN100001", "PFI7", 0x31, "GMAPFI7"},  // EGR question, No
        {"1G1WP87F0LN100001", "PFI7", 0x15, "GMAPFI8"},
        {"1G1JP87F0LN100001", "PFI7", 0, "GMAPFI8"},  // car line J, no question after it
        {"1G3FH54T7MA000001", "PFIF", 0, "GMBPFI8"},  // car line F
        {"1G4WH54T7MA700001", "PFIF", 0, "GMBPFI8"},  // production sequence 7 < 8
        {"1G4WH54T7MA800001", "PFIF", 0, "GMBPFIF"},  // production sequence 8 stays
        {"1G1YY0788G5100001", "PFI4", 0, "GM6PFI4"},  // no entry for 1986 PFI4 with Y
        {"1G1JC5118SJ100001", "EFI2", 0, "GMGEFI2"},  // 1995: year code G
    };
    for (const Selection& s : rows) {
        SCOPED_TRACE(s.vin);
        test::Bench b;
        EXPECT_EQ(select(s, b), s.system_id);
        EXPECT_EQ(std::string(b.st.definition_name.data()), std::string(s.system_id) + ".DDF");
        EXPECT_EQ(std::string(b.st.current_filename.data()), std::string(s.system_id) + ".DDF");
        // For rows with an answer, an empty queue proves that the question was asked and took the
        // key.
        EXPECT_EQ(b.keys.pending(), 0u);
    }
}

TEST(SelectModel, EgrQuestionScreenAndOtherKeysBeep) {
    test::Bench b;
    // This key must not count as an answer: the question reads again and takes the N, which gives
    // GMAPFI7 and two beeps.
    b.keys.push(0x1E, 'a');  // neither Y nor N
    b.keys.push(0x31, 'n');
    EXPECT_EQ(select({"1G1AP87F0LN100001", "PFI7", 0, ""}, b), "GMAPFI7");
    EXPECT_EQ(b.row_text(10).substr(20, 42), " PLEASE PROVIDE ADDITIONAL SYSTEM DETAILS ");
    EXPECT_EQ(b.video.read_cell(10, 20).attr, 0x70);
    EXPECT_EQ(b.row_text(12).substr(5, 71),
              "Is this vehicle equipped with a 3 solenoid DIGITAL EGR system? (Yes/No)");
    EXPECT_TRUE(b.video.cursor_hidden());
    EXPECT_EQ(b.machine.beeps(), 2);  // before each read
}

TEST(SelectModel, TxEnablesLowIsSetAndResetPerVin) {
    test::Bench b;
    select({"1G1YY0788G5100001", "PFI4", 0, ""}, b);
    EXPECT_EQ(b.st.tx_enables_low, 1);
    // Each VIN changes one character of the one that sets the flag, at position 10, 4 and 8 in
    // turn. The bench is kept, so the first of them has to bring the flag back from 1 to 0.
    for (const char* vin : {"1G1YY0788H5100001", "1G1XY0788G5100001", "1G1YY0798G5100001"}) {
        select({vin, "PFI4", 0, ""}, b);
        EXPECT_EQ(b.st.tx_enables_low, 0) << vin;
    }
}

TEST(FindModeGroup, PositionAndMenuItem) {
    struct Row {
        const char* id;
        u8 variant;
        u8 mode, item;
    };
    const Row rows[] = {
        {"GM4PFI1", 0, 0, 0},
        {"GM4PFI3", 0, 2, 2},
        {"GM6PFI6", 6, 1, 1},
        {"GMAEFIC", 7, 1, 1},
    };
    for (const Row& r : rows) {
        test::Bench b;
        set_system_identifier(b.cx, r.id);
        b.st.mode_variant = r.variant;
        find_mode_group(b.cx);
        EXPECT_EQ(b.st.ecm_mode, r.mode) << r.id;
        EXPECT_EQ(b.st.ecm_mode_item, r.item) << r.id;
    }
    test::Bench b;
    // GMAPFI7 belongs to no mode group, so these two values must come through the call unchanged.
    b.st.ecm_mode = 3;
    b.st.ecm_mode_item = 2;
    set_system_identifier(b.cx, "GMAPFI7");
    find_mode_group(b.cx);
    EXPECT_EQ(b.st.ecm_mode, 3);
    EXPECT_EQ(b.st.ecm_mode_item, 2);
}

TEST(SwitchModeSystem, SameIdentifierLoadsNothing) {
    test::Bench b;
    set_system_identifier(b.cx, "GM4PFI1");
    b.st.ecm_mode = 1;  // position 1 of group 1 is GM4PFI1 again
    // This byte and the count of cell writes show that the call neither cleared the frame nor drew
    // anything.
    b.st.current_frame[0] = 0x12;
    const auto writes = b.video.cell_writes();
    switch_mode_system(b.cx);
    EXPECT_EQ(std::string(b.st.system_id.data()), "GM4PFI1");
    EXPECT_EQ(b.st.current_frame[0], 0x12);
    EXPECT_EQ(b.video.cell_writes(), writes);
}

}  // namespace
}  // namespace korvex

namespace korvex {
namespace {

// The program's start-up as far as the loads need it: the start directory and the capture memory.
void start_like_the_program(Context& cx) {
    // The drive number counts from 0, so 0 becomes 'A'.
    const u8 drive = cx.pf.dos.current_drive();
    cx.st.start_drive = cx.st.data_drive = static_cast<char>('A' + drive);
    std::string dir;
    cx.pf.dos.current_directory(drive, dir);
    // Clearing the whole array first leaves a zero after the copied path. The directory is added
    // from index 1 because it comes without its leading backslash.
    cx.st.start_dir.fill('\0');
    cx.st.start_dir[0] = '\\';
    std::copy(dir.begin(), dir.end(), cx.st.start_dir.begin() + 1);
    cx.st.capture_memory.assign(65536, 0);
}

TEST(SwitchModeSystem, LoadsTheGroupMemberAndRedraws) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const auto r = run.run_entry(
        [](Context& cx, const std::string&) {
            start_like_the_program(cx);
            set_system_identifier(cx, "GM4PFI1");
            ASSERT_EQ(load_system_definition(cx), kStatusOk);
            // A mark in the capture memory; it must read 0 after the switch, since captured data
            // belongs to the system being left.
            cx.st.capture_memory[7] = 0x55;
            cx.st.ecm_mode = 2;  // Normal: GM4PFI3
            switch_mode_system(cx);
        },
        "");
    EXPECT_EQ(std::string(run.state().system_id.data()), "GM4PFI3");
    EXPECT_EQ(std::string(run.state().current_filename.data()), "GM4PFI3.DDF");
    EXPECT_EQ(run.state().field_count, 2);
    EXPECT_EQ(run.state().capture_memory[7], 0);
    EXPECT_EQ(r.row(6).substr(2, 15), "Battery Voltage");
    EXPECT_EQ(r.row(7).substr(2, 21), "Oxygen Sensor Voltage");
    EXPECT_EQ(r.row(22).substr(1, 9), "Configure");
    EXPECT_EQ(run.state().units_drawn, 1);
}

TEST(SwitchModeSystem, AMissingRecordKeepsTheSystem) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const auto r = run.run_entry(
        [](Context& cx, const std::string&) {
            start_like_the_program(cx);
            set_system_identifier(cx, "GM5PFI4");  // group 2; GM5PFI5 is not in the file
            // Position 2 of the group names GM5PFI5. Its load fails, and both system_id and
            // current_filename must still name GM5PFI4 afterwards. The script takes its dump while
            // the error is on screen, then sends Esc.
            cx.st.ecm_mode = 2;
            switch_mode_system(cx);
        },
        "dump\nkey Esc\n");
    EXPECT_NE(r.dumps[0][24].find("DATA ERROR IN MASTER DDF FILE"), std::string::npos);
    EXPECT_EQ(std::string(run.state().system_id.data()), "GM5PFI4");
    EXPECT_EQ(std::string(run.state().current_filename.data()), "GM5PFI4.DDF");
}

}  // namespace
}  // namespace korvex
