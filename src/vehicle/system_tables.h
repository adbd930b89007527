// The tables that turn a confirmed VehicleProfile into the final system_id
// (year code, car-line, digital-EGR and production-sequence substitutions) and
// the mode groups through which the ECM Mode command changes records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/types.h"

namespace korvex {

// The third character of system_id from the VIN's model-year character.
char year_code_for(char year_char);

struct CarLineSubstitution {
    const char* identifier;
    char vin_4th;
    const char* replacement;
};
struct ProductionSubstitution {
    const char* identifier;
    char vin_4th;
    char vin_3rd;
    char limit;  // applies when VIN character 12 is below it
    const char* replacement;
};

extern const CarLineSubstitution kCarLineSubstitutions[20];
extern const CarLineSubstitution kEgrQuestions[2];  // replacement when the answer is Yes
extern const ProductionSubstitution kProductionSubstitutions[1];

// The first entry matching identifier and VIN character 4, if any.
const CarLineSubstitution* find_substitution(const CarLineSubstitution* table, std::size_t count,
                                             std::string_view identifier, char vin_4th);
// The production-sequence replacement for the VIN, if any.
const char* production_substitution(std::string_view identifier, std::string_view vin);

// vin: the 17 characters. The one vehicle whose line driver uses active-low enables.
bool tx_enables_low_for(std::string_view vin);

inline constexpr int kModeGroupCount = 16;
extern const char* const kModeGroups[kModeGroupCount][4];

struct ModeGroupHit {
    int group;
    u8 position;  // first position of the identifier in its group
};
std::optional<ModeGroupHit> find_in_mode_groups(std::string_view identifier);

// The ECM mode menu item of a position, by the system's mode_variant.
u8 mode_item_for(u8 position, u8 mode_variant);

}  // namespace korvex
