// korvex-decode as a user runs it, on the hand-made master files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture_bytes.h"
#include "support/command.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

using ToolRun = test::Command;

class DecodeTool : public ::testing::Test {
  protected:
    fs::path tool = fs::path(KORVEX_BINARY_DIR) / "korvex-decode";
    fs::path root;
    void SetUp() override {
        if (!fs::exists(tool)) GTEST_SKIP() << "korvex-decode is not built";
        // ctest runs each test in a process of its own, where `this` may repeat:
        // the process number keeps parallel tests out of each other's directory.
        root =
            fs::temp_directory_path() / ("korvex-decode-test-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // A tools directory of another name than GM_TOOLS, as --tools allows.
        fs::create_directories(root / "tools");
        for (const char* name : {"GMMASTR1.DDF", "GMMASTR2.DDF"}) {
            const auto bytes = test::fixture_bytes(std::string(name) + ".hex");
            std::ofstream(root / "tools" / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
    }
    void TearDown() override {
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }
    ToolRun run(const std::string& args) {
        return test::run_command(tool.string() + " --tools " + (root / "tools").string() + " " +
                                 args + " 2>/dev/null");
    }
};

TEST_F(DecodeTool, PrintsShownFieldsInFrameOrderThenTheCodes) {
    // Byte 1 = C8h: bit 0 clear (code 3: "  No"), bit 1 clear (code 4: " Yes").
    // Byte 2 = 9Ah = 154: 25 x 154 = 3850 RPM. Byte 3 = 81h: current codes 13 and 14.
    // Byte 4 = 02h: history code 21. Bytes 5, 6: PROM ID 1234h = 4660.
    const auto r = run("GM6TBI1 \"03 C8 9A 81 02 12 34\"");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out,
              "5\tEngine Speed\t   No\n"
              "5\tEngine Temperature\t  Yes\n"
              "2\tEngine Speed\t 3850 RPM\n"
              "F1\tECM PROM ID\t 4660\n"
              "CURRENT 13 14\n"
              "HISTORY 21\n"
              // The same codes by the numbers the technician knows, with
              // their texts (GM6TBI1 uses the second text set).
              "CODE\tcurrent\t41\tEST OPEN\n"
              "CODE\tcurrent\t42\tEST GROUNDED\n"
              "CODE\thistory\t52\tENGINE OIL TEMPERATURE LOW\n");
}

TEST_F(DecodeTool, EcmModeFieldIsLabelledF0) {
    struct Case {
        const char* frame;
        const char* out;
    } cases[] = {
        {"01", "F0\tALDL Mode\t ALDL        \nCURRENT\nHISTORY\n"},
        {"00", "F0\tALDL Mode\t\nCURRENT\nHISTORY\n"},  // the code writes nothing for a clear bit
    };
    for (const auto& c : cases) {
        const auto r = run(std::string("GM6MODE ") + c.frame);
        EXPECT_EQ(r.exit_code, 0) << c.frame;
        EXPECT_EQ(r.out, c.out) << c.frame;
    }
}

TEST_F(DecodeTool, RefusedDefinitionsExitWithTheMessage) {
    struct Case {
        const char* args;
        const char* out;
    } cases[] = {
        {"GM6LNK6 03", "DATA ERROR IN GM6LNK6.DDF\n"},
        {"GM6DRM2 03", "DATA ERROR IN GM6DRM2.DDF\n"},
        {"GM6NONE 03", "DATA ERROR IN MASTER DDF FILE\n"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
    fs::remove(root / "tools" / "GMMASTR1.DDF");
    const auto r = run("GM6TBI1 03");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "CANNOT FIND GMMASTR1.DDF\n");
}

TEST_F(DecodeTool, UsageErrors) {
    for (const char* args :
         {"GM6TBI1", "GM6TBI 00", "GM6TBI1 0G", "GM6TBI1 \"03 C8\"", "--bogus GM6TBI1 00"}) {
        const auto r = run(args);
        EXPECT_EQ(r.exit_code, 1) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

}  // namespace
}  // namespace korvex
