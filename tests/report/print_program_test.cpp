// Print from the main menu of the whole program on the shipped demo system:
// the report of the frame on screen reaches LPT1, one line per data slot.
#include <gtest/gtest.h>

#include <string>

#include "decode/field_names.h"
#include "support/program_harness.h"

namespace korvex {
namespace {

TEST(PrintProgram, MainMenuPrintSendsTheReportOfTheShownFrame) {
    test::ProgramRun run;
    if (!run.put_shipped_tools()) GTEST_SKIP() << "the build has no GM_TOOLS";
    const auto r = run.run(
        "key Enter\nkey 2\nkey Enter\nkey Enter\nkey p\ndump\nkey g\nwait 1\nkey e\ndump\nkey "
        "e\nkey "
        "3\n");
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][22].substr(0, 17), "PRINT:  Exit  Go ");
    EXPECT_EQ(r.dumps[1][22].substr(0, 11), " Configure ");
    EXPECT_EQ(r.dumps[1][6], r.dumps[0][6]);  // the data screen stays as it was

    const ProgramState& st = run.state();
    const std::string printed = run.read_file("LPT1.PRN");
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.substr(0, 47), "\rKORVEX (R)  Vehicle Diagnostic Status Report\r\n");
    EXPECT_NE(
        printed.find("Vehicle Identification Number: " + std::string(st.vin.data(), 17) + "\r\n"),
        std::string::npos);
    EXPECT_EQ(printed.back(), '\f');
    // One line per slot from 1 up to the first slot no field holds.
    const std::string head = "PERFORMANCE DATA\r\n" + std::string(48, '-') + "\r\n";
    std::size_t at = printed.find(head);
    ASSERT_NE(at, std::string::npos);
    at += head.size();
    for (u8 slot = 1;; ++slot) {
        const FieldDefinition* field = nullptr;
        for (u16 f = 0; f < st.field_count && !field; ++f)
            if (st.fields[f].slot == slot && st.fields[f].formatter) field = &st.fields[f];
        if (!field) break;
        const std::string name(field_long_name(field->name_index));
        EXPECT_EQ(printed.compare(at, name.size(), name), 0) << "slot " << int(slot);
        at = printed.find("\r\n", at) + 2;
    }
    EXPECT_EQ(printed.compare(at, 2, "\r\n"), 0);  // the empty line before the codes
}

}  // namespace
}  // namespace korvex
