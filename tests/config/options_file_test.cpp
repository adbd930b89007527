// GMOPTN.DAT read at start-up and written at exit, through the file services.
#include <gtest/gtest.h>

#include "config/options.h"
#include "config/settings_bytes.h"
#include "settings_bench.h"

namespace korvex {
namespace {

// Yellow on blue, steady prompts, sound off, metric, Com2: trigger,
// pre-store 8, record 300, scheme 2, HP LaserJet, every 4th frame.
const std::vector<u8> kShopOptions = {
    'G',  'M',  'O',  'P',  'T',  'N',  '.',  'D',  'A',  'T',  0x1E,
    0x00, 0x00, 0x01, 0x03, 0x08, 0x00, 0x2C, 0x01, 0x02, 0x01, 0x04,
};

// Reading and applying are two steps, and the running state is checked after the second. Two-byte
// numbers are stored low byte first: 2Ch 01h is 012Ch, a record of 300.
TEST(OptionsFile, AppliedAtStartUp) {
    test::SettingsBench b;
    b.dos.tools["GMOPTN.DAT"] = kShopOptions;
    // Stops the test on failure, since there would be nothing from the file to apply.
    ASSERT_TRUE(read_options_file(b.cx));
    apply_options(b.cx);
    EXPECT_EQ(b.st.attr, 0x1E);
    EXPECT_EQ(b.st.prompts_flash, 0);
    EXPECT_EQ(b.st.sound_on, 0);
    EXPECT_EQ(b.st.metric_units, 1);
    EXPECT_EQ(b.st.trigger_source, 3);
    // The ports are not in the file; applying the options derives them from trigger source 3.
    EXPECT_EQ(b.st.remote_status_port, 0x2FE);
    EXPECT_EQ(b.st.remote_control_port, 0x2FC);
    EXPECT_EQ(b.st.prestore_length, 8);
    EXPECT_EQ(b.st.record_length, 300);
    EXPECT_EQ(b.st.colour_scheme, 2);
    EXPECT_EQ(b.st.graphic_printer, 1);
    EXPECT_EQ(b.st.sample_divisor, 4);
    EXPECT_EQ(b.st.update_rate, 1);  // never stored: every run starts Normal
}

// Reading, applying and writing must give back the same bytes, so no option may be lost or altered
// on the way through the running state.
TEST(OptionsFile, WrittenByteExact) {
    test::SettingsBench b;
    b.dos.tools["GMOPTN.DAT"] = kShopOptions;
    ASSERT_TRUE(read_options_file(b.cx));
    apply_options(b.cx);
    // A rate other than Normal, to show that it leaves no trace in the file.
    b.st.update_rate = 0;
    // Removes the file that was read, so the comparison below can find just a newly written one.
    b.dos.tools.clear();
    write_options_file(b.cx);
    EXPECT_EQ(b.file("GMOPTN.DAT"), kShopOptions);

    test::SettingsBench fresh;  // the built-in values, prompts flashing
    fresh.st.prompts_flash = 1;
    write_options_file(fresh.cx);
    const auto def = default_options_bytes();
    EXPECT_EQ(fresh.file("GMOPTN.DAT"), std::vector<u8>(def.begin(), def.end()));
}

// A refused file is refused as a whole. The truncated one still holds its colour 1Eh and trigger
// source 3 within the first 15 bytes, yet the state must keep 07h and 0.
TEST(OptionsFile, RefusedFilesLeaveTheBuiltInValues) {
    struct Case {
        const char* what;
        std::vector<u8> contents;  // empty: no file
        const char* message;
    } cases[] = {
        {"missing", {}, "ERROR=> CANNOT FIND GMOPTN.DAT"},
        {"configuration file under this name",
         {'G', 'M', 'D', 'F', 'L', 'T', '.',  'D', 'A', 'T', 0x1E,
          0,   0,   1,   3,   8,   0,   0x2C, 1,   2,   1,   4},
         "ERROR=> FILE ID MISMATCH IN GMOPTN.DAT"},
        {"truncated", std::vector<u8>(kShopOptions.begin(), kShopOptions.begin() + 15),
         "ERROR=> DATA ERROR IN GMOPTN.DAT"},
        {"trigger source 9",
         {'G', 'M', 'O', 'P', 'T', 'N', '.',  'D', 'A', 'T', 0x1E,
          0,   0,   1,   9,   8,   0,   0x2C, 1,   2,   1,   4},
         "ERROR=> DATA ERROR IN GMOPTN.DAT"},
    };
    for (const Case& c : cases) {
        test::SettingsBench b;
        if (!c.contents.empty()) b.dos.tools["GMOPTN.DAT"] = c.contents;
        b.keys.esc();
        // Goes through load_options, which carries on after the acknowledged message and leaves
        // the status OK.
        load_options(b.cx);
        EXPECT_TRUE(b.keys.was_shown(c.message)) << c.what;
        EXPECT_EQ(b.st.attr, 0x07) << c.what;
        EXPECT_EQ(b.st.trigger_source, 0) << c.what;
        EXPECT_EQ(b.st.prestore_length, 16) << c.what;
        EXPECT_EQ(b.st.status, kStatusOk) << c.what;
    }
}

// The read step on its own reports the failure to its caller, by false and by the cancelled
// status.
TEST(OptionsFile, MissingToolsDirectoryIsReported) {
    test::SettingsBench b;
    b.dos.tools_exist = false;
    b.keys.esc();
    EXPECT_FALSE(read_options_file(b.cx));
    EXPECT_TRUE(b.keys.was_shown("ERROR=> DIRECTORY PATH NOT FOUND"));
    EXPECT_EQ(b.st.status, kStatusCancelled);
}

}  // namespace
}  // namespace korvex
