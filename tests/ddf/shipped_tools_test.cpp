// The built GM_TOOLS directory read through the program's own parsers: every
// record loads, every reference record names a system of the right master
// file, the default VIN resolves to the demo system, every information record
// is there, and the mode groups with a shipped member are complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vehicle/definition_record.h"
#include "vehicle/information_file.h"
#include "vehicle/reference_file.h"
#include "vehicle/system_tables.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;
const fs::path kTools = fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS";

std::vector<u8> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Record {
    std::string id;
    std::span<const u8> bytes;
};

// Walks a master image record by record with the program's own extent rule.
std::vector<Record> records_of(const std::vector<u8>& image) {
    std::vector<Record> out;
    std::size_t pos = 0;
    while (pos < image.size()) {
        EXPECT_EQ(image[pos], kRecordStart) << "at " << pos;
        RecordExtent e = record_extent(image, pos);
        EXPECT_TRUE(e.outcome.ok()) << e.outcome.reason;
        if (!e.outcome.ok() || e.length == 0) break;
        out.push_back({std::string(image.begin() + pos + 1, image.begin() + pos + 8),
                       std::span<const u8>(image).subspan(pos, e.length)});
        pos += e.length;
    }
    return out;
}

std::set<std::string> ids_in(const char* master) {
    std::set<std::string> ids;
    for (const auto& r : records_of(read_bytes(kTools / master))) ids.insert(r.id);
    return ids;
}

TEST(ShippedTools, EverySystemLoadsThroughTheProgramsLoader) {
    std::size_t systems = 0;
    for (const char* master : {"GMMASTR1.DDF", "GMMASTR2.DDF"}) {
        const std::vector<u8> image = read_bytes(kTools / master);
        ASSERT_LE(image.size(), kMasterImageLimit) << master;
        for (const auto& r : records_of(image)) {
            auto def = std::make_unique<SystemDefinition>();
            if (r.id.rfind("GMADRM", 0) == 0) {
                EXPECT_TRUE(parse_derm_record(r.bytes, *def).ok()) << r.id;
                continue;
            }
            ++systems;
            EXPECT_STREQ(master_file_name(r.id[2]), master) << r.id;
            // The program finds the record it is asked for, not one inside another.
            auto found = find_record_in_image(image, r.id);
            ASSERT_TRUE(found.has_value()) << r.id;
            EXPECT_EQ(*found, static_cast<std::size_t>(r.bytes.data() - image.data())) << r.id;
            ParseOutcome o = parse_system_record(r.bytes, *def);
            ASSERT_TRUE(o.ok()) << r.id << ": " << o.reason;
            EXPECT_GT(def->frame_length, 0) << r.id;
            if (def->has_derm) {
                std::string derm = "GMADRM" + std::to_string(def->has_derm);
                auto at = find_record_in_image(image, derm);
                ASSERT_TRUE(at.has_value()) << r.id << " needs " << derm;
                RecordExtent e = record_extent(image, *at);
                EXPECT_TRUE(
                    parse_derm_record(std::span<const u8>(image).subspan(*at, e.length), *def).ok())
                    << derm;
            }
        }
    }
    EXPECT_GT(systems, 0u);
}

TEST(ShippedTools, EveryReferenceRecordResolvesToAShippedSystem) {
    for (const char* file : {"GMVN1.REF", "GMVN2.REF"}) {
        const std::vector<u8> bytes = read_bytes(kTools / file);
        ASSERT_LE(bytes.size(), kReferenceFileLimit) << file;
        std::size_t p = 8, pairs = 0;
        while (p < bytes.size() && bytes[p] == '@') {
            const char year = static_cast<char>(bytes[p + 1]),
                       engine = static_cast<char>(bytes[p + 2]);
            const bool choice = bytes[p + 3] == 'm';
            EXPECT_STREQ(reference_file_name(year), file);
            ReferenceMatch m = parse_vin_reference(bytes, year, engine);
            ASSERT_TRUE(m.outcome.ok())
                << file << " " << year << engine << ": " << m.outcome.reason;
            const char yc = year_code_for(year);
            const std::set<std::string> ids = ids_in(yc >= 'F' ? "GMMASTR2.DDF" : "GMMASTR1.DDF");
            for (int i = 0; i < m.ref_count; ++i) {
                const auto& rec = m.ref_records[static_cast<std::size_t>(i)];
                std::string code = choice ? std::string(rec.begin() + 4, rec.begin() + 8)
                                          : std::string(rec.begin(), rec.begin() + 4);
                EXPECT_TRUE(ids.count(std::string("GM") + yc + code))
                    << year << engine << " -> " << code;
            }
            p += choice ? 14 * m.ref_count : 10;
            ++pairs;
        }
        EXPECT_EQ(bytes[p], '*') << file;
        EXPECT_GT(pairs, 0u) << file;
    }
}

