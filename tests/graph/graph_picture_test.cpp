// The CGA picture, one known picture per adapter against its PNG fixture,
// and the picture file that "S" writes into the start directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "graph_fixture.h"
#include "platform/graphics/png_writer.h"

namespace korvex {
namespace {

using test::kGraphTwoFields;
using test::kLeaveProgram;
using test::kToMainMenu;
using test::picture_text;
using test::px;
using test::text_colour;

// Engine Speed, Closed Loop Status and the first field of page 2 (slot 31);
// the third choice starts the graph.
const std::string kGraphThreeFields =
    "key g\nkey Enter\nkey Down\nkey Enter\nkey PgDn\nkey Enter\n";

test::ProgramResult run_graph(test::ProgramRun& run, platform::Adapter adapter,
                              const std::string& choice, const std::string& keys = "dump\n") {
    test::put_vin_tools(run);
    run.graphics().set_can_show(adapter);
    test::fill_on_graph(run, 600);
    return run.run(kToMainMenu + choice + keys + "key Esc\n" + kLeaveProgram);
}

std::vector<platform::Rgb> colours_of(const platform::IndexedPicture& p) {
    std::vector<platform::Rgb> out;
    for (u8 c : p.pixels) out.push_back(p.palette[c & 0x0F]);
    return out;
}

std::vector<u8> read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares with the fixture; KORVEX_UPDATE_GRAPH_FIXTURES=1 writes it anew
// (then look at it before committing it).
void expect_fixture(const platform::IndexedPicture& p, const std::string& name) {
    const std::string path = std::string(KORVEX_SOURCE_DIR) + "/tests/fixtures/graph/" + name;
    if (std::getenv("KORVEX_UPDATE_GRAPH_FIXTURES")) {
        const auto png = platform::encode_png(p);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
    }
    platform::RgbImage fixture;
    ASSERT_TRUE(platform::decode_png(read_file_bytes(path), fixture)) << path;
    ASSERT_EQ(fixture.width, p.width);
    ASSERT_EQ(fixture.height, p.height);
    const auto colours = colours_of(p);
    int differ = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) differ += colours[i] != fixture.pixels[i];
    EXPECT_EQ(differ, 0) << name << ": pixels that differ";
}

TEST(GraphPicture, CgaThreePanelsInTheForegroundColour) {
    test::ProgramRun run;
    const auto r = run_graph(run, platform::Adapter::kCga, kGraphThreeFields);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.pictures.size(), 1u);
    const auto& p = r.pictures[0];
    ASSERT_EQ(p.height, 200);
    EXPECT_EQ(run.state().graph_field_count, 0);
    for (int y : {11, 52, 59, 100, 107, 148}) {
        EXPECT_EQ(px(p, 99, y), 1) << "y " << y;
        EXPECT_EQ(px(p, 98, y), 0) << "y " << y;
    }
    // Grid dotted from 11; ticks 149 and 150.
    EXPECT_EQ(px(p, 123, 15), 1);
    EXPECT_EQ(px(p, 123, 16), 0);
    EXPECT_EQ(px(p, 123, 149), 1);
    EXPECT_EQ(px(p, 123, 150), 1);
    EXPECT_EQ(px(p, 123, 151), 0);
    // Traces in the foreground too: Engine Speed frame 0 on its base 51.
    EXPECT_EQ(px(p, 107, 51), 1);
    // The cursor (exclusive-or) from 12 to 147 at x = 363: over a dot of the
    // grid it clears it.
    EXPECT_EQ(px(p, 363, 13), 1);
    EXPECT_EQ(px(p, 363, 15), 0);
    EXPECT_EQ(px(p, 363, 11), 1);
    EXPECT_EQ(px(p, 363, 148), 1);
    // Text in an odd colour shows, in an even one it is background.
    EXPECT_EQ(picture_text(p, 0, 31, 6), "KORVEX");
    EXPECT_EQ(picture_text(p, 0, 38, 12), "            ");
    EXPECT_EQ(picture_text(p, 3, 0, 10), "ENGINE_RPM");
    EXPECT_EQ(picture_text(p, 4, 0, 5), "     ");  // cursor values are colour 4
    EXPECT_EQ(picture_text(p, 15, 0, 10), "COOL_TEMP ");
    EXPECT_EQ(picture_text(p, 24, 0, 11), "Frames/Div:");
    EXPECT_EQ(text_colour(p, 24, 12), 0);
    EXPECT_EQ(p.palette[1], platform::pc_colour(15));
    expect_fixture(p, "cga_three_fields.png");
}

TEST(GraphPicture, EgaTwoPanelsAsTheFixture) {
    test::ProgramRun run;
    const auto r = run_graph(run, platform::Adapter::kEga, kGraphTwoFields);
    ASSERT_EQ(r.pictures.size(), 1u);
    expect_fixture(r.pictures[0], "ega_two_fields.png");
}

TEST(GraphPicture, SSavesThePictureInTheStartDirectory) {
    test::ProgramRun run;
    run.put_file("GRAPH001.PNG", "taken");
    const auto r =
        run_graph(run, platform::Adapter::kEga, kGraphTwoFields, "dump\nkey s\ndump\nkey s\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.beeps, 0);
    // An existing picture stays; the next free numbers are taken.
    EXPECT_EQ(run.read_file("GRAPH001.PNG"), "taken");
    EXPECT_EQ(r.dumps[1][24].substr(10, 35), "GRAPH PICTURE SAVED AS GRAPH002.PNG");
    ASSERT_TRUE(run.exists("GRAPH003.PNG"));
    const std::string bytes = run.read_file("GRAPH002.PNG");
    platform::RgbImage saved;
    ASSERT_TRUE(platform::decode_png(std::vector<u8>(bytes.begin(), bytes.end()), saved));
    ASSERT_EQ(saved.height, 350);
    EXPECT_EQ(saved.pixels, colours_of(r.pictures[0]));
    // Before: the text screen says how to save it.
    EXPECT_EQ(r.dumps[0][24].substr(10, 44), "GRAPH READY: \"S\"=Save picture   \"Esc\"=Exit  ");
}

TEST(GraphPicture, SBeepsWhereNoPictureFileCanBeMade) {
    test::ProgramRun run;
    run.graphics().set_png_encoder(nullptr);
    const auto r = run_graph(run, platform::Adapter::kEga, kGraphTwoFields, "key s\n");
    EXPECT_EQ(r.beeps, 1);
    EXPECT_FALSE(run.exists("GRAPH001.PNG"));
}

}  // namespace
}  // namespace korvex
