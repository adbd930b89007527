// The fixed system tables (car-line, digital-EGR and production-sequence
// substitutions, notices, mode groups) exercised with the shipped files: a VIN
// is looked up in the shipped reference file, the tables are applied in the
// model selection's order, and the system they lead to must be shipped in the
// master file of its year. One row per identifier a table names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vehicle/definition_record.h"
#include "vehicle/reference_file.h"
#include "vehicle/system_tables.h"
#include "vehicle/vin_tables.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;
const fs::path kTools = fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS";

std::vector<u8> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool shipped(const std::string& id) {
    return find_record_in_image(read_bytes(kTools / master_file_name(id[2])), id).has_value();
}

// A VIN with the characters the tables read: make (3), car line (4), engine (8),
// model year (10) and the first production-sequence character (12).
std::string vin(char year, char engine, char line = 'Z', char make = '1', char sequence = '1') {
    return std::string("1G") + make + line + "AAA" + engine + '1' + year + '1' + sequence + "00001";
}

enum class Table {
    kReference,
    kCarLine,
    kEgrQuestion,
    kProduction,
    kAdapterNotice,
    kPanelNotice,
    kModeGroup
};

struct TableUse {
    Table table;
    std::string vin;
    const char* code;    // the system code a reference record of the VIN gives
    const char* system;  // the system_id after the substitutions
    int group = 0;       // mode group (1-16) for kModeGroup
    // False where the pair names another engine whose stream cannot be read: the
    // VIN then gives no record rather than this engine alone.
    bool located = true;
};

// What the model selection makes of a reference code: car-line table, the EGR
// question answered Yes where the row is about it, then the production sequence.
struct Selected {
    std::string id;
    bool car_line = false, egr = false, production = false;
};
Selected select(const TableUse& u) {
    Selected s{std::string("GM") + year_code_for(u.vin[9]) + u.code};
    if (auto* c = find_substitution(kCarLineSubstitutions, std::size(kCarLineSubstitutions), s.id,
                                    u.vin[3])) {
        s.id = c->replacement;
        s.car_line = true;
    }
    if (auto* e = find_substitution(kEgrQuestions, std::size(kEgrQuestions), s.id, u.vin[3]);
        e && u.table == Table::kEgrQuestion) {
        s.id = e->replacement;
        s.egr = true;
    }
    if (const char* p = production_substitution(s.id, u.vin)) {
        s.id = p;
        s.production = true;
    }
    return s;
}

bool reference_gives(const std::string& v, const char* code) {
    ReferenceMatch m =
        parse_vin_reference(read_bytes(kTools / reference_file_name(v[9])), v[9], v[7]);
    if (!m.outcome.ok()) return false;
    const std::size_t at = m.ref_count == 1 ? 0 : 4;  // a choice record starts with the maker
    for (int i = 0; i < m.ref_count; ++i) {
        const auto& rec = m.ref_records[static_cast<std::size_t>(i)];
        if (std::string(rec.begin() + at, rec.begin() + at + 4) == code) return true;
    }
    return false;
}

