// Shipped systems decoding frames: known raw bytes through the program's own
// loader and conversions, each shown value checked against the value worked
// out by hand from the stream document's formula (in the comments).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "decode/code_texts.h"
#include "decode/frame_layout.h"
#include "decode/text_output.h"
#include "support/test_machine.h"
#include "vehicle/definition_record.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

std::vector<u8> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ShippedDecode : public ::testing::Test {
  protected:
    std::unique_ptr<test::Bench> bench = std::make_unique<test::Bench>();
    ProgramState& st = bench->st;
    Context& cx = bench->cx;
    std::vector<u8> image;

    void load(const std::string& id) {
        image = read_bytes(fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS" / master_file_name(id[2]));
        auto at = find_record_in_image(image, id);
        ASSERT_TRUE(at.has_value()) << id;
        RecordExtent e = record_extent(image, *at);
        ASSERT_TRUE(e.outcome.ok());
        ParseOutcome o = parse_system_record(std::span<const u8>(image).subspan(*at, e.length), st);
        ASSERT_TRUE(o.ok()) << o.reason;
        st.quiet = kQuietReport;
        st.units_drawn = 1;  // values only
    }
    void frame(std::initializer_list<std::pair<int, u8>> bytes) {
        st.current_frame.fill(0);
        for (auto [pos, v] : bytes) st.current_frame[static_cast<std::size_t>(pos)] = v;
    }
    // The text of the field with this name, as the report shows it, without blanks before it.
    std::string shown(u8 name_index) {
        u8 slot = 0;
        for (u16 f = 0; f < st.field_count; ++f) {
            const u8 kind = [&] {
                for (u16 b = st.frame_length; b-- > 0;)
                    if (st.frame_layout[b].first_field <= f) return st.frame_layout[b].kind;
                return u8{0};
            }();
            if (kind != kKindCurrentCodes && kind != kKindHistoryCodes &&
                st.fields[f].name_index == name_index)
                slot = st.fields[f].slot;
        }
        EXPECT_NE(slot, 0) << "field " << int(name_index) << " is not shown";
        st.io_block.fill(0);
        st.report_pos = 0;
        format_field_by_slot(cx, slot);
        std::string t(st.io_block.begin(), st.io_block.begin() + st.report_pos);
        return t.substr(std::min(t.find_first_not_of(' '), t.size()));
    }
    u8 code_number(int byte, int bit) const {
        return st.fields[st.frame_layout[static_cast<std::size_t>(byte)].first_field + bit]
            .name_index;
    }
};

struct Expect {
    u8 name;
    const char* text;
};

// Stream A1 (160 baud), 1986 2.5 L TBI: the demo vehicle.
TEST_F(ShippedDecode, StreamA1At160Baud) {
    load("GM6TBI1");
    frame({{1, 0x12},
           {2, 0x34},
           {3, 25},
           {5, 30},
           {6, 51},
           {7, 32},
           {8, 30},
           {9, 130},
           {14, 0xC0},
           {15, 0x80},
           {17, 141},
           {18, 128}});
    const Expect cases[] = {
        {35, "800"},    // RPM = N*25 = 32*25
        {146, "1.00"},  // MAP volts = N*.0196 = 51*.0196 = 0.9996
        {89, "0.59"},   // TPS volts = 30*.0196 = 0.588
        {72, "30"},     // MPH = N
        {18, "14.1"},   // volts = N*.1
        {44, "25"},     // IAC counts
        {48, "130"},    // integrator counts
        {20, "128"},    // block learn counts
        {23, "Yes"},    // word 15 bit 7: closed loop
        {76, "Rich"},   // word 15 bit 6: 1 = rich
        {59, "Yes"},    // word 16 bit 7: 1 = park/neutral
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.name), c.text) << "field " << int(c.name);
    st.io_block.fill(0);
    st.report_pos = 0;
    format_field_by_slot(cx, kSlotPromId);
    EXPECT_EQ(std::string(st.io_block.begin(), st.io_block.begin() + st.report_pos),
              " 4660");  // 12h*256 + 34h
}

