// The data screen of the shipped demo system (the default VIN of the shipped
// GMDFLT.DAT), compared cell by cell with what its loaded layout prescribes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/conversions.h"
#include "decode/data_screen.h"
#include "decode/field_names.h"
#include "support/program_harness.h"
#include "vehicle/vin_tables.h"

namespace korvex {
namespace {

// Builds one 80-column frame row with borders at columns 0 and 78 and the divider at 39. The fill
// covers columns 1 to 77 and must come before the divider, which overwrites it; column 79 stays
// blank for the page marks.
std::string line(u8 left, u8 fill, u8 mid, u8 right) {
    std::string s(80, ' ');
    std::fill(s.begin() + 1, s.begin() + 78, static_cast<char>(fill));
    s[0] = static_cast<char>(left);
    s[39] = static_cast<char>(mid);
    s[78] = static_cast<char>(right);
    return s;
}

// Overwrites in place. The text must end within the row, otherwise the string grows past 80
// columns.
void put(std::string& row, int col, std::string_view text) {
    row.replace(col, text.size(), text);
}

TEST(ShippedDataScreen, DemoSystemMatchesItsLayout) {
    test::ProgramRun run;
    if (!run.put_shipped_tools()) GTEST_SKIP() << "the build has no GM_TOOLS";
    // The demo VIN offers the 2.5 L car and the 2.8 L truck; Enter takes the first.
    const auto r = run.run("key Enter\nkey 2\nkey Enter\nkey Enter\ndump\nkey e\nkey 3\n");
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_GE(r.dumps.size(), 2u);
    const auto& screen = r.dumps[0];
    const ProgramState& st = run.state();
    // Without fields the loops below would expect little more than an empty frame, and the test
    // would prove nothing.
    ASSERT_GT(st.field_count, 0u);

    // Rows 0 to 21 are the data screen proper; the rows below them are not compared.
    std::vector<std::string> want(22, std::string(80, ' '));
    std::vector<std::string> mask(22, std::string(80, '='));  // '?' = not compared here
    put(want[0], 37, "KORVEX+");
    want[1] = line(0xC9, 0xCD, 0xD1, 0xBB);
    want[2] = want[4] = line(0xBA, ' ', 0xB3, 0xBA);
    want[3] = line(0xC7, 0xC4, 0xC5, 0xB6);
    want[5] = line(0xCC, 0xCD, 0xD8, 0xB9);
    for (int r6 = 6; r6 <= 20; ++r6) {
        want[r6] = line(0xBA, ' ', 0xB3, 0xBA);
        // Names are written over these dots later, so the rest remains as a leader: a 12-letter
        // name in column 2 leaves 16 dots before the value cell at column 30.
        put(want[r6], 2, std::string(28, '.'));
        put(want[r6], 41, std::string(28, '.'));
    }
    want[21] = line(0xC8, 0xCD, 0xCF, 0xBC);
    put(want[2], 1,
        "VEHICLE TYPE: " + std::string(profile_text(kYearTexts, st.year_offset)) + " " +
            std::string(profile_text(kMakeTexts, st.make_offset)));
    // The cylinder text lies four positions after the displacement: offset 21 gives "2.5" and
    // offset 25 gives "L4".
    put(want[2], 40,
        "ENGINE TYPE: " + std::string(profile_text(kDisplacementTexts, st.displacement_offset)) +
            " Liter " + std::string(profile_text(kDisplacementTexts, st.displacement_offset + 4)));
    put(want[4], 1, "ECM MODE STATUS: NOT LINKED  ");
    put(want[4], 40, "ECM PROM ID:");
    put(mask[4], 53, std::string(25, '?'));  // the PROM number of an empty frame

    bool second_page = false;
    for (std::size_t i = 0; i < st.frame_length; ++i) {
        const FrameLayout& byte = st.frame_layout[i];
        // Bytes of other kinds, such as trouble codes, place no field on the screen and count as
        // 0.
        const int count = byte.kind == kKindBitFlags ? 8 : byte.kind == kKindValueByte ? 1 : 0;
        for (int n = 0; n < count; ++n) {
            const FieldDefinition& f = st.fields[byte.first_field + n];
            // Has to precede the next test, which skips the slots of page 2.
            if (f.slot > 30 && f.slot <= 60) second_page = true;
            if (f.slot < 1 || f.slot > 30 || f.name_index == 0) continue;
            const auto cell = slot_cell(f.slot);
            put(want[cell->row], cell->col, field_long_name(f.name_index));
            if (byte.kind == kKindValueByte) {
                // Five value columns, the number ending in the fifth; the unit from the seventh.
                put(mask[cell->row], cell->col + kValueCellOffset, "????");
                // For slot 1 the cell starts at column 30: columns 30 to 33 are masked, and column
                // 34 must hold the last digit, 0.
                want[cell->row][cell->col + kValueCellOffset + 4] = '0';
                if (const char* unit = value_unit_text(f.conversion_code, 0))
                    put(want[cell->row], cell->col + kValueCellOffset + 6, unit);
            } else {
                // The wording of a bit is left out of the comparison; only its four columns are
                // masked.
                put(mask[cell->row], cell->col + kBitTextOffset, "????");
            }
        }
    }
    if (second_page) {
        put(want[16], 79, "m");
        put(want[17], 79, "o");
        put(want[18], 79, "r");
        put(want[19], 79, "e");
        want[20][79] = '\x19';
    }

    for (int row = 0; row < 22; ++row)
        for (int col = 0; col < 80; ++col) {
            if (mask[row][col] == '?') continue;
            EXPECT_EQ(screen[row][col], want[row][col])
                << "row " << row << " column " << col << "\n"
                << r.dump_text(0);
            // Stops at the first difference, so the screen is printed once and not for each wrong
            // cell.
            if (screen[row][col] != want[row][col]) return;
        }
}

}  // namespace
}  // namespace korvex