TEST(ShippedTables, EveryAssignedIdentifierIsReachedFromAVinAndShipped) {
    const TableUse uses[] = {
        // Car-line substitutions.
        {Table::kCarLine, vin('H', '3', 'E'), "PFI5", "GM7PFIA"},
        {Table::kCarLine, vin('L', '8', 'Y'), "PFI4", "GMAPFIA"},
        {Table::kCarLine, vin('M', '8', 'Y'), "PFI4", "GMBPFIA"},
        {Table::kCarLine, vin('L', 'T', 'F'), "PFI7", "GMAPFIC"},
        {Table::kCarLine, vin('L', 'T', 'J'), "PFI7", "GMAPFI8"},
        {Table::kCarLine, vin('L', 'T', 'L'), "PFI7", "GMAPFI8"},
        {Table::kCarLine, vin('L', 'C', 'E'), "PFI2", "GMAPFI3"},
        {Table::kCarLine, vin('L', '8', 'E'), "PFID", "GMAPFIE"},
        {Table::kCarLine, vin('L', '3', 'K'), "PFID", "GMAPFIE"},
        {Table::kCarLine, vin('M', 'T', 'F'), "PFIF", "GMBPFI8"},
        {Table::kCarLine, vin('M', 'N', 'N'), "PFI1", "GMBPFI2"},
        {Table::kCarLine, vin('M', 'D', 'W'), "PFI5", "GMBPFIE"},
        {Table::kCarLine, vin('M', '7', 'D', '6'), "EFI1", "GMBEFI2", 0, false},
        {Table::kCarLine, vin('N', 'T', 'F'), "PFIF", "GMCPFIC"},
        {Table::kCarLine, vin('P', 'P', 'F'), "PFIA", "GMDPFI4"},
        // Digital-EGR question answered Yes.
        {Table::kEgrQuestion, vin('L', 'T', 'A'), "PFI7", "GMAPFI8"},
        {Table::kEgrQuestion, vin('L', 'T', 'W'), "PFI7", "GMAPFI8"},
        // Production sequence: the 4W car below serial 800000, and at it.
        {Table::kProduction, vin('M', 'T', 'W', '4', '7'), "PFIF", "GMBPFI8"},
        {Table::kReference, vin('M', 'T', 'W', '4', '8'), "PFIF", "GMBPFIF"},
        // Without a substitution the reference system stays.
        {Table::kReference, vin('L', 'T', 'A'), "PFI7", "GMAPFI7"},
        {Table::kReference, vin('L', '8', 'F'), "PFI4", "GMAPFI4"},
        {Table::kReference, vin('L', '8', 'C'), "PFID", "GMAPFID"},
        {Table::kReference, vin('L', 'C', 'H'), "PFI2", "GMAPFI2"},
        {Table::kReference, vin('P', 'P', 'Y'), "PFIA", "GMDPFIA"},
        {Table::kReference, vin('M', 'N', 'A'), "PFI1", "GMBPFI1"},
        {Table::kReference, vin('M', 'D', 'N'), "PFI5", "GMBPFI5"},
        {Table::kReference, vin('M', 'E', 'B'), "EFI1", "GMBEFI1"},
        // Special adapter notice.
        {Table::kAdapterNotice, vin('G', 'F'), "PFI4", "GM6PFI4", 0, false},
        {Table::kAdapterNotice, vin('G', '8'), "PFI4", "GM6PFI4"},
        {Table::kAdapterNotice, vin('H', 'M'), "PFI1", "GM7PFI1"},
        {Table::kAdapterNotice, vin('H', 'W'), "PFI2", "GM7PFI2"},
        {Table::kAdapterNotice, vin('H', 'F'), "PFI6", "GM7PFI6"},
        {Table::kAdapterNotice, vin('H', '8'), "PFI6", "GM7PFI6"},
        {Table::kAdapterNotice, vin('H', 'W'), "PFI8", "GM7PFI8"},
        {Table::kAdapterNotice, vin('J', 'F'), "PFI3", "GM8PFI3"},
        {Table::kAdapterNotice, vin('J', '8'), "PFI3", "GM8PFI3"},
        {Table::kAdapterNotice, vin('J', 'M'), "PFI4", "GM8PFI4"},
        {Table::kAdapterNotice, vin('J', 'W'), "PFI5", "GM8PFI5"},
        {Table::kAdapterNotice, vin('J', 'W'), "PFI6", "GM8PFI6"},
        {Table::kAdapterNotice, vin('J', '9'), "PFI8", "GM8PFI8"},
        {Table::kAdapterNotice, vin('K', '8'), "PFI3", "GM9PFI3"},
        // Instrument-panel notice.
        {Table::kPanelNotice, vin('H', '3', 'E'), "PFI5", "GM7PFIA"},
        {Table::kPanelNotice, vin('L', '8', 'Y'), "PFI4", "GMAPFIA"},
        {Table::kPanelNotice, vin('M', '8', 'Y'), "PFI4", "GMBPFIA"},
        {Table::kPanelNotice, vin('L', 'J', 'Y'), "PFIB", "GMAPFIB"},
        {Table::kPanelNotice, vin('M', 'J', 'Y'), "PFIB", "GMBPFIB"},
        // Mode groups: the Aldl member the VIN gives.
        {Table::kModeGroup, vin('E', '9'), "PFI1", "GM4PFI1", 1, false},
        {Table::kModeGroup, vin('F', '3'), "PFI4", "GM5PFI4", 2},
        {Table::kModeGroup, vin('G', 'F'), "PFI4", "GM6PFI4", 3, false},
        {Table::kModeGroup, vin('G', '3'), "PFI5", "GM6PFI5", 4},
        {Table::kModeGroup, vin('H', '3'), "PFI5", "GM7PFI5", 5},
        {Table::kModeGroup, vin('H', '8'), "PFI6", "GM7PFI6", 6},
        {Table::kModeGroup, vin('J', '8'), "PFI3", "GM8PFI3", 7},
        {Table::kModeGroup, vin('K', 'F'), "PFI3", "GM9PFI3", 8},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.vin + " -> " + u.system);
        if (u.located) {
            EXPECT_TRUE(reference_gives(u.vin, u.code)) << "no reference record gives " << u.code;
        } else {
            const auto m = parse_vin_reference(read_bytes(kTools / reference_file_name(u.vin[9])),
                                               u.vin[9], u.vin[7]);
            EXPECT_FALSE(m.outcome.ok()) << "the pair offers an engine alone";
        }
        const Selected s = select(u);
        EXPECT_EQ(s.id, u.system);
        EXPECT_TRUE(shipped(s.id)) << s.id << " is not in " << master_file_name(s.id[2]);
        // The row's table made the change, not another one.
        switch (u.table) {
            case Table::kCarLine:
                EXPECT_TRUE(s.car_line && !s.egr && !s.production);
                break;
            case Table::kEgrQuestion:
                EXPECT_TRUE(s.egr && !s.car_line && !s.production);
                break;
            case Table::kProduction:
                EXPECT_TRUE(s.production && !s.car_line && !s.egr);
                break;
            case Table::kReference:
                EXPECT_FALSE(s.car_line || s.egr || s.production);
                break;
            case Table::kAdapterNotice:
                EXPECT_TRUE(notice_applies(kSystemNotices[0], s.id, u.vin[7]));
                break;
            case Table::kPanelNotice:
                EXPECT_TRUE(notice_applies(kSystemNotices[1], s.id, u.vin[7]));
                break;
            case Table::kModeGroup:
                break;
        }
        if (u.table == Table::kModeGroup) {
            auto hit = find_in_mode_groups(s.id);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->group + 1, u.group);
            EXPECT_EQ(hit->position, 0);
            for (const char* member : kModeGroups[hit->group])
                EXPECT_TRUE(shipped(member)) << member;
        }
    }
}

}  // namespace
}  // namespace korvex
