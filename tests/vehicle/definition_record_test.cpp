// Finding, cutting out and parsing definition records of a master image.
#include "vehicle/definition_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "decode/frame_layout.h"
#include "fixture_bytes.h"

namespace korvex {
namespace {

// Checks that a definition record can be found by its identifier, cut out of a master image and
// parsed into a SystemDefinition. Fixture tests follow that path: record() searches the image,
// takes the extent and returns a view for parse_system_record or parse_derm_record, whose results
// are read back from def. Other tests give the code bytes built in memory, to reach exact limits
// and cut-off points. The test framework makes a new fixture object for each test, so image and
// def start fresh.
class DefinitionRecord : public ::testing::Test {
  protected:
    std::vector<u8> image = test::fixture_bytes("GMMASTR1.DDF.hex");
    // SystemDefinition is large; keep it off the stack.
    std::unique_ptr<SystemDefinition> def = std::make_unique<SystemDefinition>();

    // Returns a view into image, valid only while image is not resized or replaced. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value; a missing
    // identifier therefore fails the test but still gives the caller an empty span.
    std::span<const u8> record(const char* id) {
        const auto pos = find_record_in_image(image, id);
        EXPECT_TRUE(pos.has_value()) << id;
        if (!pos) return {};
        const auto extent = record_extent(image, *pos);
        EXPECT_TRUE(extent.outcome.ok()) << id;
        return std::span<const u8>(image).subspan(*pos, extent.length);
    }
};

TEST_F(DefinitionRecord, MasterFileFollowsTheYearCode) {
    EXPECT_STREQ(master_file_name('C'), "GMMASTR1.DDF");
    EXPECT_STREQ(master_file_name('D'), "GMMASTR1.DDF");
    EXPECT_STREQ(master_file_name('F'), "GMMASTR2.DDF");
    EXPECT_STREQ(master_file_name('G'), "GMMASTR2.DDF");
}

TEST_F(DefinitionRecord, SearchComparesAllSevenCharacters) {
    EXPECT_FALSE(find_record_in_image(image, "GM6TBI2").has_value());
    EXPECT_FALSE(find_record_in_image(image, "GM6").has_value());
    // The history-code kind byte E7h inside a record is no record start.
    const auto pos = find_record_in_image(image, "GMADRM1");
    ASSERT_TRUE(pos.has_value());
    // The position is that of the E7h start byte, not of the identifier after it, so a span cut
    // from here holds the whole record.
    EXPECT_EQ(image[*pos], 0xE7);
}

TEST_F(DefinitionRecord, RecordEndsAtFAhBeforeTheNextRecord) {
    const auto r = record("GM6TBI1");
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.back(), 0xFA);
    // The header takes 19 bytes. A tag with eight one-byte empty bits makes 9; a tag, two used
    // bits of three bytes and six empty ones make 13. The value byte takes 4, each code byte 9,
    // each PROM ID byte 2 and the closing FAh 1: 68 in all.
    EXPECT_EQ(r.size(), 19u + 9 + 13 + 4 + 9 + 9 + 2 + 2 + 1);
}

TEST_F(DefinitionRecord, LastRecordRunsToTheEndOfTheFile) {
    const auto pos = find_record_in_image(image, "GM6LAST");
    ASSERT_TRUE(pos.has_value());
    const auto extent = record_extent(image, *pos);
    ASSERT_TRUE(extent.outcome.ok());
    EXPECT_EQ(*pos + extent.length, image.size());
    ASSERT_TRUE(
        parse_system_record(std::span<const u8>(image).subspan(*pos, extent.length), *def).ok());
    EXPECT_EQ(def->frame_length, 1);
    EXPECT_EQ(def->link_type, 2);
}

TEST_F(DefinitionRecord, RecordOver5120BytesIsRefused) {
    std::vector<u8> big = {0xE7, 'G', 'M', '6', 'B', 'I', 'G', '1', 0, 0,
                           0,    0,   0,   1,   0,   0,   0,   0,   0};
    while (big.size() < kDefinitionRecordLimit) big.insert(big.end(), {0xE3, 0x01, 0x00, 0x00});
    // The loop adds 4 bytes at a time to the 19 of the header, 19 + 1276 * 4 = 5123, and this end
    // byte makes 5124. The end byte is present, so only the length is at fault.
    big.push_back(0xFA);
    const auto extent = record_extent(big, 0);
    EXPECT_EQ(extent.outcome.verdict, ParseVerdict::kInvalid);
    EXPECT_EQ(extent.outcome.error, err::kDataError);
}

TEST_F(DefinitionRecord, SystemRecordBuildsLayoutAndFields) {
    ASSERT_TRUE(parse_system_record(record("GM6TBI1"), *def).ok());
    EXPECT_EQ(def->link_type, 1);
    EXPECT_EQ(def->mode_variant, 0);
    EXPECT_EQ(def->has_derm, 1);
    EXPECT_EQ(def->codes_erasable, 1);
    EXPECT_EQ(def->code_text_set, 2);
    EXPECT_EQ(def->has_history_codes, 1);
    EXPECT_EQ(def->frame_length, 7);
    EXPECT_EQ(def->field_count, 35);

    const u8 kinds[] = {kKindBitFlags,     kKindBitFlags,   kKindValueByte, kKindCurrentCodes,
                        kKindHistoryCodes, kKindPromIdByte, kKindPromIdByte};
    // Running sums of the fields before each byte: flag and code bytes take eight, value and PROM
    // ID bytes one. The last byte starts at 34 and adds one field, which gives the field_count of
    // 35.
    const u8 first[] = {0, 8, 16, 17, 25, 33, 34};
    for (int b = 0; b < 7; ++b) {
        EXPECT_EQ(def->frame_layout[b].kind, kinds[b]) << "byte " << b;
        EXPECT_EQ(def->frame_layout[b].first_field, first[b]) << "byte " << b;
    }
    // Byte 0: eight empty bits, all with the bit table's do-nothing routine.
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(def->fields[f].name_index, 0) << f;
        EXPECT_EQ(def->fields[f].slot, 0) << f;
        EXPECT_EQ(def->fields[f].formatter, lookup_formatter(FormatterTable::kBit, 0)) << f;
    }
    // Bit fields keep conversion code 0 because their code only picks the routine; the value field
    // picks its routine with code 1 and stores the code as well. Fields of code bytes have a name
    // but no routine.
    struct Expect {
        int field;
        Formatter formatter;
        u8 name, slot, code;
    } fields[] = {
        {8, lookup_formatter(FormatterTable::kBit, 3), 35, 5, 0},  // bit: code, name, slot
        {9, lookup_formatter(FormatterTable::kBit, 4), 36, 5, 0},
        {10, lookup_formatter(FormatterTable::kBit, 0), 0, 0, 0},
        {16, lookup_formatter(FormatterTable::kValue, 1), 35, 2, 1},  // value: code, slot, name
        {17, nullptr, 13, 0, 0},                                      // current code bit 0
        {18, nullptr, 0, 0, 0},
        {24, nullptr, 14, 0, 0},  // current code bit 7
        {26, nullptr, 21, 0, 0},  // history code bit 1
        {33, lookup_formatter(FormatterTable::kPromId, 0), 2, kSlotPromId, 0},
        {34, lookup_formatter(FormatterTable::kPromId, 0), 1, kSlotPromId, 0},
    };
    for (const auto& e : fields) {
        const auto& f = def->fields[e.field];
        EXPECT_EQ(f.formatter, e.formatter) << "field " << e.field;
        EXPECT_EQ(f.name_index, e.name) << "field " << e.field;
        EXPECT_EQ(f.slot, e.slot) << "field " << e.field;
        EXPECT_EQ(f.conversion_code, e.code) << "field " << e.field;
    }
}

