// The pure rules of DOS names: wildcards, 8.3 names, devices, paths, dates.
#include "platform/posix/dos_names.h"

#include <gtest/gtest.h>

namespace korvex::platform::dosname {
namespace {

// A name fills eight positions and an extension three, blank-padded and in capitals. A star fills
// only the rest of its own part with question marks, so * alone leaves the extension blank while
// *.* covers all eleven. What is too long is cut: LONGERNAME.TEXT keeps LONGERNA and TEX.
TEST(DosNames, PatternsExpandToElevenCharacters) {
    struct Row {
        const char* pattern;
        const char* expanded;
    } rows[] = {
        {"*.GDF", "????????GDF"},
        {"*.*", "???????????"},
        {"*", "????????   "},
        {"a?.txt", "A?      TXT"},
        {"DATA*.G*", "DATA????G??"},
        {"LONGERNAME.TEXT", "LONGERNATEX"},
        {"????????.TXT", "????????TXT"},
        {"X.", "X          "},
    };
    for (const auto& r : rows) EXPECT_EQ(expand_pattern(r.pattern), r.expanded) << r.pattern;
}

// A question mark also accepts the blank padding of a short name, so A?.* takes the bare A. It
// refuses ABC, whose third letter meets a blank in the pattern.
TEST(DosNames, PatternMatching) {
    struct Row {
        const char* pattern;
        const char* name;
        bool match;
    } rows[] = {
        {"*.GDF", "DATA1.GDF", true},
        {"*.GDF", "DATA1.TXT", false},
        {"*.gdf", "a.GDF", true},
        {"A?.*", "A", true},
        {"A?.*", "AB.C", true},
        {"A?.*", "ABC", false},
        {"*", "README", true},
        {"*", "README.TXT", false},
        {"*.*", "README", true},
        {"????????.TXT", "X.TXT", true},
        {"GMDFLT.DAT", "GMDFLT.DAT", true},
        {"GMDFLT.DAT", "GMDFLT.DA", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(pattern_matches(expand_pattern(r.pattern), r.name), r.match)
            << r.pattern << " ~ " << r.name;
}

// Lower case passes, but a trailing dot does not, although expand_pattern accepts one in a
// pattern.
TEST(DosNames, EightDotThree) {
    struct Row {
        const char* name;
        bool valid;
    } rows[] = {
        {"A", true},
        {"GMDFLT.DAT", true},
        {"abcdefgh.txt", true},
        {"ABCDEFGHI.TXT", false},
        {"A.TEXT", false},
        {"A.B.C", false},
        {".profile", false},
        {"A B.TXT", false},
        {"A*.TXT", false},
        {"A.", false},
        {"", false},
        {"GM_TOOLS", true},
    };
    for (const auto& r : rows) EXPECT_EQ(is_8_3(r.name), r.valid) << r.name;
    // Each part is cut separately, to eight and to three characters, and put in capitals.
    EXPECT_EQ(to_8_3("longfilename.text"), "LONGFILE.TEX");
    EXPECT_EQ(to_8_3("report.txt"), "REPORT.TXT");
}

// An extension or a closing colon does not hide a device, and PRN is another name for LPT1. The
// rest must match exactly, so LPT1X and LPT4 are files.
TEST(DosNames, DeviceNames) {
    struct Row {
        const char* name;
        const char* device;  // nullptr: a file
    } rows[] = {
        {"LPT1", "LPT1"},    {"lpt2", "LPT2"},   {"LPT3:", "LPT3"},    {"PRN", "LPT1"},
        {"prn.txt", "LPT1"}, {"COM1", "COM1"},   {"COM2", "COM2"},     {"NUL", "NUL"},
        {"LPT4", nullptr},   {"LPT1X", nullptr}, {"PRINTER", nullptr}, {"GMDFLT.DAT", nullptr},
    };
    for (const auto& r : rows) {
        auto d = device_name(r.name);
        if (r.device) {
            ASSERT_TRUE(d.has_value()) << r.name;
            EXPECT_EQ(*d, r.device) << r.name;
        } else {
            EXPECT_FALSE(d.has_value()) << r.name;
        }
    }
}

TEST(DosNames, PathsTakeEitherSeparatorAndADrive) {
    auto p = parse_path("c:\\GM_TOOLS/sub\\\\X.DAT");
    // Drives count from A = 0, and -1 means that the path names none.
    EXPECT_EQ(p.drive, 2);
    EXPECT_TRUE(p.absolute);
    // Doubled separators leave no empty part, and the parts keep their case.
    EXPECT_EQ(p.parts, (std::vector<std::string>{"GM_TOOLS", "sub", "X.DAT"}));
    auto q = parse_path("DATA\\A.GDF");
    EXPECT_EQ(q.drive, -1);
    EXPECT_FALSE(q.absolute);
    EXPECT_EQ(q.parts.size(), 2u);
    EXPECT_EQ(parse_path("B:").drive, 1);
    EXPECT_TRUE(parse_path("B:").parts.empty());
}

TEST(DosNames, PackedDateAndTime) {
    // The year counts from 1980 above bit 9, the month sits in bits 5 to 8 and the day below.
    EXPECT_EQ(pack_date(2003, 3, 7), (23 << 9) | (3 << 5) | 7);
    EXPECT_EQ(pack_date(1975, 6, 1), (1 << 5) | 1);  // before DOS's epoch
    // Seconds are stored in steps of two, so 59 becomes 29.
    EXPECT_EQ(pack_time(13, 45, 59), (13 << 11) | (45 << 5) | 29);
}

}  // namespace
}  // namespace korvex::platform::dosname
