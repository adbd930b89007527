// A 1986 Cadillac C car (stream A22) linked through the keys with the shipped
// GM_TOOLS: its ECM sends the long data list only while pin B is grounded for
// 25 to 62.5 ms of every 500 ms, which the Aldl item of the system's ECM mode
// menu (the 32 Hz pattern, 2 ticks of 16) gives.
#include <gtest/gtest.h>

#include <string>

#include "link_fixture.h"

namespace korvex::test {
namespace {

// The ECM's long list (29 words) with fixed values worked out from the document.
void encode_a022(const vehicles::EngineSnapshot&, const vehicles::TroubleCodes&, vehicles::EcmMode,
                 std::uint8_t* f) {
    for (int i = 0; i < 29; ++i) f[i] = 0;
    f[0] = 0x12;  // PROM identification 1234h = 4660
    f[1] = 0x34;
    f[11] = 173;  // coolant: .75*173 - 40 = 89.75 C, table D shows 89 C (192 F)
    f[14] = 141;  // battery: N/10 = 14.1 V
    f[22] = 32;   // engine speed: 25*32 = 800 RPM
}

const vehicles::Stream160Profile kCadillacC{
    "a022 test", 29, {vehicles::EcmMode::kAldlPattern}, encode_a022};

std::string row_with(const ProgramResult& r, std::size_t dump, const std::string& text) {
    for (const auto& row : r.dumps[dump])
        if (row.find(text) != std::string::npos) return row;
    return {};
}

TEST(PinBModeProgram, CadillacCCarLinksInTheAldlPatternMode) {
    LinkBench b(kCadillacC);
    REQUIRE_TOOLS(b);
    // A 1986 (G) Cadillac with engine 8: the choice list offers the 4.1 L C-car
    // system first, then the 5.7 L.
    const auto r = b.run.run(std::string("key Enter\nkey 2\ntype 1G6CD6981G4100001\nkey Enter\n") +
                             "key y\nkey Enter\ndump\nkey l\nwait 8\ndump\nkey Esc\n" + kLeave);
    EXPECT_EQ(r.exit_code, 0) << r.text();
    ASSERT_GE(r.dumps.size(), 2u) << r.text();
    EXPECT_STREQ(b.run.state().system_id.data(), "GM6D022") << r.dump_text(0);
    EXPECT_EQ(r.dumps[1][24].substr(16, 17), "Linked to vehicle") << r.dump_text(1);
    EXPECT_NE(row_with(r, 1, "Engine Speed").find(" 800 RPM"), std::string::npos) << r.dump_text(1);
    EXPECT_NE(row_with(r, 1, "Battery Voltage").find("14.1"), std::string::npos) << r.dump_text(1);
    ASSERT_FALSE(b.ecm()->sent().empty());
    EXPECT_EQ(b.ecm()->sent().back().mode, vehicles::EcmMode::kAldlPattern);
}

}  // namespace
}  // namespace korvex::test
