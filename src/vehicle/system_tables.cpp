/*
 * Holds the fixed rules that map a system identifier and some VIN characters to another
 * identifier, and the groups of identifiers that belong together as ECM modes. The substitution
 * lookups return a pointer into the static tables, or null when no rule applies. The mode group
 * lookup gives a group and a position, and mode_item_for turns such a position into a menu item.
 */
#include "vehicle/system_tables.h"

#include <iterator>

namespace korvex {

// Works by ranges, each with a larger offset to close the gap of a letter that is left out. 'H'
// gives '7', 'J' gives '8', and 'L' (0x4C) gives 0x41, 'A'. The input is not checked, so the
// caller must pass a model-year letter.
char year_code_for(char year_char) {
    const u8 c = static_cast<u8>(year_char);
    if (c <= 'H') return static_cast<char>('0' + (c - 0x41));
    if (c <= 'K') return static_cast<char>('0' + (c - 0x42));
    if (c <= 'N') return static_cast<char>(c - 0x0B);
    return static_cast<char>(c - 0x0C);  // P gives D, R gives F: the letter E is never made
}

const CarLineSubstitution kCarLineSubstitutions[20] = {
    {"GMAPFI2", 'E', "GMAPFI3"}, {"GMAPFI4", 'Y', "GMAPFIA"}, {"GMAPFI7", 'F', "GMAPFIC"},
    {"GMAPFI7", 'J', "GMAPFI8"}, {"GMAPFI7", 'L', "GMAPFI8"}, {"GMAPFID", 'E', "GMAPFIE"},
    {"GMAPFID", 'K', "GMAPFIE"}, {"GMAEFI4", 'T', "GMAEFIF"}, {"GM7PFI5", 'E', "GM7PFIA"},
    {"GMDPFIA", 'F', "GMDPFI4"}, {"GMBPFI4", 'Y', "GMBPFIA"}, {"GMBEFI4", 'J', "GMBEFI5"},
    {"GMBEFI6", 'W', "GMBEFIH"}, {"GMBPFI1", 'N', "GMBPFI2"}, {"GMBEFI1", 'D', "GMBEFI2"},
    {"GMBPFIF", 'F', "GMBPFI8"}, {"GMBPFI5", 'W', "GMBPFIE"}, {"GMCEFI5", 'A', "GMCEFI6"},
    {"GMCPFIF", 'F', "GMCPFIC"}, {"GMDPFIF", 'W', "GMDPFIG"},
};

const CarLineSubstitution kEgrQuestions[2] = {
    {"GMAPFI7", 'A', "GMAPFI8"},
    {"GMAPFI7", 'W', "GMAPFI8"},
};

const ProductionSubstitution kProductionSubstitutions[1] = {
    {"GMBPFIF", 'W', '4', '8', "GMBPFI8"},
};

const CarLineSubstitution* find_substitution(const CarLineSubstitution* table, std::size_t count,
                                             std::string_view identifier, char vin_4th) {
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].vin_4th == vin_4th && identifier == table[i].identifier) return &table[i];
    return nullptr;
}

const char* production_substitution(std::string_view identifier, std::string_view vin) {
    // Character 12 is index 11, so 12 characters are the least that can be tested.
    if (vin.size() < 12) return nullptr;
    // The limit is a plain character comparison: with limit '8', '7' matches, while '8' and the
    // letters do not.
    for (const auto& e : kProductionSubstitutions)
        if (identifier == e.identifier && vin[3] == e.vin_4th && vin[2] == e.vin_3rd &&
            vin[11] < e.limit)
            return e.replacement;
    return nullptr;
}

bool tx_enables_low_for(std::string_view vin) {
    return vin.size() >= 10 && vin[9] == 'G' && vin[3] == 'Y' && vin[7] == '8';
}

// The column is the ecm_mode position. A record that serves several modes is repeated, so all four
// columns are filled.
const char* const kModeGroups[kModeGroupCount][4] = {
    {"GM4PFI1", "GM4PFI1", "GM4PFI3", "GM4PFI1"}, {"GM5PFI4", "GM5PFI4", "GM5PFI5", "GM5PFI4"},
    {"GM6PFI4", "GM6PFI6", "GM6PFI4", "GM6PFI4"}, {"GM6PFI5", "GM6PFI5", "GM6PFI7", "GM6PFI5"},
    {"GM7PFI5", "GM7PFI5", "GM7PFI9", "GM7PFI5"}, {"GM7PFI6", "GM7PFI7", "GM7PFI6", "GM7PFI6"},
    {"GM8PFI3", "GM8PFIB", "GM8PFI3", "GM8PFI3"}, {"GM9PFI3", "GM9PFIB", "GM9PFI3", "GM9PFI3"},
    {"GMAEFI3", "GMAEFIC", "GMAEFIC", "GMAEFIC"}, {"GMAEFI4", "GMAEFID", "GMAEFID", "GMAEFID"},
    {"GMAEFI6", "GMAEFIG", "GMAEFIG", "GMAEFIG"}, {"GMBEFI5", "GMBEFID", "GMBEFID", "GMBEFID"},
    {"GMBEFI6", "GMBEFIL", "GMBEFIL", "GMBEFIL"}, {"GMBEFI3", "GMBEFIC", "GMBEFIC", "GMBEFIC"},
    {"GMBPFI9", "GMBPFIC", "GMBPFIC", "GMBPFIC"}, {"GMCEFI6", "GMCEFID", "GMCEFID", "GMCEFID"},
};

// Because of the repeats the first column wins: "GMAEFIC" stands at 1, 2 and 3 and is reported at
// 1.
std::optional<ModeGroupHit> find_in_mode_groups(std::string_view identifier) {
    for (int g = 0; g < kModeGroupCount; ++g)
        for (u8 p = 0; p < 4; ++p)
            if (identifier == kModeGroups[g][p]) return ModeGroupHit{g, p};
    return std::nullopt;
}

// Folds the four positions into the items the variant offers. Position 3 gives item 3 for variants
// below 6, item 1 for variant 6 and item 2 above that.
u8 mode_item_for(u8 position, u8 mode_variant) {
    if (mode_variant < 6) return position;
    if (mode_variant == 6) return position == 0 ? 0 : 1;
    return position <= 1 ? position : 2;
}

}  // namespace korvex