TEST_F(DefinitionRecord, DermRecordBuildsCodeNames) {
    ASSERT_TRUE(parse_derm_record(record("GMADRM1"), *def).ok());
    EXPECT_EQ(def->derm_link_type, 3);
    EXPECT_EQ(def->derm_mode_variant, 5);
    EXPECT_EQ(def->derm_message_set, 2);
    EXPECT_EQ(def->derm_frame_length, 3);
    EXPECT_EQ(def->derm_field_count, 17);
    EXPECT_EQ(def->derm_layout[0].kind, kKindValueByte);
    EXPECT_EQ(def->derm_layout[1].kind, kKindCurrentCodes);
    EXPECT_EQ(def->derm_layout[1].first_code, 1);
    EXPECT_EQ(def->derm_layout[2].first_code, 9);
    // Index 0 belongs to the value byte, so codes count from 1. Name 3 at index 11 is bit 2 of the
    // third frame byte: first_code 9 + 2.
    const u8 names[17] = {0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(def->derm_code_names[i], names[i]) << i;
}

TEST_F(DefinitionRecord, DamagedRecordsAreRefused) {
    struct Case {
        const char* id;
        bool derm;
    } cases[] = {
        {"GM6LNK0", false}, {"GM6LNK6", false}, {"GM6MOD9", false}, {"GM6KIND", false},
        {"GM6VALC", false}, {"GM6BITC", false}, {"GMADRM2", true},
    };
    for (const auto& c : cases) {
        const auto r = record(c.id);
        const auto outcome = c.derm ? parse_derm_record(r, *def) : parse_system_record(r, *def);
        // record() expects each of these to be found and cut out without error, so the refusal has
        // to come from the parser. What def holds after a refusal is not checked.
        EXPECT_EQ(outcome.verdict, ParseVerdict::kInvalid) << c.id;
        EXPECT_EQ(outcome.error, err::kDataError) << c.id;
    }
}

// Layouts built in place: header of a system record, then the given layout bytes.
std::vector<u8> system_record(std::initializer_list<u8> layout, std::size_t repeat_e3 = 0) {
    // Start byte, seven identifier characters and eleven more header bytes, 19 in all. No end byte
    // is added; a caller puts 0xFA in layout where it wants one.
    std::vector<u8> r = {0xE7, 'G', 'M', '6', 'T', 'S', 'T', '1', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < repeat_e3; ++i) r.insert(r.end(), {0xE3, 0x01, 0x01, 0x01});
    r.insert(r.end(), layout);
    return r;
}

TEST_F(DefinitionRecord, LayoutLimitsAndCutsAreRefused) {
    // FAh ends a record only where a descriptor tag is due. In E3 01 FA 01 it is an operand of the
    // value byte, and in E1 01 01 FA it is read as the slot of the first bit, so both records run
    // out without an end.
    struct Case {
        const char* what;
        std::vector<u8> record;
        bool ok;
    } cases[] = {
        {"100 value bytes", system_record({0xFA}, 100), true},
        {"101 value bytes", system_record({0xFA}, 101), false},
        {"no FAh at all", system_record({0xE3, 0x01, 0x01, 0x01}), false},
        {"FAh only inside a descriptor", system_record({0xE3, 0x01, 0xFA, 0x01}), false},
        {"bit descriptor cut off", system_record({0xE1, 0x01, 0x01, 0xFA}), false},
        {"header cut off", std::vector<u8>{0xE7, 'G', 'M', 0xFA}, false},
        {"message set past the table",
         [] {
             auto r = system_record({0xFA});
             r[15] = kMessageSetLast + 1;
             return r;
         }(),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_system_record(c.record, *def).ok(), c.ok) << c.what;
    }
}

TEST_F(DefinitionRecord, FieldLimitAndFirstFieldLimit) {
    // 32 BitFlags bytes make 256 fields; a value byte after them would have
    // first field 256, which the one-byte first_field cannot hold.
    std::vector<u8> r = system_record({});
    // A lone FEh stands for an unused bit, so eight of them complete a flag byte. 31 such bytes
    // give 248 fields.
    for (int i = 0; i < 31; ++i) {
        r.push_back(0xE1);
        r.insert(r.end(), 8, 0xFE);
    }
    auto fits = r;
    fits.insert(fits.end(), {0xE3, 0x01, 0x01, 0x01, 0xFA});  // first field 248
    ASSERT_TRUE(parse_system_record(fits, *def).ok());
    EXPECT_EQ(def->field_count, 249);
    r.push_back(0xE1);
    r.insert(r.end(), 8, 0xFE);
    r.insert(r.end(), {0xE3, 0x01, 0x01, 0x01, 0xFA});  // first field 256
    // Cut to one byte, 256 would become 0 and point the value byte at the first flag bit's field.
    EXPECT_FALSE(parse_system_record(r, *def).ok());

    auto derm =
        std::vector<u8>{0xE7, 'G', 'M', 'A', 'D', 'R', 'M', '1', 0, 0, 0, 0, 0, 3, 5, 2, 0, 0, 0};
    // 15 * 8 = 120 fields, which is still accepted; the value byte added further down makes one
    // too many.
    for (int i = 0; i < 15; ++i) {
        derm.push_back(0xE5);
        derm.insert(derm.end(), 8, 0xFE);
    }
    auto derm_fits = derm;
    derm_fits.push_back(0xFA);
    ASSERT_TRUE(parse_derm_record(derm_fits, *def).ok());
    EXPECT_EQ(def->derm_field_count, 120);
    derm.insert(derm.end(), {0xE3, 0x00, 0x00, 0x00, 0xFA});  // field 121
    EXPECT_FALSE(parse_derm_record(derm, *def).ok());
}

}  // namespace
}  // namespace korvex
