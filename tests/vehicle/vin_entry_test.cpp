// VIN entry on the introduction screen: keys by scan code, the cursor walk and
// the two prompt texts.
#include "vehicle/vin_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/test_machine.h"

namespace korvex {
namespace {

namespace sc = platform::scan;

// vin() reads the program state and boxes() the characters on the screen, so a test can check that
// both agree. The 18 bytes copied in SetUp include the terminating zero that vin() needs.
struct VinEntry : ::testing::Test {
    test::Bench b;
    void SetUp() override { std::memcpy(b.st.vin.data(), "1G1JC5118GJ100001", 18); }
    std::string vin() const { return std::string(b.st.vin.data()); }
    std::string boxes() const {
        std::string s;
        for (int p = 0; p < kVinLength; ++p)
            s += static_cast<char>(b.video.read_cell(kVinBoxRow, vin_box_column(p)).ch);
        return s;
    }
};

TEST(VinKeys, ScanCodesGiveUpperCaseLettersAndDigits) {
    // The characters follow the keyboard rows, and the scan codes run on within a row: 02h to 0Bh,
    // 10h to 19h, 1Eh to 26h and 2Ch to 32h. The codes tested below lie outside these runs and
    // must give 0.
    const std::string order = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM";
    const u8 scans[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x10, 0x11,
                        0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20, 0x21,
                        0x22, 0x23, 0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(vin_char_for_scan(scans[i]), order[i]) << i;
    for (u8 other : {0x01, 0x0C, 0x0E, 0x1A, 0x1C, 0x27, 0x2B, 0x33, 0x39, 0x48})
        EXPECT_EQ(vin_char_for_scan(other), 0) << int(other);
}

// The cursor starts at position 0, and Enter is accepted there without any typing, so the VIN
// already in the state stays as it is.
TEST_F(VinEntry, EnterAtOnceAcceptsThePreviousVin) {
    b.keys.push(sc::kEnter, '\r');
    EXPECT_EQ(enter_vin(b.cx), kStatusOk);
    EXPECT_EQ(vin(), "1G1JC5118GJ100001");
    EXPECT_EQ(boxes(), "1G1JC5118GJ100001");
    EXPECT_NE(
        b.row_text(24).find("ENTER YOUR VEHICLE IDENTIFICATION NUMBER or PRESS \"Esc\" TO EXIT"),
        std::string::npos);
    EXPECT_EQ(b.row_text(24).substr(0, 9), "COMMAND=>");
    EXPECT_FALSE(b.video.cursor_is_block());  // normal shape again on return
}

TEST_F(VinEntry, ShiftAndLowerCaseStillGiveTheScanCodesCharacter) {
    b.keys.push(0x1E, 'a');  // a
    b.keys.push(0x02, '!');  // Shift+1
    b.keys.push(sc::kEnter, '\r');
    EXPECT_EQ(enter_vin(b.cx), kStatusOk);
    // The two keys replace positions 0 and 1, 1G by A1, and the rest of the previous VIN stays.
    EXPECT_EQ(vin(), "A11JC5118GJ100001");
}

// Five steps right and Backspace lead to position 4, where X replaces C and moves the cursor to 5;
// two steps left end at 3. Enter then takes the whole VIN although the cursor is in the middle.
TEST_F(VinEntry, BackspaceAndLeftMoveBackWithoutErasing) {
    for (int i = 0; i < 5; ++i) b.keys.push(sc::kRight);
    b.keys.push(sc::kBackspace, 8);  // position 4
    b.keys.push(0x2D, 'x');          // X at position 4
    b.keys.push(sc::kLeft);
    b.keys.push(sc::kLeft);  // position 3
    b.keys.push(sc::kEnter, '\r');
    EXPECT_EQ(enter_vin(b.cx), kStatusOk);
    EXPECT_EQ(vin(), "1G1JX5118GJ100001");
    EXPECT_EQ(b.machine.beeps(), 0);
    EXPECT_EQ(b.video.cursor_col(), vin_box_column(3));
}

// The three beeps come from Left at position 0, from the key 39h, which is the space bar, and from
// the 17th Right. The 16 steps before it reach position 16 silently, and Esc is silent too.
TEST_F(VinEntry, EdgesBeepAndOtherKeysBeep) {
    b.keys.push(sc::kLeft);       // at position 0
    b.keys.push(0x1C + 0x1D, 0);  // a key that is neither letter nor digit
    for (int i = 0; i < 16; ++i) b.keys.push(sc::kRight);
    b.keys.push(sc::kRight);  // at position 16
    b.keys.push(sc::kEsc, 27);
    EXPECT_EQ(enter_vin(b.cx), kStatusCancelled);
    EXPECT_EQ(b.machine.beeps(), 3);
}

TEST_F(VinEntry, TypingTheLastPositionStaysThereAndAsksForEnter) {
    const std::string typed = "1G2NE14U0LC300002";
    for (char c : typed) {
        // Searches the table backwards for the key that gives this character, so the test needs no
        // second list of scan codes.
        u8 scan = 0;
        for (u8 s = 0x02; s <= 0x32; ++s)
            if (vin_char_for_scan(s) == c) scan = s;
        b.keys.push(scan, static_cast<u8>(c));
    }
    b.keys.push(0x2C, 'z');  // overwrites position 16 again
    b.keys.push(sc::kEnter, '\r');
    EXPECT_EQ(enter_vin(b.cx), kStatusOk);
    // The cursor stayed on position 16 after the 17th character, so Z replaces the final 2 instead
    // of being refused.
    EXPECT_EQ(vin(), "1G2NE14U0LC30000Z");
    const std::string row = b.row_text(24);
    EXPECT_EQ(row.substr(10, 49), "PRESS \"Enter\" TO CONTINUE or PRESS \"Esc\" TO EXIT ");
    EXPECT_EQ(b.video.read_cell(24, 10).attr, 0x70);  // inverse
}

TEST(VinIntroduction, PictureBoxesAndLabels) {
    test::Bench b;
    show_vin_introduction(b.cx);
    EXPECT_EQ(b.row_text(0).substr(0, 75),
              "Before this diagnostic session can begin, KORVEX needs specific information");
    EXPECT_EQ(b.row_text(8).substr(26, 27), "GM Passenger Car VIN system");
    // Row 9: C9h, then (3 x CDh, CBh) for each box, BBh at its end.
    EXPECT_EQ(b.video.read_cell(9, 5).ch, 0xC9);
    EXPECT_EQ(b.video.read_cell(9, 9).ch, 0xCB);
    EXPECT_EQ(b.video.read_cell(9, 73).ch, 0xBB);
    for (int p = 0; p < kVinLength; ++p) {
        EXPECT_EQ(b.video.read_cell(10, vin_box_column(p) - 2).ch, 0xBA) << p;
        // The introduction leaves the boxes blank; the characters of a previous VIN appear with
        // enter_vin.
        EXPECT_EQ(b.video.read_cell(10, vin_box_column(p)).ch, ' ') << p;
    }
    // C0h and C4h draw the corner and the line that lead to the label. The blank after \xC4 ends
    // the escape, because the C of Car is itself a hex digit.
    EXPECT_EQ(b.row_text(20).substr(5, 36), "      r         \xC0\xC4 Car Line / Series");
    EXPECT_EQ(b.row_text(14).substr(52, 19), "Production Sequence");
}

}  // namespace
}  // namespace korvex
