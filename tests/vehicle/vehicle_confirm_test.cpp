// The vehicle box, the VERIFY menu, the engine choice list and the notices.
#include "vehicle/vehicle_confirm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/test_machine.h"
#include "vehicle/vin_tables.h"

namespace korvex {
namespace {

namespace sc = platform::scan;

// Copies the characters without the terminating zero; the bytes behind them keep their former
// value.
void set_record(test::Bench& b, int i, const char* bytes) {
    std::memcpy(b.st.ref_records[i].data(), bytes, std::strlen(bytes));
}

// The VIN's third character 9 gives the make GM DELCO and its tenth, J, the year 1988. A test adds
// the reference records and the keys, and both must be in place before confirm_vehicle runs, since
// it reads them during the call.
struct Confirm : ::testing::Test {
    test::Bench b;
    void SetUp() override { std::memcpy(b.st.vin.data(), "1G9JC5118JJ100001", 17); }
    // Takes exactly six characters, so it does not depend on a terminating zero.
    std::string code() const { return std::string(b.st.system_code.data(), 6); }
};

TEST_F(Confirm, SingleRecordShowsTheDecodedVehicle) {
    b.st.ref_count = 1;
    // A single record has no engine prefix. The code joins its first four characters with the two
    // digits after the fifth, so TBI2x04 becomes TBI204.
    set_record(b, 0, "TBI2x04");
    b.keys.push(0x15, 'y');
    EXPECT_EQ(confirm_vehicle(b.cx), kConfirmYes);
    EXPECT_EQ(b.row_text(1).substr(0, 59),
              "Number that you have entered.  IS THIS INFORMATION CORRECT?");
    EXPECT_EQ(b.row_text(5).substr(0, 26),
              "\xBA"
              "Vehicle Make: GM DELCO   ");
    EXPECT_EQ(b.row_text(5).substr(40, 16), "Model Year: 1988");
    EXPECT_EQ(b.row_text(7).substr(1, 23), "Displacement: 2.5 Liter");
    EXPECT_EQ(b.row_text(7).substr(40, 15), "Engine Type: L4");
    EXPECT_EQ(b.row_text(8).substr(0, 2), "\xC8\xCD");
    EXPECT_EQ(b.row_text(22).substr(0, 22), "VERIFY:  Yes  No  Exit");
    EXPECT_EQ(code(), "TBI204");
    EXPECT_EQ(b.st.year_offset, 40);
    EXPECT_EQ(b.st.make_offset, 44);
    // The offset fits steps of 7 counted from 01: the digits 04 give 3 * 7 = 21, and 15 in the
    // choice test gives 14 * 7 = 98.
    EXPECT_EQ(b.st.displacement_offset, 21);
}

// Both answers run on the same state, so this also shows that the screen can be entered again
// after No.
TEST_F(Confirm, VerifyMenuNoAndExit) {
    b.st.ref_count = 1;
    set_record(b, 0, "TBI2x04");
    b.keys.push(0x31, 'n');
    EXPECT_EQ(confirm_vehicle(b.cx), kConfirmNo);
    b.keys.push(0x12, 'e');
    EXPECT_EQ(confirm_vehicle(b.cx), kConfirmExit);
    EXPECT_EQ(code(), "000000");  // only Yes takes the record
}

// The boxes start on row 4 and are 5 rows apart, so the fourth has its text on rows 20 to 22. The
// Down key beyond it beeps and leaves the choice where it is, which the record taken by Enter
// confirms.
TEST_F(Confirm, ChoiceOfFourEnginesHighlightsTheFourthOnRows20To22) {
    b.st.ref_count = 4;
    set_record(b, 0, "m1xxPFI1x05");
    set_record(b, 1, "mBxxPFI2x07");
    set_record(b, 2, "mJxxPFI3x10");
    // Records of a choice carry a four-character prefix whose second character selects the
    // producer, here 7 for GM CANADA. The code is taken from behind the prefix: PFI4 and 15.
    set_record(b, 3, "m7xxPFI4x15");
    for (int i = 0; i < 3; ++i) b.keys.push(sc::kDown);
    b.keys.push(sc::kDown);  // beyond the last: beep
    b.keys.push(sc::kEnter, '\r');
    EXPECT_EQ(confirm_vehicle(b.cx), kConfirmYes);
    EXPECT_EQ(b.machine.beeps(), 1);
    EXPECT_EQ(b.row_text(2).substr(0, 66),
              "(NOTE: Engine Producer does not always correspond to Vehicle Make)");
    EXPECT_EQ(b.row_text(5).substr(1, 28), "Engine Mfg/Make: CHEVROLET  ");
    EXPECT_EQ(b.row_text(10).substr(1, 25), "Engine Mfg/Make: PONTIAC ");
    EXPECT_EQ(b.row_text(15).substr(1, 25), "Engine Mfg/Make: CHEVY #2");
    EXPECT_EQ(b.row_text(20).substr(1, 26), "Engine Mfg/Make: GM CANADA");
    EXPECT_EQ(b.row_text(23).substr(0, 2), "\xC8\xCD");  // the fourth box ends on row 23
    for (int r = 4; r <= 23; ++r) {
        // The highlight covers the inside of the chosen box alone; its border rows and column 78
        // keep the normal attribute 07h.
        const bool lit = r >= 20 && r <= 22;
        EXPECT_EQ(b.video.read_cell(r, 1).attr == 0x70, lit) << "row " << r;
        EXPECT_EQ(b.video.read_cell(r, 77).attr == 0x70, lit) << "row " << r;
        EXPECT_EQ(b.video.read_cell(r, 78).attr, 0x07) << "row " << r;
    }
    // The chosen engine's record, with the make of the VIN (third character 9).
    EXPECT_EQ(code(), "PFI415");
    EXPECT_EQ(b.st.make_offset, 44);
    EXPECT_EQ(b.st.displacement_offset, 7 * 14);
}

// Up at the first entry and a letter without a meaning here each beep; Esc leaves without a beep,
// hence two in total.
TEST_F(Confirm, ChoiceListUpAtTheFirstBeepsAndEscExits) {
    b.st.ref_count = 2;
    set_record(b, 0, "m1xxPFI1x05");
    set_record(b, 1, "m2xxPFI2x07");
    b.keys.push(sc::kUp);
    b.keys.push(0x1E, 'a');
    b.keys.push(sc::kEsc, 27);
    EXPECT_EQ(confirm_vehicle(b.cx), kConfirmExit);
    EXPECT_EQ(b.machine.beeps(), 2);
    // 18h and 19h are the up and down arrows of code page 437. The blank after \x19 also ends the
    // escape, which would otherwise take the A of ARROW as a further hex digit.
    const std::string prompt = "USE \x18\x19 ARROW KEYS TO SELECT THEN PRESS \"Enter\"";
    EXPECT_EQ(b.row_text(24).substr(10, prompt.size()), prompt);
}

struct NoticeCase {
    const char* system_id;
    char engine;
    std::vector<std::string> titles;  // in the order shown
};

TEST(SystemNotices, ShownInOrderWhenSystemAndEngineMatch) {
    const NoticeCase rows[] = {
        {"GM6PFI4", 'F', {"  ***     Special ALDL Adapter May Be Required     ***  "}},
        {"GMAPFIA", '8', {" Vehicle's Instrument Panel Operation May Be Suspended "}},
        {"GMAPFIA", '9', {}},
        {"GM5PFI4", 'R', {}},
    };
    // A new bench for each row starts the beep count and the key queue at zero.
    for (const NoticeCase& c : rows) {
        SCOPED_TRACE(c.system_id);
        test::Bench b;
        std::memcpy(b.st.system_id.data(), c.system_id, 7);
        // The eighth character of the VIN is the engine code that is matched together with the
        // system.
        b.st.vin[7] = c.engine;
        // One key for each expected notice; an empty queue afterwards shows that every one of them
        // was waited for.
        for (std::size_t i = 0; i < c.titles.size(); ++i) b.keys.push(0x39, ' ');
        show_system_notices(b.cx);
        EXPECT_EQ(b.keys.pending(), 0u);
        EXPECT_EQ(b.machine.beeps(), static_cast<int>(c.titles.size()));
        if (!c.titles.empty()) {
            // The notices share row 1, so the last title is the one still on the screen.
            EXPECT_EQ(b.row_text(1).substr(12, c.titles.back().size()), c.titles.back());
        }
    }
}

// Counts the notice screens by the title each one leaves on row 1 when its key is read.
class TitleKeyboard : public platform::Keyboard {
  public:
    explicit TitleKeyboard(test::Bench& b) : b_(b) {}
    platform::Key read_key() override {
        // The title has to be noted while the notice waits for its key, because the next notice
        // overwrites row 1.
        titles.push_back(b_.row_text(1).substr(12, 56));
        return {0x39, ' '};
    }
    bool key_available() override { return true; }
    std::vector<std::string> titles;

