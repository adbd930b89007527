// Walking the loaded frame layout: formatter lookup, slot texts for the report,
// field names, forced redraws, free disk space.
#include "decode/frame_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "decode/conversions.h"
#include "decode/field_names.h"
#include "decode/text_output.h"
#include "shell/menu.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

// Test routines that show which field wrote: "  On" only for a set bit,
// " Off" only for a clear bit, "V" and the frame position for values.
void on_when_set(Context& cx, u8 raw, u8, u16) {
    // Drives the frame layout code with a layout built by hand in ProgramState, so that slot
    // texts, field names and forced redraws can be checked without loading a record. Stub
    // formatters write recognisable texts through emit_text, and slot_text collects what one slot
    // leaves in io_block between a start mark and report_pos. Separate tests check the bounds of
    // the formatter tables, the field name lists and the free disk space text, the last through a
    // fake DOS.
    if (raw) emit_text(cx, "  On$", 1);
}
void off_when_clear(Context& cx, u8 raw, u8, u16) {
    if (!raw) emit_text(cx, " Off$", 1);
}
void value_at(Context& cx, u8 raw, u8, u16 pos) {
    const std::string t = "V" + std::to_string(pos) + "=" + std::to_string(raw) + "$";
    emit_text(cx, t.c_str(), 0);
}
void nothing(Context&, u8, u8, u16) {}

class FrameLayoutWalk : public ::testing::Test {
  protected:
    std::unique_ptr<test::Bench> bench = std::make_unique<test::Bench>();
    // st and cx refer into *bench, and members are initialised in the order they are declared, so
    // bench has to stay above them.
    ProgramState& st = bench->st;
    Context& cx = bench->cx;

    // Byte 0: bits 0 and 1 share slot 5 (names 35, 36), bit 2 in slot 5 too
    // writes only for a clear bit. Byte 1 and byte 2: value fields, both in
    // slot 2. Byte 3: current codes. Bytes 4 and 5: PROM ID high and low.
    void SetUp() override {
        // Each entry pairs a kind with its first field. The bytes take 8, 1, 1, 8, 1 and 1 fields,
        // which gives the starts 0, 8, 9, 10, 18, 19 and the field_count of 20.
        const FrameLayout layout[] = {{kKindBitFlags, 0},    {kKindValueByte, 8},
                                      {kKindValueByte, 9},   {kKindCurrentCodes, 10},
                                      {kKindPromIdByte, 18}, {kKindPromIdByte, 19}};
        std::copy(std::begin(layout), std::end(layout), st.frame_layout.begin());
        st.frame_length = 6;
        st.field_count = 20;
        for (int f = 0; f < 20; ++f) st.fields[f] = {nothing, 0, 0, 0};
        st.fields[0] = {on_when_set, 35, 5, 0};
        st.fields[1] = {on_when_set, 36, 5, 0};
        st.fields[2] = {off_when_clear, 37, 5, 0};
        st.fields[8] = {value_at, 24, 2, 1};
        st.fields[9] = {value_at, 0, 2, 1};
        for (int f = 10; f < 18; ++f) st.fields[f] = {nullptr, static_cast<u8>(f), 0, 0};
        st.fields[18] = {value_at, 2, kSlotPromId, 0};
        st.fields[19] = {value_at, 1, kSlotPromId, 0};
        st.quiet = kQuietReport;
    }
    // The report text from the mark at 10 to report_pos.
    std::string slot_text(u8 slot) {
        // Dots mark the bytes nobody wrote, and resetting report_pos makes each call independent
        // of the one before.
        st.io_block.fill('.');
        st.report_pos = 10;
        format_field_by_slot(cx, slot);
        return std::string(st.io_block.begin() + 10, st.io_block.begin() + st.report_pos);
    }
};