// Stream A52 (160 baud, the 1988 Cadillac C car): the ECM long list, its
// E-codes current in words 3-7 and history in words 8-9.
TEST_F(ShippedDecode, StreamA52At160Baud) {
    load("GM8P052");
    st.metric_units = 1;
    frame({{0, 0x12},
           {1, 0x34},
           {2, 0x80},  // word 3 bit 7: E12
           {7, 0x80},  // word 8 bit 7: E52, history
           {9, 100},
           {16, 160},
           {19, 141},
           {23, 32},
           {24, 40},
           {27, 0x64},  // word 28: bits 6 (closed loop), 5 (P/N), 2 (brake)
           {28, 0x42},  // word 29: bits 6 (VCC), 1 (rich)
           {30, 55}});  // word 31: cruise set speed
    const Expect cases[] = {
        {24, "80"},     // word 17, DEGREES C = (N*.75) - 40 = 160*.75 - 40
        {52, "35"},     // word 10, (100*.75) - 40
        {18, "14.1"},   // word 20, V = N*.1
        {35, "800"},    // word 24, RPM = N*25
        {72, "64.4"},   // word 25, MPH = counts: 40 MPH, shown in KPH
        {135, "88.6"},  // word 31, MPH = counts: 55 MPH (<161 * 55 / 10> tenths KPH)
        {23, "Yes"},    // 1 = closed loop
        {59, "Yes"},    // 1 = P/N
        {112, "On"},    // 1 = closed (applied)
        {68, "On"},     // 1 = VCC energized
        {76, "Rich"},   // 1 = rich
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.name), c.text) << "field " << int(c.name);
    EXPECT_EQ(std::string(code_text_of_set(1, code_number(2, 7))),
              "(12) NO DISTRIBUTOR REFERENCE PULSES");
    EXPECT_EQ(st.frame_layout[2].kind, kKindCurrentCodes);
    EXPECT_EQ(std::string(code_text_of_set(1, code_number(7, 7))), "(52) ECM MEMORY RESET");
    EXPECT_EQ(st.frame_layout[7].kind, kKindHistoryCodes);
    EXPECT_EQ(std::string(code_text_of_set(1, code_number(8, 7))),
              "(60) CRUISE FAULT - NOT IN DRIVE");  // word 9 bit 7: E60
    st.io_block.fill(0);
    st.report_pos = 0;
    format_field_by_slot(cx, kSlotPromId);
    EXPECT_EQ(std::string(st.io_block.begin(), st.io_block.begin() + st.report_pos),
              " 4660");  // 12h*256 + 34h
}

// Stream A140 (8192 baud), 3.1 L: values after the 3-byte header, metric units.
TEST_F(ShippedDecode, StreamA140At8192Baud) {
    load("GMBPFIF");
    st.metric_units = 1;
    frame({{9, 64},
           {10, 28},
           {11, 0x0F},
           {12, 0x00},
           {16, 55},
           {18, 100},
           {21, 131},
           {27, 250},
           {28, 30},
           {29, 189},
           {33, 138},
           {36, 7},
           {40, 147},
           {45, 20},
           {49, 100}});
    const Expect cases[] = {
        {67, "25"},     // % throttle = N/2.56 = 64/2.56
        {35, "700"},    // RPM = N*25
        {126, "256"},   // cranking RPM = 983040/(256*MSB + LSB) = 983040/3840
        {72, "88.6"},   // KPH = 1.61*N = 88.55
        {58, "442"},    // mV = N*4.42
        {20, "131"},    // block learn counts
        {16, "103"},    // kPa = (N + 28.06)/2.71 = 102.6
        {51, "21"},     // kPa = (30 + 28.06)/2.71 = 21.4
        {52, "25"},     // MAT table: 189 counts = 25 C
        {18, "13.8"},   // volts = N/10
        {11, "7"},      // grams/second = N
        {122, "14.7"},  // A/F = N/10
        {49, "3.5"},    // retard = N*45/256 = 3.52
        {99, "600"},    // converter C = N*3 + 300
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.name), c.text) << "field " << int(c.name);
    EXPECT_STREQ(std::string(code_text_of_set(1, code_number(2, 7))).c_str(),
                 "(12) NO DISTRIBUTOR REFERENCE PULSES");
}

