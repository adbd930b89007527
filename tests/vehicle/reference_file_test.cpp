// The VIN reference search over the bytes of a reference file.
#include "vehicle/reference_file.h"

#include <gtest/gtest.h>

#include <string>

#include "fixture_bytes.h"

namespace korvex {
namespace {

// Checks the search of a VIN reference file by model year and engine, and the opposite lookup that
// builds a VIN for a given system. File contents are byte vectors, read from a fixture or written
// out in the test. parse_vin_reference returns an outcome, a count and the record bytes, which
// record_text turns into strings for comparison; vin_selecting starts from a system identifier and
// a template VIN and reads the same kind of records.
std::string record_text(const ReferenceMatch& m, int i, std::size_t n) {
    return std::string(m.ref_records[i].begin(), m.ref_records[i].begin() + n);
}

TEST(ReferenceFile, FileNameFollowsTheModelYear) {
    EXPECT_STREQ(reference_file_name('N'), "GMVN1.REF");
    EXPECT_STREQ(reference_file_name('P'), "GMVN1.REF");
    EXPECT_STREQ(reference_file_name('R'), "GMVN2.REF");
    EXPECT_STREQ(reference_file_name('S'), "GMVN2.REF");
}

TEST(ReferenceFile, SingleRecordGivesTheSevenBytesFromTheSystemCode) {
    const auto file = test::fixture_bytes("GMVN1.REF.hex");
    const auto m = parse_vin_reference(file, 'G', 'R');
    ASSERT_TRUE(m.outcome.ok()) << m.outcome.reason;
    EXPECT_EQ(m.ref_count, 1);
    // A single record is "@", year and engine followed by these seven bytes: system code, a blank
    // and two digits.
    EXPECT_EQ(record_text(m, 0, 7), "TBI1 04");
}

TEST(ReferenceFile, ChoiceListStopsAtTheRecordWithAnotherEngine) {
    const auto file = test::fixture_bytes("GMVN1.REF.hex");
    const auto m = parse_vin_reference(file, 'N', '5');
    ASSERT_TRUE(m.outcome.ok()) << m.outcome.reason;
    ASSERT_EQ(m.ref_count, 3);
    EXPECT_EQ(record_text(m, 0, 11), "m1  PFI4 12");
    EXPECT_EQ(record_text(m, 1, 11), "m2  PFI5 12");
    EXPECT_EQ(record_text(m, 2, 11), "m3  PFI6 13");
    // Entries beyond ref_count stay all zero.
    EXPECT_EQ(m.ref_records[3], (std::array<u8, kRefRecordSize>{}));
}

TEST(ReferenceFile, ChoiceListEndingAtTheEndMarker) {
    const auto file = test::fixture_bytes("GMVN1.REF.hex");
    const auto m = parse_vin_reference(file, 'N', '6');
    ASSERT_TRUE(m.outcome.ok()) << m.outcome.reason;
    // Records m1 to m3 belong to engine 5, so a search for engine 6 starts its list at m4, and the
    // "*" closes it after one entry.
    ASSERT_EQ(m.ref_count, 1);
    EXPECT_EQ(record_text(m, 0, 11), "m4  PFI7 14");
}

TEST(ReferenceFile, Refusals) {
    const auto good = test::fixture_bytes("GMVN1.REF.hex");
    auto wrong_id = good;
    wrong_id[7] = 'X';
    const std::vector<u8> short_id(good.begin(), good.begin() + 5);
    // Cut in the middle of the G R record, and before the "*".
    const std::vector<u8> cut_record(good.begin(), good.begin() + 8 + 10 + 6);
    // 28 bytes: the identity and two whole records, but no "*". When the data ends early without a
    // match the verdict is kNeedMore, because the record could still follow; only an end marker or
    // a full-size file allows "model not found".
    const std::vector<u8> no_end(good.begin(), good.begin() + 8 + 10 + 10);
    // One record more than the table holds. The file is refused as a whole, not cut down to the
    // first four.
    auto five = test::bytes_from_annotated(R"("GMVINREF"
        40 "K" "2" "m" "1" "  " "PFI1" " " "01"
        40 "K" "2" "m" "2" "  " "PFI2" " " "01"
        40 "K" "2" "m" "3" "  " "PFI3" " " "01"
        40 "K" "2" "m" "4" "  " "PFI4" " " "01"
        40 "K" "2" "m" "5" "  " "PFI5" " " "01"
        "*")");
    // A full-size file without "*": the scan stops at the last used byte.
    std::vector<u8> full(kReferenceFileLimit + 100, ' ');
    std::copy_n("GMVINREF", 8, full.begin());
    // Records that the 5120th byte cuts: of another year, and the one sought.
    auto full_other = full;
    // The cut record is already known to be of another year, since K is not G, so its missing rest
    // does not matter and the search ends as not found.
    full_other[kReferenceFileLimit - 2] = '@';
    full_other[kReferenceFileLimit - 1] = 'K';
    auto full_cut = full;
    // The year and engine match in the last three bytes within the limit, but the seven data bytes
    // would lie beyond it. The 100 further bytes in the vector must not be used to complete the
    // record.
    std::copy_n("@GR", 3, full_cut.begin() + kReferenceFileLimit - 3);

    struct Case {
        const char* what;
        std::vector<u8> file;
        char year, engine;
        ParseVerdict verdict;
        u8 error;
    } cases[] = {
        {"no record for the engine", good, 'G', 'X', ParseVerdict::kInvalid, err::kModelNotFound},
        {"record only after the end marker", good, 'P', '1', ParseVerdict::kInvalid,
         err::kModelNotFound},
        {"identity text differs", wrong_id, 'G', 'R', ParseVerdict::kInvalid, err::kFileIdMismatch},
        {"file shorter than the identity", short_id, 'G', 'R', ParseVerdict::kInvalid,
         err::kFileIdMismatch},
        {"matching record cut off", cut_record, 'G', 'R', ParseVerdict::kNeedMore, err::kDataError},
        {"list without end marker", no_end, 'N', '5', ParseVerdict::kNeedMore, err::kDataError},
        {"five choice records", five, 'K', '2', ParseVerdict::kInvalid, err::kDataError},
        {"full-size file without match", full, 'G', 'R', ParseVerdict::kInvalid,
         err::kModelNotFound},
        {"full-size file, other year cut at its end", full_other, 'G', 'R', ParseVerdict::kInvalid,
         err::kModelNotFound},
        {"full-size file, matching record cut at its end", full_cut, 'G', 'R',
         ParseVerdict::kNeedMore, err::kDataError},
    };
    for (const auto& c : cases) {
        const auto m = parse_vin_reference(c.file, c.year, c.engine);
        EXPECT_EQ(m.outcome.verdict, c.verdict) << c.what;
        EXPECT_EQ(m.outcome.error, c.error) << c.what;
        // A refusal leaves no partial list behind, even for the five-record file, where four
        // records had fitted.
        EXPECT_EQ(m.ref_count, 0) << c.what;
    }
}

TEST(ReferenceFile, FourChoiceRecordsFitTheTable) {
    const auto file = test::bytes_from_annotated(R"("GMVINREF"
        40 "K" "2" "m" "1" "  " "PFI1" " " "01"
        40 "K" "2" "m" "2" "  " "PFI2" " " "01"
        40 "K" "2" "m" "3" "  " "PFI3" " " "01"
        40 "K" "2" "m" "4" "  " "PFI4" " " "01"
        "*")");
    const auto m = parse_vin_reference(file, 'K', '2');
    ASSERT_TRUE(m.outcome.ok()) << m.outcome.reason;
    EXPECT_EQ(m.ref_count, 4);
    // The fourth record fills the last place of the table, the limit that the five-record case
    // above goes past.
    EXPECT_EQ(record_text(m, 3, 11), "m4  PFI4 01");
}

// The VIN the help gives: the template's engine and model year where a record
// of the system's year names it, else another engine, a single record first.
TEST(ReferenceFile, VinSelectingASystem) {
    const auto file = test::bytes_from_annotated(R"("GMVINREF"
        40 "N" "5" "m" "1" "  " "PFI4" " " "12"
        40 "N" "5" "m" "2" "  " "PFI5" " " "12"
        40 "N" "7" "PFI5" " " "13"
        40 "N" "8" "m" "1" "  " "TBI1" " " "04"
        40 "N" "8" "m" "2" "  " "TBI2" " " "04"
        40 "P" "5" "PFI4" " " "12"
        "*")");
    struct Row {
        const char* what;
        const char* system;
        const char* template_vin;
        const char* vin;
        bool choice;
    };
    // The third identifier character gives the year at VIN position 10, C for N and D for P;
    // position 8 is the engine, and the rest of the template stays. PFI5 is listed for engine 5
    // and stands alone for engine 7: a template with engine 5 keeps it, one with engine 8 gets 7,
    // though the list comes first in the file. choice is true when the record found is part of a
    // list.
    const Row rows[] = {
        {"the template's own engine, in a list", "GMCPFI4", "1G1LT5450N1100001",
         "1G1LT5450N1100001", true},
        {"the template's engine before a single record elsewhere", "GMCPFI5", "1G1LT5450N1100001",
         "1G1LT5450N1100001", true},
        {"a single record of another engine", "GMCPFI5", "1G1LT5480N1100001", "1G1LT5470N1100001",
         false},
        {"the model year from the identifier", "GMCPFI4", "1G1LT5450L1100001", "1G1LT5450N1100001",
         true},
        {"another year's record", "GMDPFI4", "1G1LT5450N1100001", "1G1LT5450P1100001", false},
        {"a list of another engine", "GMCTBI2", "1G1LT5450N1100001", "1G1LT5480N1100001", true},
        {"no record names it", "GMCPFI9", "1G1LT5450N1100001", "", false},
        {"no record of its year", "GMBPFI4", "1G1LT5450N1100001", "", false},
        {"not a system identifier", "GMCPFI", "1G1LT5450N1100001", "", false},
        {"no template", "GMCPFI4", "", "", false},
    };
    for (const Row& r : rows) {
        const SystemVin v = vin_selecting(file, r.system, r.template_vin);
        EXPECT_EQ(v.vin, r.vin) << r.what;
        EXPECT_EQ(v.choice, r.choice) << r.what;
    }
    // With no bytes to search the result is an empty VIN, the same answer as for a system that no
    // record names.
    EXPECT_EQ(vin_selecting({}, "GMCPFI4", "1G1LT5450N1100001").vin, "") << "an empty file";
}

}  // namespace
}  // namespace korvex
