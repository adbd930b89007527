// Master files past the 64 KiB of one DOS read: the program reads them whole
// (records are found by their identifiers, wherever they lie) up to 1 MiB and
// refuses larger ones with the master-file error.
#include <gtest/gtest.h>

#include <string>

#include "support/vin_program.h"

namespace korvex {
namespace {

using test::kLeaveProgram;
using test::kToVinEntry;

// A record the VIN does not name, of `size` bytes, to grow the file.
std::string filler_record(std::size_t size) {
    std::string r = "\xE7GMZZZZZ";
    r += std::string(5, '\0');
    r += "\x01\x00\x00\x00\x00\x01";
    r.resize(size - 1, '\x03');
    r += '\xFA';
    return r;
}

TEST(MasterSizeProgram, AFileAbove64KiBLoadsTheSystemAfterTheFiller) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const std::string master = filler_record(70000) + test::vin_fixture("GMMASTR1.DDF.hex");
    ASSERT_GT(master.size(), 65535u);
    run.put_file("GM_TOOLS/GMMASTR1.DDF", master);
    const auto r = run.run(std::string(kToVinEntry) + "key Enter\nkey y\ndump\n" + kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_FALSE(r.dumps.empty());
    EXPECT_EQ(r.dumps[0][2].substr(40, 25), "ENGINE TYPE: 2.5 Liter L4") << r.dump_text(0);
    EXPECT_EQ(std::string(run.state().system_id.data()), "GM6TBI1");
    EXPECT_EQ(run.state().master_image_length, 0u);  // the scratch image is cleared
}

TEST(MasterSizeProgram, AFileAbove1MiBIsRefusedWithTheMasterFileError) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    run.put_file("GM_TOOLS/GMMASTR1.DDF",
                 test::vin_fixture("GMMASTR1.DDF.hex") + filler_record((1u << 20) + 1));
    const auto r = run.run(std::string(kToVinEntry) + "key Enter\nkey y\ndump\nkey Esc\nkey Esc\n");
    ASSERT_FALSE(r.dumps.empty());
    EXPECT_NE(r.dumps[0][24].find("DATA ERROR IN MASTER DDF FILE"), std::string::npos)
        << r.dump_text(0);
}

}  // namespace
}  // namespace korvex