// Stream A57 (8192 baud), 1990 3.1 L without digital EGR: English units.
TEST_F(ShippedDecode, StreamA57At8192Baud) {
    load("GMAPFI7");
    frame({{8, 51}, {9, 64}, {10, 32}, {16, 55}, {26, 60}, {33, 141}, {36, 9}, {49, 100}});
    const Expect cases[] = {
        {89, "1.00"},  // volts = N/51
        {67, "25"},    // % = N/2.56
        {35, "800"},   // RPM = N*25
        {72, "55"},    // MPH = N
        {94, "750"},   // desired idle = N*12.5
        {18, "14.1"},  // volts = N/10
        {11, "9"},     // g/s = N
        {99, "1112"},  // C = 3N + 300 = 600 C
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.name), c.text) << "field " << int(c.name);
    EXPECT_EQ(std::string(code_text_of_set(1, code_number(4, 3))),
              "(26) QUAD DRIVER FAULT");  // word 5 bit 3
}

// Stream A94 (8192 baud), 1990 3800: the A143 family with its own code bits.
TEST_F(ShippedDecode, StreamA94At8192Baud) {
    load("GMAPFI2");
    frame({{12, 26}, {13, 30}, {28, 128}, {29, 138}, {35, 20}});
    const Expect cases[] = {
        {89, "0.51"},  // volts = N*.0196
        {35, "750"},   // RPM = N*25
        {107, "50"},   // % = N/2.56
        {18, "13.8"},  // volts = N/10
        {49, "3.5"},   // degrees = N*45/256 = 3.52
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.name), c.text) << "field " << int(c.name);
    // word 57 bit 6
    EXPECT_EQ(std::string(code_text_of_set(1, code_number(56, 6))),
              "(23) MANIFOLD AIR TEMPERATURE SENSOR LOW");
    EXPECT_EQ(std::string(code_text_of_set(1, code_number(61, 7))),
              "(66) ECM RESET");  // word 62 bit 7
}

// Stream A274 (8192 baud), 1994 LT1: second trouble-code text set.
TEST_F(ShippedDecode, StreamA274At8192Baud) {
    load("GMFSFI3");
    frame({{20, 60},
           {21, 30},
           {27, 40},
           {28, 26},
           {30, 142},
           {45, 0x04},
           {46, 0x80},
           {50, 22},
           {57, 0}});
    const Expect cases[] = {
        {94, "750"},   // desired idle = 12.5*N
        {35, "750"},   // RPM = 25*N
        {51, "7"},     // inHg from kPa = (40 + 28.06)/2.71 = 25.1 kPa = 7.4 inHg
        {89, "0.51"},  // volts = 5N/255 = 0.5098
        {18, "14.2"},  // volts = N/10
        {11, "9"},     // g/s = 512*w/65536 with w = 0480h = 1152: 9.0
        {98, "22"},    // spark degrees = N
        {72, "0"},     // MPH = N
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.name), c.text) << "field " << int(c.name);
    EXPECT_EQ(st.code_text_set, 2);
    EXPECT_EQ(std::string(code_text_of_set(2, code_number(1, 2))),
              "(25) MAT SENSOR HIGH");  // word 2 bit 2: code 25
    EXPECT_EQ(std::string(code_text_of_set(2, code_number(7, 0))), "(53) SYSTEM VOLTAGE HIGH");
}

}  // namespace
}  // namespace korvex