TEST(ShippedTools, DefaultVinResolvesToTheDemoSystem) {
    const std::vector<u8> config = read_bytes(kTools / "GMDFLT.DAT");
    ASSERT_EQ(config.size(), 143u);
    const std::string vin(config.begin() + 10, config.begin() + 27);
    ReferenceMatch m =
        parse_vin_reference(read_bytes(kTools / reference_file_name(vin[9])), vin[9], vin[7]);
    ASSERT_TRUE(m.outcome.ok()) << m.outcome.reason;
    // 1986 engine R: the 2.5 L car (the demo) and the 2.8 L truck of A35.
    ASSERT_EQ(m.ref_count, 2);
    EXPECT_EQ(std::string("GM") + year_code_for(vin[9]) +
                  std::string(m.ref_records[0].begin() + 4, m.ref_records[0].begin() + 8),
              "GM6TBI1");
    EXPECT_EQ(std::string(m.ref_records[0].begin() + 9, m.ref_records[0].begin() + 11),
              "04");  // 2.5 L L4
    EXPECT_EQ(std::string(m.ref_records[1].begin() + 9, m.ref_records[1].begin() + 11),
              "05");  // 2.8 L V6
}

TEST(ShippedTools, EveryFieldNameHasAnInformationRecord) {
    const std::vector<u8> info = read_bytes(kTools / "GMSYST.INF");
    for (int n = 1; n <= 227; ++n) {
        InformationScan scan(static_cast<u8>(n));
        std::vector<std::string> lines;
        ParseOutcome o = scan_information_chunk(scan, info, lines);
        if (o.verdict == ParseVerdict::kNeedMore) o = finish_information_scan(scan);
        ASSERT_TRUE(o.ok()) << "record " << n << ": " << o.reason;
        // What the value is, its normal reading, what an abnormal one points to.
        int normal = 0, abnormal = 0;
        for (const auto& l : lines) {
            normal += l.rfind("Normal: ", 0) == 0;
            abnormal += l.rfind("Abnormal: ", 0) == 0;
        }
        EXPECT_TRUE(normal == 1 && abnormal == 1 && lines[0].rfind("Normal", 0) != 0)
            << "record " << n;
    }
}

// A Mode switch loads the group member of the chosen position; when one member
// of a group ships, all of them must.
TEST(ShippedTools, ModeGroupsWithAShippedMemberAreComplete) {
    std::set<std::string> ids = ids_in("GMMASTR1.DDF");
    for (const auto& id : ids_in("GMMASTR2.DDF")) ids.insert(id);
    for (int g = 0; g < kModeGroupCount; ++g) {
        bool any = false, all = true;
        for (int p = 0; p < 4; ++p) {
            bool have = ids.count(kModeGroups[g][p]) > 0;
            any = any || have;
            all = all && have;
        }
        EXPECT_TRUE(all || !any) << "mode group " << g + 1;
    }
}

// A substitution turns a shipped identifier into its replacement, which must
// then be shipped too, or the vehicle could not be loaded.
TEST(ShippedTools, SubstitutionsOfShippedSystemsLeadToShippedSystems) {
    std::set<std::string> ids = ids_in("GMMASTR1.DDF");
    for (const auto& id : ids_in("GMMASTR2.DDF")) ids.insert(id);
    for (const auto& s : kCarLineSubstitutions)
        if (ids.count(s.identifier)) {
            EXPECT_TRUE(ids.count(s.replacement)) << s.identifier << " -> " << s.replacement;
        }
    for (const auto& s : kEgrQuestions)
        if (ids.count(s.identifier)) {
            EXPECT_TRUE(ids.count(s.replacement)) << s.identifier << " -> " << s.replacement;
        }
    for (const auto& s : kProductionSubstitutions)
        if (ids.count(s.identifier)) {
            EXPECT_TRUE(ids.count(s.replacement)) << s.identifier << " -> " << s.replacement;
        }
}

}  // namespace
}  // namespace korvex
