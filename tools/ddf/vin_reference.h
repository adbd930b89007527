// The VIN reference files: model year and engine code -> system code and
// displacement, single records or choice lists with the engine maker.
#pragma once

#include <array>
#include <string>

#include "source_text.h"

namespace ddf {

struct ReferenceRecord {
    bool choice = false;
    char year = 0;                                          // tenth VIN character
    char engine = 0;                                        // eighth VIN character
    char maker = 0;                                         // choice form only
    std::string system;                                     // 4 characters
    int displacement = 0;                                   // 1..30
    std::array<std::uint8_t, 3> reserved{{' ', ' ', ' '}};  // single: [0]; choice: [0],[1] then [2]
    int line = 0;
};

inline constexpr std::size_t kMaxReferenceBytes = 5120;
inline constexpr std::size_t kMaxChoices = 4;

// Which file holds a model year: 1 (before 1994) or 2; 0 for a year character
// that names no model year.
int reference_file_of_year(char year);
// The year code of the system identifier for a VIN year character.
char year_code(char year);

Outcome<std::vector<ReferenceRecord>> parse_reference(std::string_view text, std::string_view file,
                                                      int which);
std::string check_reference(const std::vector<ReferenceRecord>& records, std::string_view file,
                            int which);
Bytes encode_reference(const std::vector<ReferenceRecord>& records);
Outcome<std::vector<ReferenceRecord>> decode_reference(const Bytes& b, std::string_view file,
                                                       int which);
std::string write_reference(const std::vector<ReferenceRecord>& records);

}  // namespace ddf