  private:
    test::Bench& b_;
};

TEST(SystemNotices, BothNoticesAdapterFirst) {
    // No shipped system is in both tables, so both tables here hold the same entry.
    const NoticeEntry entry{"GM8PFI3", '8'};
    const char* line = "x";
    // The entries hold pointers to entry and line, which must live as long as the array. The order
    // of the array is the order of display.
    const SystemNotice both[2] = {
        {&entry, 1, kSystemNotices[0].title, &line, 1},
        {&entry, 1, kSystemNotices[1].title, &line, 1},
    };
    test::Bench b;
    TitleKeyboard keys(b);
    // Replaces the keyboard alone; screen, machine and state stay those of the bench, so
    // b.row_text sees what the notices draw.
    platform::Platform pf{b.video, keys, b.machine, b.dos};
    Context cx{b.st, pf};
    std::memcpy(b.st.system_id.data(), "GM8PFI3", 7);
    b.st.vin[7] = '8';
    show_matching_notices(cx, both);
    ASSERT_EQ(keys.titles.size(), 2u);
    EXPECT_EQ(keys.titles[0], "  ***     Special ALDL Adapter May Be Required     ***  ");
    EXPECT_EQ(keys.titles[1].substr(0, 55),
              " Vehicle's Instrument Panel Operation May Be Suspended ");
    // The single text line stands on row 4, which puts the prompt on row 6.
    EXPECT_EQ(b.row_text(6).substr(26, 27),
              "(Press any key to continue)");  // row after the last line plus one
}

TEST(SystemNotices, AdapterNoticeLayout) {
    test::Bench b;
    std::memcpy(b.st.system_id.data(), "GM8PFI3", 7);
    b.st.vin[7] = '8';
    b.keys.push(0x39, ' ');
    show_system_notices(b.cx);
    EXPECT_EQ(b.video.read_cell(1, 12).attr, 0x70);
    EXPECT_EQ(b.row_text(4).substr(0, 75),
              "Due to wiring and connector inconsistencies presented by the vehicle maker,");
    EXPECT_EQ(b.row_text(16).substr(0, 70),
              "approiximately 1 minute then retry the communication process using the");
    EXPECT_EQ(b.row_text(24).substr(26, 27), "(Press any key to continue)");
    // Bit 80h of a text attribute makes the character blink.
    EXPECT_EQ(b.video.read_cell(24, 26).attr & 0x80, 0x80);
    EXPECT_TRUE(b.video.cursor_hidden());
}

}  // namespace
}  // namespace korvex