TEST_F(FrameLayoutWalk, SharedBitSlotKeepsTheLastTextWritten) {
    // The texts replace each other: with 07h two bits write, yet "On" appears once. With 03h bit 2
    // is clear and writes after them, so " Off" stays; with 04h bits 0 and 1 are clear and bit 2
    // is set, so no routine writes. The separate leading blank comes from the 1 passed to
    // emit_text; value_at passes 0 and gets none.
    struct Case {
        u8 byte0;
        const char* text;
    } cases[] = {
        {0x05,
         " "
         "  On"},  // bit 0 writes; bits 1 and 2 write nothing: bit 0's text stays
        {0x06,
         " "
         "  On"},  // only bit 1 writes
        {0x07,
         " "
         "  On"},  // bits 0 and 1 write, bit 2 writes nothing
        {0x03,
         " "
         " Off"},    // bit 2 (clear) writes last
        {0x04, ""},  // nobody writes
    };
    for (const auto& c : cases) {
        st.current_frame[0] = c.byte0;
        EXPECT_EQ(slot_text(5), c.text) << "byte " << int(c.byte0);
    }
}

TEST_F(FrameLayoutWalk, SharedBitSlotWithNothingWrittenLeavesTheReportAlone) {
    st.fields[2] = {nothing, 37, 5, 0};
    st.current_frame[0] = 0x00;
    EXPECT_EQ(slot_text(5), "");
    // The dot is still there, so not even the leading blank was written.
    EXPECT_EQ(st.io_block[10], '.');
}

TEST_F(FrameLayoutWalk, ValueSlotTakesTheFirstValueFieldOnly) {
    st.current_frame[1] = 200;
    st.current_frame[2] = 7;
    // Field 9 has slot 2 as well; had the walk gone on as it does for bits, the text would be
    // "V2=7".
    EXPECT_EQ(slot_text(2), "V1=200");
}

TEST_F(FrameLayoutWalk, PromIdSlotKeepsTheSecondBytesText) {
    st.current_frame[4] = 0x12;
    st.current_frame[5] = 0x34;
    // 34h is 52 and 5 is the frame position of the second PROM ID byte, whose text replaces that
    // of byte 4.
    EXPECT_EQ(slot_text(kSlotPromId), "V5=52");
    EXPECT_EQ(slot_text(9), "");  // no field there
}

TEST_F(FrameLayoutWalk, AppendFieldNameUsesTheFirstDataFieldOfTheSlot) {
    // The result is 0 when a name was added and FFh when none was, in which case report_pos does
    // not move. Slot 5 is shared by names 35, 36 and 37; field 0 comes first, so 35 is used.
    struct Case {
        u8 slot;
        u8 found;
        const char* text;
    } cases[] = {
        {5, 0x00, "Engine Speed"},
        {2, 0x00, "Coolant Temperature"},
        {9, 0xFF, ""},
        {kSlotPromId, 0xFF, ""},  // PROM bytes hold 1 or 2, not a name
    };
    for (const auto& c : cases) {
        st.io_block.fill('.');
        st.report_pos = 3;
        EXPECT_EQ(append_field_name(cx, c.slot), c.found) << int(c.slot);
        EXPECT_EQ(std::string(st.io_block.begin() + 3, st.io_block.begin() + st.report_pos), c.text)
            << int(c.slot);
    }
}

TEST_F(FrameLayoutWalk, ForceRedrawComplementsEveryFrameByte) {
    for (int i = 0; i < 6; ++i) st.current_frame[i] = static_cast<u8>(i * 0x11);
    st.current_frame[6] = 0x42;
    st.previous_frame.fill(0x55);
    force_redraw(cx);
    // A complement differs from the current byte in every bit, so a comparison finds each byte
    // changed. The cast is needed because ~ works on int: ~0 is -1, not 255.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(st.previous_frame[i], static_cast<u8>(~(i * 0x11))) << i;
    EXPECT_EQ(st.previous_frame[6], 0x55);  // beyond frame_length
}

