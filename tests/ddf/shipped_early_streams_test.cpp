// Streams of 1982-87 written from their documents (A12, A22, A47, A48, A62),
// decoded by korvex-decode from the built GM_TOOLS: each shown text worked out by
// hand from the document's conversion, switch sense and code list (in the
// comments), within the error the system's head states.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/command.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

struct Decoded {
    std::map<std::string, std::vector<std::string>> fields;  // name -> texts, one per slot
    std::set<std::string> codes;                             // "current 12 TEXT", "history 61 TEXT"
};

std::string trimmed(std::string t) {
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

Decoded decode(const std::string& system, int length,
               std::initializer_list<std::pair<int, int>> bytes) {
    std::vector<int> frame(static_cast<std::size_t>(length), 0);
    for (auto [pos, v] : bytes) frame[static_cast<std::size_t>(pos)] = v;
    std::string hex;
    for (int b : frame) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    const fs::path bin = KORVEX_BINARY_DIR;
    const auto run =
        test::run_command((bin / "korvex-decode").string() + " --metric --tools " +
                          (bin / "GM_TOOLS").string() + " " + system + " " + hex + " 2>&1");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    Decoded d;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cols;
        std::istringstream parts(line);
        for (std::string c; std::getline(parts, c, '\t');) cols.push_back(c);
        if (cols.size() == 4 && cols[0] == "CODE")
            d.codes.insert(cols[1] + " " + cols[2] + " " + cols[3]);
        else if (cols.size() == 3)
            d.fields[cols[1]].push_back(trimmed(cols[2]));
    }
    return d;
}

struct Shown {
    const char* name;
    const char* text;
};

void expect_fields(const Decoded& d, const std::string& system,
                   std::initializer_list<Shown> shown) {
    for (const Shown& s : shown) {
        const auto it = d.fields.find(s.name);
        ASSERT_NE(it, d.fields.end()) << system << " shows no " << s.name;
        for (const auto& t : it->second) EXPECT_EQ(t, s.text) << system << " " << s.name;
    }
}

class ShippedEarlyStreams : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(fs::path(KORVEX_BINARY_DIR) / "korvex-decode")) GTEST_SKIP();
    }
};

// A22, 1986 4.1 L Cadillac C car: the ECM's long list (mode 1), 29 words.
TEST_F(ShippedEarlyStreams, A22EcmLongList) {
    const Decoded d = decode("GM6D022", 29,
                             {{0, 0x12},
                              {1, 0x34},
                              {2, 0x80},  // word 3 bit 7: E012C
                              {8, 0x40},  // word 9 bit 6: E061H
                              {10, 120},
                              {11, 173},
                              {13, 100},
                              {14, 141},
                              {17, 0x20},
                              {22, 32},
                              {23, 88},
                              {24, 0x01},
                              {25, 0x90},
                              {26, 0x04},
                              {27, 0x80}});
    expect_fields(d, "GM6D022",
                  {
                      {"ECM PROM ID", "4660"},               // 12h*256 + 34h
                      {"Manifold Air Temperature", "50 C"},  // .75*120 - 40 = 50
                      // .75*173 - 40 = 89.75; table D shows 89 (at most 1.25 C low)
                      {"Coolant Temperature", "89 C"},
                      // 4.444*100 = 444.4 mV; code 28 shows <1000000/2260> = 442
                      {"Oxygen Sensor Voltage", "442 mV"},
                      {"Battery Voltage", "14.1 VDC"},  // N/10
                      {"Engine Speed", "800 RPM"},      // 25*32
                      {"Vehicle Speed", "88 KPH"},      // KPH = N
                      // 0190h = 400: 1*3.9066 + 144*.01526 = 6.10 ms; code 27 shows
                      // <153*400/1000> = 61 tenths
                      {"Injector Pulse Width", "6.1 mS"},
                      {"Closed Loop Status", "Yes"},   // word 27 bit 2: 1 = closed loop
                      {"Park/Neutral Switch", "Yes"},  // word 28 bit 7: 1 = in P/N
                      {"Cruise SET Switch", "Off"},    // word 18 bit 5: 1 = off
                      {"Cruise RESUME Switch", "On"},  // word 18 bit 6: 0 = pressed
                  });
    EXPECT_EQ(d.codes, (std::set<std::string>{"current 12 NO DISTRIBUTOR REFERENCE PULSES",
                                              "history 61 CRUISE VENT SOLENOID"}));
}

