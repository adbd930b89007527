// The year, make and displacement blocks are read through offsets that data
// files keep, so every row is checked against its published offset.
#include "vehicle/vin_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "vehicle/system_tables.h"

namespace korvex {
namespace {

// Checks the lookups over fixed text blocks and substitution tables against rows written out by
// hand. The block tests go in two steps: a character, index or entry number becomes a byte offset,
// then profile_text reads the text there, so a failure shows which step moved. The later tests
// start from system names and VINs and ask which notice, replacement or menu position they lead
// to. The tests share no state.
TEST(YearTable, EveryCharacterGivesItsTextAndOffset) {
    struct Row {
        char c;
        u16 offset;
        const char* text;
    };
    const Row rows[] = {
        {'B', 0, "1981"},
        {'C', 5, "1982"},
        {'D', 10, "1983"},
        {'E', 15, "1984"},
        {'F', 20, "1985"},
        {'G', 25, "1986"},
        {'H', 30, "1987"},
        {'I', 35, "----"},
        {'J', 40, "1988"},
        {'K', 45, "1989"},
        {'L', 50, "1990"},
        {'M', 55, "1991"},
        {'N', 60, "1992"},
        {'O', 65, "----"},
        {'P', 70, "1993"},
        {'Q', 75, "----"},
        {'R', 80, "1994"},
        {'S', 85, "1995"},
        {'T', 90, "1996"},
        // Outside B..T there is no model year.
        {'A', 35, "----"},
        {'U', 35, "----"},
        {'1', 35, "----"},
        {'Z', 35, "----"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("year character ") + r.c);
        // Each text is four characters and a closing zero, so offsets rise by five: F is four
        // letters after B and starts at 20. I, O and Q hold dashes, which keeps the spacing
        // regular, and characters outside the range share the entry of I.
        EXPECT_EQ(year_offset_for(r.c), r.offset);
        EXPECT_EQ(profile_text(kYearTexts, year_offset_for(r.c)), r.text);
    }
}

TEST(MakeTable, OffsetsAndTextsMatchTheTable) {
    struct Row {
        u16 offset;
        const char* text;
    };
    // An offset is the one before it plus that text's length and closing zero, padding spaces
    // included: GM CANADA has nine characters, so the next make moves from 66 to 76. Changing one
    // text's length shifts every later offset. The array is sized by kMakeCount and needs a new
    // row whenever that grows.
    const Row rows[kMakeCount] = {
        {0, "CHEVROLET "},
        {11, "PONTIAC   "},
        {22, "OLDSMOBILE"},
        {33, "BUICK     "},
        {44, "GM DELCO  "},
        {55, "CADILLAC  "},
        {66, "GM CANADA"},
        {76, "GM/CHEVY TRUCK"},
        {91, "CHEVY #1"},
        {100, "CHEVY #2"},
        {109, "PONTIAC #1"},
        {120, "PONTIAC #2"},
        {131, "GMC/CHEVY TURBO TRUCK"},
        {153, "CHEVY MAF SYSTEM"},
        {170, "CHEVY SPEED DENSITY"},
        {190, "TRUCK LT-DUTY EMISN"},
        {210, "TRUCK HV-DUTY EMISN"},
        {230, "S,T TRUCK MANU TRANS"},
        {251, "S,T TRUCK AUTO TRANS"},
        {272, "GM/CHEVY VAN"},
        {285, "CAR"},
        {289, "VARIABLE FUEL VEHICLE"},
        {311, "OLDS PRO 2"},
        {322, "OLDS GTU"},
        {331, "OLDS FIREHAWK"},
        {345, "OLDS PRO 1"},
        {356, "ISUZU"},
        {362, "GM TRUCK ELECT TRANS"},
        {383, "CAR w/ELECT TRANS"},
        {401, "CADILLAC #2 (P-4 ECM)"},
        {423, "S,T BLAZER / TRUCK"},
        {442, "GM/CHEVY LT1 CAR"},
        {459, "GM/CHEVY CPI TRUCK"},
    };
    for (u8 i = 0; i < kMakeCount; ++i) {
        SCOPED_TRACE("make index " + std::to_string(i));
        EXPECT_EQ(make_offset_for(i), rows[i].offset);
        // Reads at the row's own offset, not at the result of make_offset_for, so the text block
        // is checked even if the index lookup is wrong.
        EXPECT_EQ(profile_text(kMakeTexts, rows[i].offset), rows[i].text);
    }
}

TEST(MakeTable, IndexRules) {
    struct Row {
        char c;
        u8 from_vin;
        u8 from_manufacturer;
    };
    // The two functions part after '7'. Digits count from '1', so '8' gives 7 for a manufacturer,
    // but the VIN lookup falls back to 4, the GM DELCO entry. Letters count from 'A' for a
    // manufacturer only: 'Z' gives 25.
    const Row rows[] = {
        {'1', 0, 0},
        {'7', 6, 6},
        {'8', 4, 7},
        {'9', 4, 8},
        {'A', 4, 0},
        {'I', 4, 8},
        {'J', 4, 9},
        {'Z', 4, 25},
        {'G', 4, 6},
        // "0" and "@" would point before the table: the default make instead.
        {'0', 4, 4},
        {'@', 4, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("character ") + r.c);
        EXPECT_EQ(make_index_from_vin(r.c), r.from_vin);
        EXPECT_EQ(make_index_from_manufacturer(r.c), r.from_manufacturer);
    }
}

TEST(DisplacementTable, EntriesAndEngineTypes) {
    const char* expected[kDisplacementCount][2] = {
        {"1.6", "L4"}, {"1.8", "L4"}, {"2.0", "L4"}, {"2.5", "L4"}, {"2.8", "V6"}, {"3.0", "V6"},
        {"3.8", "V6"}, {"4.1", "V6"}, {"4.1", "V8"}, {"4.3", "V6"}, {"4.3", "V8"}, {"4.4", "V8"},
        {"4.9", "V8"}, {"5.0", "V8"}, {"5.7", "V8"}, {"6.0", "V8"}, {"6.2", "V8"}, {"7.4", "V8"},
        {"1.9", "L4"}, {"4.1", "L6"}, {"2.3", "L4"}, {"3.1", "V6"}, {"4.5", "V8"}, {"1.5", "L4"},
        {"3.3", "V6"}, {"2.2", "L4"}, {"7.0", "V8"}, {"3.4", "V6"}, {"8.2", "V8"}, {"3.2", "V6"},
    };
    for (u8 n = 1; n <= kDisplacementCount; ++n) {
        SCOPED_TRACE("entry " + std::to_string(n));
        // Entries are numbered from 1 and take seven bytes: three characters and a zero, then two
        // characters and a zero. Entry 5 starts at 7 * 4 = 28 with "2.8", and its "V6" is at 32.
        const u16 off = displacement_offset_for(n);
        EXPECT_EQ(off, 7 * (n - 1));
        EXPECT_EQ(profile_text(kDisplacementTexts, off), expected[n - 1][0]);
        EXPECT_EQ(profile_text(kDisplacementTexts, off + 4), expected[n - 1][1]);
    }
}

// The engines after the dashes, at offsets past the first 31 entries.
TEST(DisplacementTable, LaterEnginesFollowTheDashes) {
    // Entry 31 is the dashes at offset 210, so these rows begin with entry 32 at 217. A row must
    // be added when kDisplacementLast rises.
    const char* expected[][2] = {{"4.0", "V8"}, {"4.6", "V8"}, {"6.5", "V8"}};
    for (u8 n = 32; n <= kDisplacementLast; ++n) {
        SCOPED_TRACE("entry " + std::to_string(n));
        EXPECT_EQ(displacement_entry_number('3', static_cast<char>('0' + n - 30)), n);
        const u16 off = displacement_offset_for(n);
        EXPECT_EQ(off, 7 * (n - 1));
        EXPECT_EQ(profile_text(kDisplacementTexts, off), expected[n - 32][0]);
        EXPECT_EQ(profile_text(kDisplacementTexts, off + 4), expected[n - 32][1]);
    }
}

// The characters form a decimal number, tens first. 'B' is 42h with 2 in its low four bits, so '1'
// and 'B' give 12.
TEST(DisplacementTable, EntryNumberFromDigits) {
    EXPECT_EQ(displacement_entry_number('0', '4'), 4);
    EXPECT_EQ(displacement_entry_number('3', '0'), 30);
    // Only the low four bits of each digit count.
    EXPECT_EQ(displacement_entry_number('1', 'B'), 12);
    // Damaged numbers get the entry of dashes instead of reading past the table.
    for (auto [d1, d2] : {std::pair{'0', '0'}, {'3', '1'}, {'3', '5'}, {'9', '9'}}) {
        // The number itself is left open; it only has to lead to dashes in both halves. 00 lies
        // before entry 1, 31 is the dashes' own entry, and 35 and 99 lie past the last engine.
        const u8 n = displacement_entry_number(d1, d2);
        EXPECT_EQ(profile_text(kDisplacementTexts, displacement_offset_for(n)), "---");
        EXPECT_EQ(profile_text(kDisplacementTexts, displacement_offset_for(n) + 4), "--");
    }
}

// A retrieved data file brings its own offsets: none may read past its block.
TEST(ProfileText, OffsetsBeyondTheBlockGiveNoText) {
    struct Row {
        const char* block;
        u16 offset;
        const char* text;
    };
    // The block ends follow from the entry sizes: 19 year entries of 5 bytes end at 95, the last
    // make at 459 takes 18 characters and a zero and ends at 478, and 34 displacement entries of 7
    // bytes end at 238.
    const Row rows[] = {
        {kYearTexts, 90, "1996"},
        {kYearTexts, 2, "81"},  // inside an entry: up to its end
        {kYearTexts, 95, ""},   // the block's end
        {kYearTexts, 65535, ""},
        {kMakeTexts, 459, "GM/CHEVY CPI TRUCK"},
        {kMakeTexts, 478, ""},
        {kDisplacementTexts, 210, "---"},
        {kDisplacementTexts, 217, "4.0"},
        {kDisplacementTexts, 238, ""},
        {kDisplacementTexts, 60000, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("offset " + std::to_string(r.offset));
        // The block arrives as a plain pointer, which carries no array size, so profile_text has
        // to bound the offset by other means.
        EXPECT_EQ(profile_text(r.block, r.offset), r.text);
    }
}

TEST(SystemNotices, TablesMatchSystemAndEngine) {
    const SystemNotice& adapter = kSystemNotices[0];
    const SystemNotice& panel = kSystemNotices[1];
    EXPECT_EQ(adapter.entry_count, 15u);
    EXPECT_EQ(adapter.line_count, 19u);
    EXPECT_EQ(panel.entry_count, 5u);
    EXPECT_EQ(panel.line_count, 5u);
    // System and character must both fit: the same system with M instead of F gets no adapter
    // notice, and 8 brings the panel notice with GMAPFIA but not with GM7PFIA.
    EXPECT_TRUE(notice_applies(adapter, "GM6PFI4", 'F'));
    EXPECT_TRUE(notice_applies(adapter, "GM9PFI8", '9'));
    EXPECT_FALSE(notice_applies(adapter, "GM6PFI4", 'M'));
    EXPECT_FALSE(notice_applies(adapter, "GMAPFIA", '8'));
    EXPECT_TRUE(notice_applies(panel, "GMAPFIA", '8'));
    EXPECT_TRUE(notice_applies(panel, "GM7PFIA", '3'));
    EXPECT_FALSE(notice_applies(panel, "GM7PFIA", '8'));
}

TEST(YearCode, EveryModelYear) {
    // The two strings are read in step. I, O and Q are absent because they name no year, and the
    // codes skip E: J gives 8, L gives A, P gives D and R gives F.
    const std::string chars = "BCDEFGHJKLMNPRST";
    const std::string codes = "123456789ABCDFGH";
    for (std::size_t i = 0; i < chars.size(); ++i) {
        SCOPED_TRACE(std::string("year character ") + chars[i]);
        EXPECT_EQ(year_code_for(chars[i]), codes[i]);
    }
}

TEST(CarLineTable, FirstMatchingEntryApplies) {
    struct Row {
        const char* id;
        char c4;
        const char* result;  // nullptr: no entry
    };
    const Row rows[] = {
        {"GMAPFI7", 'F', "GMAPFIC"}, {"GMAPFI7", 'J', "GMAPFI8"}, {"GMAPFI7", 'L', "GMAPFI8"},
        {"GMAPFI7", 'A', nullptr},   {"GMBPFIF", 'F', "GMBPFI8"}, {"GMDPFIF", 'W', "GMDPFIG"},
        {"GMAPFI2", 'E', "GMAPFI3"}, {"GMAPFI2", 'F', nullptr},   {"GM4PFI1", 'E', nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.id) + " " + r.c4);
        const auto* hit = find_substitution(kCarLineSubstitutions, 20, r.id, r.c4);
        if (r.result == nullptr) {
            EXPECT_EQ(hit, nullptr);
        } else {
            // Ends the test on a null result, since the next line reads through the pointer.
            // EXPECT_STREQ compares characters, where EXPECT_EQ would compare addresses.
            ASSERT_NE(hit, nullptr);
            EXPECT_STREQ(hit->replacement, r.result);
        }
    }
}

TEST(ProductionTable, TwelfthCharacterBelowTheLimit) {
    // Positions:            1234567890123
    EXPECT_STREQ(production_substitution("GMBPFIF", "1G4WH54T7MA000001"), "GMBPFI8");
    // The twelfth character is 8 here and 0 in the case above, so the limit lies above 0 and no
    // higher than 8.
    EXPECT_EQ(production_substitution("GMBPFIF", "1G4WH54T7MA800001"), nullptr);
    EXPECT_EQ(production_substitution("GMBPFIF", "1G3WH54T7MA100001"), nullptr);  // third not 4
    EXPECT_EQ(production_substitution("GMBPFIF", "1G4FH54T7MA100001"), nullptr);  // fourth not W
    EXPECT_EQ(production_substitution("GMBPFI8", "1G4WH54T7MA100001"), nullptr);
}

TEST(TxEnablesLow, OnlyYearGCarLineYEngine8) {
    // Characters 4, 8 and 10 are Y, 8 and G. Each VIN below changes one of them, which shows that
    // all three are needed.
    EXPECT_TRUE(tx_enables_low_for("1G1YY0788G5100001"));
    EXPECT_FALSE(tx_enables_low_for("1G1YY0788H5100001"));
    EXPECT_FALSE(tx_enables_low_for("1G1XY0788G5100001"));
    EXPECT_FALSE(tx_enables_low_for("1G1YY0798G5100001"));
}

TEST(ModeGroups, FirstOccurrenceGivesThePosition) {
    EXPECT_EQ(find_in_mode_groups("GM4PFI1")->position, 0);
    EXPECT_EQ(find_in_mode_groups("GM4PFI3")->position, 2);
    EXPECT_EQ(find_in_mode_groups("GM4PFI3")->group, 0);
    EXPECT_EQ(find_in_mode_groups("GMAEFIC")->position, 1);
    EXPECT_EQ(find_in_mode_groups("GMCEFID")->group, 15);
    EXPECT_FALSE(find_in_mode_groups("GMAPFI7").has_value());
}

TEST(ModeGroups, MenuItemByModeVariant) {
    struct Row {
        u8 variant;
        u8 items[4];
    };
    // The variant caps the position: 0 and 5 keep all four items, 6 stops at item 1, and 7 and 8
    // stop at item 2, so position 3 in variant 7 gives 2.
    const Row rows[] = {{0, {0, 1, 2, 3}},
                        {5, {0, 1, 2, 3}},
                        {6, {0, 1, 1, 1}},
                        {7, {0, 1, 2, 2}},
                        {8, {0, 1, 2, 2}}};
    for (const Row& r : rows)
        for (u8 p = 0; p < 4; ++p) {
            SCOPED_TRACE("variant " + std::to_string(r.variant) + " position " + std::to_string(p));
            EXPECT_EQ(mode_item_for(p, r.variant), r.items[p]);
        }
}

}  // namespace
}  // namespace korvex
