// Every value conversion code against values worked out by hand from its
// formula: the report text is the pad blanks, the value, a blank and the unit.
#include <gtest/gtest.h>

#include "conversion_bench.h"

namespace korvex::test {
namespace {

constexpr u8 E = 0;  // English units
constexpr u8 M = 1;  // Metric units

// One call of a value routine and the report text it must give. The expected texts pin down
// rounding as well as scale: code 5 on 2 has a remainder of 1568 out of 2304 and goes up to 9,
// while code 137 on 22 truncates -0.4 to 0 and keeps the minus sign.
struct ValueCase {
    // Index into kValueFormatters. Many codes come in pairs that differ only in which neighbour
    // completes the 16-bit value, such as 47 and 48 or 80 and 81, so a change to one formula
    // usually needs the same change in its partner.
    u8 code;
    // The cases favour the ends of the range and the points where a formula changes course. Code
    // 107 shows 40 minus the byte: 40 gives -0, 167 gives -127, and 168 gives 128 without a sign.
    u8 x;     // the field's byte
    // Code 47 with 0x12 here before 0x34 reads 0x1234, which is 4660. Code 134 is different: it
    // takes this byte as the highest of three, so 0x3C here with zeros elsewhere is 3932160, and
    // divided by 60 that shows 65536.
    u8 next;  // the byte after it (the low byte of an H pair)
    // Code 48 reads the same 4660 from 0x34 with 0x12 before it. In code 134 this is the middle
    // byte and the field's own byte is the lowest: 0x0E before 0x10 makes 3600, shown as 60 hours.
    u8 prev;  // the byte before it (the high byte of an L pair)
    // Goes to the bench as the unit choice, and can change the number and its decimals as well as
    // the unit. Code 2 shows 100 as 100 MPH or as 161.0 KPH, whereas code 96 shows the byte
    // unchanged in KPH and converts it for MPH.
    u8 metric;
    // A number is set to the right in five columns, followed by a blank and a unit of three
    // characters; six characters simply make the text longer. Quotients that do not fit 16 bits
    // show 0: code 80 divides 983040 by the pair, so 16 gives 61440, but 15 would give 65536 and
    // shows 0. Codes 112 and 114 limit their input instead, so 0xFFFF and 51276 both give 9999
    // under code 112.
    const char* shown;
};

// clang-format off
const ValueCase kValueCases[] = {
    {0, 77, 0, 0, E, ""},
    {1, 32, 0, 0, E, "  800 RPM"},
    {1, 255, 0, 0, E, " 6375 RPM"},
    {2, 100, 0, 0, E, "  100 MPH"},
    {2, 0, 0, 0, M, "    0 KPH"},     // one digit: no point
    {2, 1, 0, 0, M, "  1.6 KPH"},
    {2, 100, 0, 0, M, "161.0 KPH"},
    {3, 7, 0, 0, E, "    7 #  "},
    {4, 5, 0, 0, E, "  0.5 VDC"},
    {4, 125, 0, 0, E, " 12.5 VDC"},
    {5, 2, 0, 0, E, "    9 mV "},     // 20000/2304 = 8 r 1568: up
    {5, 100, 0, 0, E, "  434 mV "},
    {6, 32, 0, 0, E, "   13 %  "},    // 12.5 exactly: half up
    {6, 2, 0, 0, E, "    1 %  "},
    {7, 0, 0, 0, E, "    6 Hg "},
    {7, 0, 0, 0, M, "   20 KPA"},
    {7, 255, 0, 0, M, "  100 KPA"},
    {8, 100, 0, 0, E, ""},
    {9, 100, 0, 0, E, "   15 Hg "},
    {9, 100, 0, 0, M, "   51 KPA"},
    {10, 100, 0, 0, E, "  199 F  "},
    {10, 100, 0, 0, M, "   93 C  "},
    {11, 29, 0, 0, E, "    0 Hg "},
    {11, 30, 0, 0, M, "    0 KPA"},
    {11, 255, 0, 0, E, "   25 Hg "},
    {11, 255, 0, 0, M, "   84 KPA"},
    {12, 100, 0, 0, E, "  685 mV "},
    {13, 45, 0, 0, E, "   45 DEG"},
    {14, 0, 0, 0, E, "  392 F  "},
    {14, 0, 0, 0, M, "  200 C  "},
    {15, 255, 0, 0, E, "  -36 F  "},
    {15, 255, 0, 0, M, "  -38 C  "},
    {16, 29, 0, 0, E, "    0 Hg "},
    {16, 255, 0, 0, E, "   25 Hg "},
    {16, 255, 0, 0, M, "   83 KPA"},
    {17, 0, 0, 0, E, "    4 Hg "},
    {17, 0, 0, 0, M, "   14 KPA"},
    {17, 255, 0, 0, E, "   32 Hg "},
    {17, 255, 0, 0, M, "  108 KPA"},
    {18, 100, 0, 0, E, "   25 Hg "},
    {18, 100, 0, 0, M, "   86 KPA"},
    {19, 100, 0, 0, E, " 17.6 DEG"},
    {19, 255, 0, 0, E, " 44.9 DEG"},
    {20, 255, 0, 0, E, "   32 Hg "},
    {20, 255, 0, 0, M, "  108 KPA"},
    {21, 0, 0, 0, E, ""},
    {21, 1, 0, 0, E, " ALDL        "},
    {21, 2, 0, 0, E, " NORMAL  #2  "},
    {21, 3, 0, 0, E, " AIR SWITCH  "},
    {21, 4, 0, 0, E, " RICH        "},
    {21, 5, 0, 0, E, " LEAN        "},
    {21, 6, 0, 0, E, " MIN-T #6    "},
    {21, 7, 0, 0, E, " BALANCED #7 "},
    {21, 8, 0, 0, E, " UNKNOWN ?   "},
    {22, 200, 0, 0, E, "  -55 #  "},
    {22, 0, 0, 0, E, "   +0 #  "},
    {22, 127, 0, 0, E, "  +55 #  "},
    {22, 128, 0, 0, E, "  -55 #  "},
    {22, 250, 0, 0, E, "   -6 #  "},
    {23, 100, 0, 0, E, "   14 Hg "},
    {23, 100, 0, 0, M, "   47 KPA"},
    {24, 100, 0, 0, E, "   95 F  "},
    {24, 100, 0, 0, M, "   35 C  "},
    {25, 5, 0, 0, E, "    5 GPS"},
    {26, 1, 0, 0, M, "  -38 C  "},
    {27, 0x10, 0x00, 0, E, " 62.7 mS "},
    {28, 100, 0, 0, E, "  442 mV "},
    {28, 255, 0, 0, E, " 1128 mV "},
    {29, 1, 0, 0, E, " 0.02 VDC"},
    {29, 255, 0, 0, E, " 5.00 VDC"},
    {29, 0, 0, 0, E, " 0.00 VDC"},
    {30, 0x0E, 0x10, 0, E, "   60 Min"},
    {30, 0x00, 59, 0, E, "    0 Min"},
    {31, 0x80, 0x00, 0, E, "-90.1 DEG"},
    {31, 0x01, 0x00, 0, E, "  0.7 DEG"},
    {31, 0xFF, 0xFF, 0, E, " -0.0 DEG"},
    {32, 0, 0, 0, E, "  572 F  "},
    {32, 0, 0, 0, M, "  300 C  "},
    {32, 255, 0, 0, E, " 1949 F  "},
    {32, 255, 0, 0, M, " 1065 C  "},
    {33, 1, 0, 0, E, "   13 RPM"},
    {33, 255, 0, 0, E, " 3188 RPM"},
    {34, 100, 0, 0, E, " 35.3 DEG"},
    {34, 1, 0, 0, E, "  0.4 DEG"},
    {35, 255, 0, 0, E, " 1000 mV "},
    {35, 1, 0, 0, E, "    4 mV "},
    {36, 3, 0, 0, E, "  0.8 GPS"},
    {37, 100, 0, 0, E, "   23 Hg "},
    {37, 100, 0, 0, M, "   78 KPA"},
    {39, 8, 0, 0, M, "  -38 C  "},
    {40, 100, 0, 0, E, " 35.3 DEG"},
    {41, 11, 0, 0, M, "  138 C  "},
    {42, 0x10, 0, 0x0E, E, "   60 Min"},
    {43, 0x00, 0, 0x10, E, " 62.7 mS "},
    {44, 0x00, 0, 0x80, E, "-90.1 DEG"},
    {45, 147, 0, 0, E, " 14.7 :1 "},
    {47, 0x12, 0x34, 0, E, " 4660 RPM"},
    {47, 0xFF, 0xFF, 0, E, "65535 RPM"},
    {48, 0x34, 0, 0x12, E, " 4660 RPM"},
    {49, 0, 0, 0, E, "  150 PSI"},
    {50, 9, 0, 0, E, "    9 g/c"},
    {51, 255, 0, 0, E, "790.5 RPM"},
    {51, 1, 0, 0, E, "  3.1 RPM"},
    {52, 255, 0, 0, E, "   28 Hg "},
    {52, 255, 0, 0, M, "   94 KPA"},
    {53, 255, 0, 0, E, " 5.10 VDC"},
    {53, 4, 0, 0, E, " 0.08 VDC"},
    {54, 100, 0, 0, M, "   61 C  "},
    {55, 4, 0, 0, E, "  0.1 Sec"},
    {55, 255, 0, 0, E, "  3.2 Sec"},
    {56, 3, 0, 0, E, "  0.8 GPS"},
    {57, 255, 0, 0, E, "   59 Hg "},
    {57, 255, 0, 0, M, "  199 KPA"},
    {58, 255, 0, 0, E, " 1196 RPM"},
    {58, 2, 0, 0, E, "    9 RPM"},
    {59, 0, 0, 0, E, "  -40 F  "},
    {59, 0, 0, 0, M, "  -40 C  "},
    {59, 255, 0, 0, E, "  419 F  "},
    {59, 100, 0, 0, M, "   60 C  "},
    {60, 0, 0, 0, E, "   18 Hg "},
    {60, 255, 0, 0, E, "   30 Hg "},
    {60, 255, 0, 0, M, "  102 KPA"},
    {61, 0, 0, 0, E, "    6 Hg "},
    {61, 255, 0, 0, E, "   30 Hg "},
    {61, 255, 0, 0, M, "  102 KPA"},
    {62, 200, 0, 0, E, "  200 RPM"},
    {63, 0, 0, 0, E, "    2 Hg "},
    {63, 255, 0, 0, E, "   61 Hg "},
    {63, 255, 0, 0, M, "  207 KPA"},
    {64, 0, 0, 0, E, "    3 Hg "},
    {64, 255, 0, 0, E, "   31 Hg "},
    {64, 255, 0, 0, M, "  105 KPA"},
    {65, 255, 0, 0, E, " 22.0 DEG"},
    {65, 1, 0, 0, E, "  0.1 DEG"},
    {66, 8, 0, 0, M, "  149 C  "},
    {67, 255, 0, 0, E, " 2.55 VDC"},
    {67, 5, 0, 0, E, " 0.05 VDC"},
    {67, 50, 0, 0, E, " 0.50 VDC"},
    {68, 255, 0, 0, E, "  255 RPM"},
    {70, 0, 0, 0, E, "   25 PSI"},
    {70, 255, 0, 0, E, "  451 PSI"},
    {70, 3, 0, 0, E, "   30 PSI"},
    {71, 255, 0, 0, E, " 2040 RPM"},
    {72, 0, 0, 0, E, "  100 %  "},
    {72, 255, 0, 0, E, "    0 %  "},
    {72, 32, 0, 0, E, "   87 %  "},
    {73, 0x80, 0x10, 0, E, "-84.4 DEG"},
    {73, 0x00, 0x10, 0, E, "  5.6 DEG"},
    {73, 0x80, 0x00, 0, E, " -0.0 DEG"},
    {74, 0x10, 0, 0x80, E, "-84.4 DEG"},
    {76, 0x00, 0x01, 0, E, "6553.5 :1 "},  // six characters: no blank before
    {76, 0x00, 0x00, 0, E, "  0.0 :1 "},
    {76, 0x80, 0x00, 0, E, "  0.2 :1 "},  // remainder 32767
    {76, 0x00, 100, 0, E, " 65.5 :1 "},
    {77, 0x03, 0, 0x00, E, "2184.5 :1 "},
    {78, 14, 0, 0, E, "   14 :1 "},
    {79, 5, 0, 0, M, "  -35 C  "},
    {80, 0xFF, 0xFF, 0, E, "    0 RPM"},
    {80, 0x00, 15, 0, E, "    0 RPM"},
    {80, 0x00, 16, 0, E, "61440 RPM"},
    {80, 0x01, 0x00, 0, E, " 3840 RPM"},
    {80, 0x03, 0xE8, 0, E, "  983 RPM"},  // w 1000: remainder 40 below 500
    {80, 0x00, 17, 0, E, "57826 RPM"},    // remainder 15 of at least 8: up
    {81, 0x00, 0, 0x01, E, " 3840 RPM"},
    {82, 255, 0, 0, E, " 1594 RPM"},
    {82, 2, 0, 0, E, "   13 RPM"},
    {83, 0x00, 20, 0, E, "    0 RPM"},
    {83, 0x00, 21, 0, E, "62415 RPM"},
    {83, 0x01, 0x00, 0, E, " 5120 RPM"},
    {84, 0x00, 0, 0x01, E, " 5120 RPM"},
    {85, 128, 0, 0, E, "  0.0 %  "},
    {85, 0, 0, 0, E, "-25.1 %  "},
    {85, 255, 0, 0, E, "+24.9 %  "},
    {85, 129, 0, 0, E, " +0.2 %  "},
    {86, 0, 0, 0, E, "  -22 F  "},
    {86, 10, 0, 0, E, "  -15 F  "},
    {86, 32, 0, 0, E, "    0 F  "},
    {86, 255, 0, 0, E, " +150 F  "},
    {86, 0, 0, 0, M, "  -30 C  "},
    {86, 40, 0, 0, M, "  -15 C  "},
    {86, 79, 0, 0, M, "    0 C  "},
    {86, 255, 0, 0, M, "  +66 C  "},
    {87, 255, 0, 0, E, "  127 %  "},
    {88, 0x03, 0xE8, 0, E, "  7.6 mS "},
    {88, 0xFF, 0xFF, 0, E, "500.0 mS "},
    {89, 0xE8, 0, 0x03, E, "  7.6 mS "},
    {90, 255, 0, 0, E, "  128 DEG"},
    {90, 254, 0, 0, E, "  127 DEG"},
    {90, 3, 0, 0, E, "    2 DEG"},
    {91, 245, 0, 0, M, "   -8 C  "},
    {92, 9, 0, 0, E, "    0 PSI"},
    {92, 10, 0, 0, E, "    0 PSI"},
    {92, 255, 0, 0, E, "  461 PSI"},
    {93, 200, 0, 0, E, ""},
    {94, 235, 0, 0, M, "   -4 C  "},
    {96, 100, 0, 0, E, "   62 MPH"},
    {96, 1, 0, 0, E, "    1 MPH"},
    {96, 100, 0, 0, M, "  100 KPH"},
    {98, 0x64, 0x00, 0, E, "150.78 gph"},
    {98, 0x64, 0x00, 0, M, "903.7 pph"},
    {98, 0x00, 0x00, 0, E, " 0.00 gph"},
    {98, 0x00, 0x00, 0, M, "  0.0 pph"},
    {98, 0x00, 0x01, 0, E, " 0.01 gph"},
    {99, 0x00, 0, 0x64, E, "150.78 gph"},
    {100, 0x12, 0xAB, 0, E, " 12AB hex"},
    {101, 0x0F, 0, 0, E, "   0F hex"},
    {101, 0xC4, 0, 0, E, "   C4 hex"},
    {102, 128, 0, 0, E, "    0 RPM"},
    {102, 200, 0, 0, E, " +144 RPM"},
    {102, 0, 0, 0, E, " -256 RPM"},
    {103, 0x00, 60, 0, E, "  1.0 Hrs"},
    {103, 0xFF, 0xFF, 0, E, "1092.2 Hrs"},
    {104, 60, 0, 0x00, E, "  1.0 Hrs"},
    {105, 255, 0, 0, E, " 5.02 VDC"},
    {105, 1, 0, 0, E, " 0.02 VDC"},
    {106, 24, 0, 0, M, "  131 C  "},
    {107, 40, 0, 0, E, "   -0 DEG"},
    {107, 0, 0, 0, E, "   40 DEG"},
    {107, 100, 0, 0, E, "  -60 DEG"},
    {107, 167, 0, 0, E, " -127 DEG"},
    {107, 168, 0, 0, E, "  128 DEG"},
    {108, 0x00, 38, 0, E, "    0 RPM"},
    {108, 0x00, 39, 0, E, "64103 RPM"},
    {108, 0xFF, 0xFF, 0, E, "    0 RPM"},
    {109, 39, 0, 0x00, E, "64103 RPM"},
    {111, 0x80, 0, 0, E, "-32.0 DEG"},
    {111, 0x01, 0, 0, E, "  0.3 DEG"},
    {111, 0xFF, 0, 0, E, " -0.3 DEG"},
    {112, 0xFF, 0xFF, 0, E, " 9999 RPM"},  // limited to 51276
    {112, 0xC8, 0x4C, 0, E, " 9999 RPM"},
    {112, 0x03, 0xE8, 0, E, "  195 RPM"},
    {112, 0x00, 0x03, 0, E, "    1 RPM"},
    {113, 0xFF, 0, 0xFF, E, " 9999 RPM"},
    {114, 0xFF, 0xFF, 0, E, " 9997 RPM"},  // limited to 3199
    {114, 0x00, 0x02, 0, E, "    6 RPM"},
    {115, 0x01, 0, 0x00, E, "    3 RPM"},
    {116, 0x03, 0xE8, 0, E, "  4.0 mS "},
    {116, 0xFF, 0xFF, 0, E, "262.1 mS "},
    {116, 0x00, 13, 0, E, "  0.1 mS "},
    {117, 0xE8, 0, 0x03, E, "  4.0 mS "},
    {118, 100, 0, 0, E, "  0.0 DEG"},
    {118, 0, 0, 0, E, "-25.0 DEG"},
    {118, 255, 0, 0, E, " 38.8 DEG"},
    {118, 99, 0, 0, E, " -0.3 DEG"},
    {119, 255, 0, 0, E, " 19.9 VDC"},
    {119, 1, 0, 0, E, "  0.1 VDC"},
    {120, 19, 0, 0, E, "  0.0 PSI"},
    {120, 20, 0, 0, E, "  0.0 PSI"},
    {120, 21, 0, 0, E, "  0.4 PSI"},
    {120, 255, 0, 0, E, " 94.0 PSI"},
    {121, 255, 0, 0, E, "   16 DEG"},
    {121, 15, 0, 0, E, "    1 DEG"},
    {121, 14, 0, 0, E, "    0 DEG"},
    {122, 0xFF, 0xFF, 0, E, "  512 GPS"},
    {122, 0x00, 0x80, 0, E, "    1 GPS"},
    {122, 0x00, 0x7F, 0, E, "    0 GPS"},
    {123, 0xFF, 0, 0xFF, E, "  512 GPS"},
    {124, 255, 0, 0, E, "   38 Hg "},
    {124, 255, 0, 0, M, "  128 KPA"},
    {125, 99, 0, 0, E, "   99 %  "},
    {126, 255, 0, 0, E, " 1275 mV "},
    {127, 0x12, 0x05, 0, E, "   50 RPM"},  // the low byte only
    {128, 0x05, 0, 0x12, E, "   50 RPM"},
    {129, 0xFF, 0xF0, 0, E, "   -1 DEG"},
    {129, 0x01, 0x00, 0, E, "   16 DEG"},
    {129, 0x80, 0x00, 0, E, "-2048 DEG"},
    {130, 0xF0, 0, 0xFF, E, "   -1 DEG"},
    {131, 255, 0, 0, E, "    0 RPM"},
    {131, 254, 0, 0, E, "12700 RPM"},
    {132, 0xFF, 0xFF, 0, E, "  0.0 Hrs"},
    {132, 0x64, 0x00, 0, E, "2560.0 Hrs"},
    {132, 0xFF, 0xFE, 0, E, "6553.4 Hrs"},
    {133, 0x00, 0, 0x64, E, "2560.0 Hrs"},
    {134, 0x10, 0x00, 0x0E, E, "   60 Hrs"},
    {134, 0x00, 0x3C, 0x00, E, "65536 Hrs"},   // 3932160: beyond 16 bits
    {134, 0xFF, 0xFF, 0xFF, E, "279620 Hrs"},
    {135, 0x12, 0x34, 0, E, " 4621 RPM"},
    {136, 0x34, 0, 0x12, E, " 4621 RPM"},
    {137, 1, 0, 0, M, "  -39 C  "},
    {137, 1, 0, 0, E, "  -38 F  "},
    {137, 40, 0, 0, E, "   32 F  "},
    {137, 40, 0, 0, M, "    0 C  "},
    {137, 255, 0, 0, E, "  419 F  "},
    {137, 22, 0, 0, E, "   -0 F  "},  // -0.4 F truncates to 0, still negative
    {138, 0, 0, 0, E, "  0.0 :1 "},
    {138, 100, 0, 0, E, " 14.6 :1 "},
    {138, 255, 0, 0, E, " 25.7 :1 "},
};
// clang-format on

TEST(ValueCodes, ShowTheValueWorkedOutFromTheirFormula) {
    for (const auto& c : kValueCases) {
        // A new bench for each case keeps the report position, last_value and the unit flags of
        // one conversion from reaching the next.
        ConversionBench b;
        // The failure message repeats all the inputs, because many cases share a code and the
        // expected text alone would not tell which row failed. EXPECT lets the remaining rows run
        // after a mismatch.
        EXPECT_EQ(b.value(c.code, c.x, c.next, c.prev, c.metric), c.shown)
            << "code " << int(c.code) << " x=" << int(c.x) << " next=" << int(c.next)
            << " prev=" << int(c.prev) << (c.metric ? " metric" : " english");
    }
}

// The blank between value and unit goes together with the unit, so the text ends at the last
// digit. The leading pads stay, which keeps the five columns filled when a shorter value replaces
// a longer one. Hex values follow the same rule.
TEST(ValueCodes, UnitIsLeftOutOnceDrawn) {
    ConversionBench b;
    b.st.units_drawn = 1;
    EXPECT_EQ(b.value(1, 32), "  800");
    EXPECT_EQ(b.value(29, 1), " 0.02");
    EXPECT_EQ(b.value(100, 0x12, 0xAB), " 12AB");
}

// Has no field for the byte before, since the test passes 0 for it.
struct LastValueCase {
    u8 code;
    u8 x;
    u8 next;
    u8 metric;
    // Sixteen bits wide like the state field it is compared with, so 65535 is the largest number a
    // case can expect.
    u16 last_value;
};

// The stored number counts in the last shown decimal place: -25.1 is kept as 251 and 0.02 as 2.
// Whoever reads last_value must therefore take the sign and the position of the point from
// somewhere else.
TEST(ValueCodes, LastValueIsTheShownIntegerWithoutPointOrSign) {
    const LastValueCase cases[] = {
        {2, 100, 0, M, 1610},                                    // 161.0 KPH
        {59, 0, 0, M, 40},                                       // -40 C
        {85, 0, 0, E, 251},                                      // -25.1
        {29, 1, 0, E, 2},                                        // 0.02
        {80, 0x01, 0x00, E, 3840}, {134, 0xFF, 0xFF, E, 65535},  // beyond 16 bits: held at the top
    };
    for (const auto& c : cases) {
        ConversionBench b;
        // With 0 as the byte before, code 134 sees 0xFF00FF, which is 16711935. Divided by 60 that
        // is 278532, too much for 16 bits, so last_value is held at 65535.
        b.value(c.code, c.x, c.next, 0, c.metric);
        EXPECT_EQ(b.st.last_value, c.last_value) << "code " << int(c.code);
    }
}

// Codes 0, 8 and 93 show nothing, 21 shows a mode text, and 100 and 101 show hex digits. None of
// them goes through a decimal number, so a reader of last_value finds whatever the previous
// conversion left there.
TEST(ValueCodes, HexModeAndEmptyCodesLeaveLastValue) {
    for (u8 code : {0, 8, 21, 93, 100, 101}) {
        ConversionBench b;
        // A marker that neither input can produce: 0x42 is 66 and the pair 0x4243 is 16963, so any
        // write of the converted value would be seen.
        b.st.last_value = 777;
        b.value(code, 0x42, 0x43);
        EXPECT_EQ(b.st.last_value, 777) << "code " << int(code);
    }
}

// The flag replaces only the digits. Scaling still runs and fills last_value, and the zero goes
// through the usual layout with decimals, pads and unit, so 125 under code 4 shows 0.0 VDC but
// leaves 125.
TEST(ValueCodes, ValueOnlyComputesTheNumberButShowsZeroDigits) {
    ConversionBench b;
    b.st.value_only = 1;
    EXPECT_EQ(b.value(4, 125), "  0.0 VDC");
    EXPECT_EQ(b.st.last_value, 125);
    EXPECT_EQ(b.value(134, 0xFF, 0xFF, 0xFF), "    0 Hrs");
    // The full quotient is 279620. The limit of last_value applies here just as it does when the
    // digits are shown.
    EXPECT_EQ(b.st.last_value, 65535);
}

TEST(ValueCodes, NeighboursOutsideTheFrameBufferReadAsZero) {
    ConversionBench b;
    // A non-zero filling makes a wrong neighbour visible: if a routine took one of these bytes as
    // the high half, the first check would show 21776 instead of 16.
    b.st.current_frame.fill(0x55);
    // An L field on the first byte has no high byte before it.
    b.st.current_frame[0] = 0x10;
    // The two ends of the buffer hold different non-zero bytes so that wrapping round is caught as
    // well. Joining byte 179 with byte 0 would make 0x0110, and both checks would show 272.
    b.st.current_frame[179] = 0x01;
    // The arguments after the routine are the byte, a second value left at 0, and the position.
    // The routine uses the position only to find neighbours, so the byte passed here has to agree
    // with the one stored in the frame if the case is to be realistic.
    EXPECT_EQ(b.report(kValueFormatters[48], 0x10, 0, 0), "   16 RPM");
    // An H field on the last byte has no low byte after it.
    EXPECT_EQ(b.report(kValueFormatters[47], 0x01, 0, 179), "  256 RPM");
    // A range bit beyond the buffer counts as clear: table F at 0 is 170 C.
    b.st.metric_units = 1;
    // The field's value comes from the argument: byte 170 of the frame still holds 0x55, yet the
    // table is read at 0. Position 170 is near enough to the end for the range bit to fall outside
    // the buffer.
    EXPECT_EQ(b.report(kValueFormatters[38], 0, 0, 170), "  170 C  ");
}

TEST(ValueCodes, UnitsAndDbaseDecimalsFollowTheTable) {
    // The second argument is the metric flag. Units are padded with blanks to three characters, as
    // in the C of code 10, and a code with a single unit, such as 100, ignores the flag.
    EXPECT_STREQ(value_unit_text(2, 0), "MPH");
    EXPECT_STREQ(value_unit_text(2, 1), "KPH");
    EXPECT_STREQ(value_unit_text(10, 1), "C  ");
    EXPECT_STREQ(value_unit_text(100, 1), "hex");
    // A code without a unit gives a null pointer, not an empty string, so the result must be
    // tested before it is used as text. The same answer covers 139, the first number after the
    // last code.
    EXPECT_EQ(value_unit_text(0, 0), nullptr);
    EXPECT_EQ(value_unit_text(21, 0), nullptr);
    EXPECT_EQ(value_unit_text(139, 0), nullptr);

    // The codes expected to report one decimal. The function takes no unit flag, so code 2 is
    // listed even though only its KPH text has a point.
    const u8 one[] = {2,  4,  19, 27, 31, 34, 36, 40, 43,  44,  45,  51,  55,  56,  65,  73,
                      74, 76, 77, 85, 88, 89, 98, 99, 103, 104, 112, 117, 118, 119, 132, 133};
    const u8 two[] = {29, 53, 67, 105};
    // Each code starts with 0 expected and is raised only if a list names it, so the codes in
    // neither list are checked too. A new code needs this bound moved, and a place in one of the
    // lists if it has decimals.
    for (int code = 0; code < 139; ++code) {
        u8 expected = 0;
        for (u8 c : one)
            if (c == code) expected = 1;
        for (u8 c : two)
            if (c == code) expected = 2;
        EXPECT_EQ(dbase_decimals(static_cast<u8>(code)), expected) << "code " << code;
    }
    // Numbers past the last code are accepted and give 0 decimals.
    EXPECT_EQ(dbase_decimals(200), 0);
}

}  // namespace
}  // namespace korvex::test
