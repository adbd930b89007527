// Link from the main menu on the virtual PC with the simulated A1 vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "link_fixture.h"

namespace korvex::test {
namespace {

TEST(LinkProgram, LinksShowsTheVehicleAndEndsWithEsc) {
    LinkBench b;
    REQUIRE_TOOLS(b);
    const auto r = b.link("wait 4\ndump\nkey Esc\ndump\n");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.dumps.size(), 2u);
    const auto& linked = r.dumps[0];
    EXPECT_EQ(linked[24].substr(16, 21), "Linked to vehicle    ") << r.dump_text(0);
    EXPECT_EQ(linked[22].substr(0, 5), "LINK:");
    EXPECT_EQ(r.dumps[1][4].substr(18, 12), "NOT LINKED  ") << r.dump_text(1);
}

}  // namespace
}  // namespace korvex::test