TEST(FormatterLookup, CodesBeyondTheirTablesHaveNoRoutine) {
    // Codes index the tables from 0, so 138 and 31 are the last valid ones here, and the next code
    // gives a null pointer instead of a read past the table.
    EXPECT_EQ(lookup_formatter(FormatterTable::kValue, 0), kValueFormatters[0]);
    EXPECT_EQ(lookup_formatter(FormatterTable::kValue, 138), kValueFormatters[138]);
    EXPECT_EQ(lookup_formatter(FormatterTable::kValue, 139), nullptr);
    EXPECT_EQ(lookup_formatter(FormatterTable::kBit, 31), kBitFormatters[31]);
    EXPECT_EQ(lookup_formatter(FormatterTable::kBit, 32), nullptr);
    EXPECT_EQ(lookup_formatter(FormatterTable::kPromId, 0), &format_prom_id);
    EXPECT_EQ(lookup_formatter(static_cast<FormatterTable>(3), 0), nullptr);
}

TEST(FieldNames, ListsAsGiven) {
    struct Case {
        u8 n;
        const char* long_name;
        const char* short_name;
    } cases[] = {
        {1, "3rd Gear Switch", "3RD_GR_SW"},
        {35, "Engine Speed", "ENGINE_RPM"},
        {70, "Vacuum", "VACUUM"},
        {150, "Manifold Vacuum", "VACUUM"},
        {151, "Deforst Switch", "DEFROST_SW"},
        {204, "Block Learn Multiplier #1", "BLM_#1"},
        {226, "Traction Ctrl Spark Retard", "Trac_Retd"},
        {227, "MAT Sensor Volts", "MAT_VOLT"},
        {0, "", ""},
        {228, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field_long_name(c.n), c.long_name) << int(c.n);
        EXPECT_EQ(field_short_name(c.n), c.short_name) << int(c.n);
    }
    for (int n = 1; n <= kFieldNameCount; ++n) {
        EXPECT_FALSE(field_long_name(static_cast<u8>(n)).empty()) << n;
        // Entry 227 is the last one, and no short name may be longer than ten characters.
        EXPECT_LE(field_short_name(static_cast<u8>(n)).size(), 10u) << n;
    }
}

TEST(FieldNames, ListsServeNthText) {
    test::Bench b;
    // nth_text counts from 1 and returns a pointer into the list, where "$" ends a text, so the
    // comparison cuts out a fixed length.
    EXPECT_STREQ(std::string(nth_text(b.cx, kFieldLongNames, 227)).substr(0, 16).c_str(),
                 "MAT Sensor Volts");
    EXPECT_EQ(std::string(nth_text(b.cx, kFieldShortNames, 2)).substr(0, 11), "4TH_GR_DLY$");
}

class SpaceDos : public test::NoDos {
  public:
    platform::DiskSpace space;
    int asked = -1;
    int disk_space(std::uint8_t drive, platform::DiskSpace& s) override {
        asked = drive;
        s = space;
        return 0;
    }
};

TEST(FreeDiskSpace, ProductOfTheDriveCounts) {
    // Drives are asked for by number with A as 1, and a small letter counts like a capital. 100 *
    // 4 * 512 gives 204800; 65535 * 64 * 65535 does not fit in 32 bits and is shown as 4294967295
    // instead of wrapping round.
    struct Case {
        char drive;
        u16 clusters, sectors, bytes;
        int asked;
        const char* text;
    } cases[] = {
        {'C', 100, 4, 512, 3, "204800"},
        {'a', 1, 1, 512, 1, "512"},
        {'D', 0, 64, 512, 4, "0"},
        {'C', 65535, 64, 65535, 3, "4294967295"},  // beyond 32 bits: the largest number shown
    };
    for (const auto& c : cases) {
        test::Bench b;
        SpaceDos dos;
        // The last count, 1000, must not enter the product.
        dos.space = {c.sectors, c.clusters, c.bytes, 1000};
        platform::Platform pf{b.video, b.keys, b.machine, dos};
        Context cx{b.st, pf};
        EXPECT_EQ(free_disk_space_text(cx, c.drive), c.text) << c.drive << c.clusters;
        EXPECT_EQ(dos.asked, c.asked);
    }
}

}  // namespace
}  // namespace korvex