// A47, 1982 4.1 L DFI: 39 words, the PROM identification in words 6 and 7.
TEST_F(ShippedEarlyStreams, A47DigitalFuelInjection) {
    const Decoded d = decode("GM2D047", 39,
                             {{5, 0x01},
                              {6, 0x02},
                              {16, 0x02},  // word 17 bit 1: code 34 (MAP hose off)
                              {20, 0x80},  // word 21 bit 7: code 60
                              {22, 200},
                              {24, 200},
                              {35, 40},
                              {36, 55},
                              {37, 0x0A},
                              {38, 0x00}});
    expect_fields(d, "GM2D047",
                  {
                      {"ECM PROM ID", "258"},               // 01h*256 + 02h
                      {"Coolant Temperature", "110 C"},     // .75*200 - 40: table D point
                      {"Oxygen Sensor Voltage", "784 mV"},  // .00392*200 V; <2000000/2550>
                      {"Engine Speed", "1000 RPM"},         // 25*40
                      {"Vehicle Speed", "88.6 KPH"},        // 55 MPH as <161*55/10> tenths
                      // 0A00h: 10*3.9 + 0*.01526 = 39.0 ms (2560*.01526 = 39.07);
                      // code 27 shows <153*2560/1000> = 392 tenths, within 0.31 ms
                      {"Injector Pulse Width", "39.2 mS"},
                      {"Canister Purge Solenoid", "On"},  // word 28 bit 2: 0 = purge on
                      {"Park/Neutral Switch", "Yes"},     // word 28 bit 4: 0 = P/N
                      {"Closed Loop Status", "No"},       // word 27 bit 2: 1 = closed
                  });
    EXPECT_EQ(d.codes, (std::set<std::string>{"current 34 MAP SENSOR VOLTAGE HIGH",
                                              "current 60 CRUISE FAULT - NOT IN DRIVE"}));
}

// The coolant tables of A12, A48 and A62 through the catalogue table that the
// documents' points fit, with one oxygen sensor and code each.
TEST_F(ShippedEarlyStreams, CoolantTablesAndCodes) {
    struct Case {
        const char* system;
        int length;
        std::pair<int, int> coolant, oxygen, code_byte;
        const char* coolant_text;  // the document's table point
        const char* code;
    };
    const Case cases[] = {
        // A12: 136 counts = 75 C (table A); word 13 bit 1: C54 carburettor solenoid.
        {"GM4C012",
         20,
         {3, 136},
         {8, 100},
         {12, 0x02},
         "75 C",
         "current 54 MIXTURE CONTROL SOLENOID MALFUNCTION"},
        // A48: 72 counts = 75 C (table B); word 12 bit 2: code 22.
        {"GM2T048",
         20,
         {4, 72},
         {10, 100},
         {11, 0x04},
         "75 C",
         "current 22 THROTTLE POSITION SENSOR VOLTAGE LOW"},
        // A62: 56 counts = 85 C (table B); word 13 bit 6: code 31, wastegate overboost.
        {"GM2T062",
         20,
         {4, 56},
         {10, 100},
         {12, 0x40},
         "85 C",
         "current 31 WASTEGATE HIGH (MANIFOLD ABSOLUTE PRESSURE) OVERBOOST"},
    };
    for (const Case& c : cases) {
        const Decoded d = decode(c.system, c.length, {c.coolant, c.oxygen, c.code_byte});
        // 4.44*100 = 444 mV; code 28 shows 442.
        expect_fields(
            d, c.system,
            {{"Coolant Temperature", c.coolant_text}, {"Oxygen Sensor Voltage", "442 mV"}});
        EXPECT_EQ(d.codes, std::set<std::string>{c.code}) << c.system;
    }
}

}  // namespace
}  // namespace korvex
