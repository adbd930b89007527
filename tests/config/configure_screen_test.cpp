// The Configure screen over an in-memory GM_TOOLS: what it shows, its
// dialogs and ranges, the UPDATE question only after a change, the ports in
// force at once, and the refusal of a missing or damaged file.
#include <gtest/gtest.h>

#include <cstring>

#include "config/configuration.h"
#include "config/settings_bytes.h"
#include "settings_bench.h"

namespace korvex {
namespace {

// A copy as a vector, so that a test can change single bytes of it and compare it with a whole
// stored file.
std::vector<u8> shipped_config() {
    const auto b = default_configuration_bytes();
    return {b.begin(), b.end()};
}

// The VIN of the run differs from the default VIN in the file, so a test can tell which of the two
// was changed. Page length 66 and vehicle port 1 (Lpt2) agree with the file.
struct ConfigureBench : test::SettingsBench {
    ConfigureBench() {
        dos.tools["GMDFLT.DAT"] = shipped_config();
        // Copies the 17 characters without a terminator; comparing st.vin as a string relies on a
        // zero already standing behind them.
        std::memcpy(st.vin.data(), "2G1WL54T4R9100002", 17);
        st.page_length = 66;
        st.vehicle_port = 1;
    }
    // Runs one visit to the screen on the keys queued beforehand. Keys left over mean that a
    // dialog or question the script counted on did not come up.
    u8 run() {
        const u8 r = configure_command(cx);
        EXPECT_EQ(keys.pending(), 0u) << "keys left over";
        return r;
    }
    // The VIN is cut out by its fixed length of 17, so the bytes around it in the file do not
    // matter.
    std::string vin_in_file() {
        const auto f = file("GMDFLT.DAT");
        return std::string(f.begin() + cfg::kVin, f.begin() + cfg::kVin + 17);
    }
};

// The file here has its own path and subtitle, so the values shown must come from it and not from
// the running state.
TEST(ConfigureScreen, ShowsTheSettingsOfTheFile) {
    ConfigureBench b;
    ConfigurationValues v;
    v.data_dir = "D:\\CARS";
    v.subtitle = "Bay 3";
    const auto image = configuration_bytes(v);
    b.dos.tools["GMDFLT.DAT"].assign(image.begin(), image.end());
    b.keys.type("e");
    EXPECT_EQ(b.run(), 0);
    const std::string& s = b.keys.screen(0);
    // Rows lie 81 characters apart in the screen text, one more than the 80 columns: row 2, column
    // 40 is at 202. The blank at the end of many expected texts proves that the value stops there.
    auto at = [&](int row, int col, std::size_t n) { return s.substr(row * 81 + col, n); };
    EXPECT_EQ(at(0, 26, 29), "KORVEX CONFIGURATION SETTINGS");
    EXPECT_EQ(at(2, 1, 31), "Default VIN: 1G2NE27R1GC100001 ");
    EXPECT_EQ(at(2, 40, 24), "Printer page length: 66 ");
    EXPECT_EQ(at(4, 1, 19), "Vehicle port: Lpt2 ");
    EXPECT_EQ(at(4, 40, 19), "Printer port: Lpt1 ");
    EXPECT_EQ(at(6, 1, 29), "Data directory path: D:\\CARS ");
    EXPECT_EQ(at(8, 1, 16), "Report subtitle:");
    EXPECT_EQ(at(9, 2, 6), "Bay 3 ");
    EXPECT_EQ(at(22, 0, 74),
              "CONFIGURE:  Communication  Directory  Exit  Length  Printer  Subtitle  Vin");
    // The casts keep codes above 7Fh from turning negative where char is signed. The divider in
    // column 39 starts in the top border, crosses the line in row 3 and ends in row 5, because the
    // path and subtitle below take the full width.
    EXPECT_EQ(static_cast<u8>(s[1 * 81 + 39]), 0xD1);
    EXPECT_EQ(static_cast<u8>(s[3 * 81 + 39]), 0xC5);
    EXPECT_EQ(static_cast<u8>(s[5 * 81 + 39]), 0xC1);
    EXPECT_EQ(static_cast<u8>(s[7 * 81 + 0]), 0xC7);
    EXPECT_EQ(static_cast<u8>(s[10 * 81 + 78]), 0xBC);
    // Values in inverse, labels not.
    for (auto [row, col] : {std::pair{2, 14}, {2, 61}, {4, 15}, {4, 54}, {6, 22}, {9, 2}})
        EXPECT_EQ(b.keys.attr_at(0, row, col), 0x70) << row << "," << col;
    // Normal text is 07h; the inverse 70h of the values has its two colour halves exchanged.
    EXPECT_EQ(b.keys.attr_at(0, 2, 1), 0x07);
}

// Choosing the port that is already set counts as no change. The scripts hold no answer to the
// UPDATE question, and the count of created files shows that nothing was written behind the user's
// back.
TEST(ConfigureScreen, NoChangeAsksNothingAndWritesNothing) {
    struct Case {
        const char* what;
        const char* keys;
    } cases[] = {
        {"Exit at once", "e"},
        {"the same vehicle port again", "c2e"},
        {"the same printer port again", "p1e"},
    };
    for (const Case& c : cases) {
        ConfigureBench b;
        b.keys.type(c.keys);
        b.run();
        EXPECT_FALSE(b.keys.was_shown("UPDATE:")) << c.what;
        EXPECT_EQ(b.dos.creates, 0) << c.what;
    }
}

// Accepted lengths run from 25 to the two-digit maximum 99; 24 and 25 test the lower edge from
// both sides.
TEST(ConfigureScreen, PageLengthRange) {
    struct Case {
        const char* typed;
        bool accepted;
    } cases[] = {{"9", false}, {"24", false}, {"00", false}, {"25", true}, {"99", true}};
    for (const Case& c : cases) {
        ConfigureBench b;
        b.keys.type("l");
        b.keys.type(c.typed);
        b.keys.enter();
        if (!c.accepted) {
            b.keys.type("x");  // only Esc leaves the message
            b.keys.esc();
            b.keys.esc();  // leaves the dialog shown again
        }
        // The answer is queued just for an accepted length. After a refusal nothing has changed,
        // no question follows, and the y would be left over.
        b.keys.type("e");
        if (c.accepted) b.keys.type("y");
        b.run();
        EXPECT_EQ(b.keys.was_shown("ERROR=> VALUE IS OUT OF RANGE!"), !c.accepted) << c.typed;
        // A refused length leaves 66 both in the file and in the running state.
        const u8 expected = c.accepted ? static_cast<u8>(std::stoi(c.typed)) : 66;
        EXPECT_EQ(b.file("GMDFLT.DAT")[cfg::kPageLength], expected) << c.typed;
        EXPECT_EQ(b.st.page_length, expected) << c.typed;
    }
}

// The message for 16 characters returns to the dialog, and the second VIN is typed in full. It
// ends up stored without remains of the first attempt.
TEST(ConfigureScreen, VinNeedsSeventeenCharactersAndIsStoredInUpperCase) {
    ConfigureBench b;
    b.keys.type("v");
    b.keys.type("1g1yy2186h510000");  // 16
    b.keys.enter();
    b.keys.esc();
    b.keys.type("1g1yy2186h5100001");
    b.keys.enter();
    b.keys.type("ey");
    b.run();
    EXPECT_TRUE(b.keys.was_shown("ERROR=> 17 DIGITS MUST BE ENTERED!"));
    EXPECT_EQ(b.vin_in_file(), "1G1YY2186H5100001");
    // The VIN of this run stays: the default is taken only at start-up.
    EXPECT_STREQ(b.st.vin.data(), "2G1WL54T4R9100002");
    const auto f = b.file("GMDFLT.DAT");
    // The rewritten file must still pass the program's own check of a configuration file.
    EXPECT_TRUE(check_configuration_bytes(f.data(), f.size()).ok());
}

// Both text dialogs are left with a part of an entry typed. Neither part may count as a change, so
// Exit ends the screen without a question.
TEST(ConfigureScreen, EscInATextDialogKeepsTheValue) {
    ConfigureBench b;
    b.keys.type("v1G1YY");
    b.keys.esc();
    b.keys.type("d");
    b.keys.type("c:\\x");
    b.keys.esc();
    b.keys.type("e");
    b.run();
    EXPECT_FALSE(b.keys.was_shown("UPDATE:"));
    EXPECT_EQ(b.dos.creates, 0);
}

// Esc drops the entry being typed and goes back to the value last accepted in this visit, not to
// the one in the file. The first VIN therefore still raises the question and is saved.
TEST(ConfigureScreen, EscKeepsAnEarlierChangeOfThisVisit) {
    ConfigureBench b;
    b.keys.type("v1G1YY2186H5100001");
    b.keys.enter();
    b.keys.type("v2G");  // typed over the new VIN, then abandoned
    b.keys.esc();
    b.keys.type("ey");
    b.run();
    EXPECT_EQ(b.vin_in_file(), "1G1YY2186H5100001");
}

TEST(ConfigureScreen, PathInUpperCaseAndEmptyPathMeansTheStartDirectory) {
    ConfigureBench b;
    b.keys.type("d");
    b.keys.type("c:\\shop\\data");
    b.keys.enter();
    b.keys.type("ey");
    b.run();
    auto f = b.file("GMDFLT.DAT");
    EXPECT_STREQ(reinterpret_cast<const char*>(&f[cfg::kDataDir]), "C:\\SHOP\\DATA");
    EXPECT_STREQ(b.st.data_dir.data(), "C:\\SHOP\\DATA");

    // A second visit on the same bench now finds C:\SHOP\DATA in the file. Enter with nothing
    // typed is an entry of its own here and empties the path.
    b.keys.type("d");
    b.keys.enter();
    b.keys.type("ey");
    b.run();
    f = b.file("GMDFLT.DAT");
    EXPECT_EQ(f[cfg::kDataDir], 0);
    // The whole file is compared, so the bytes behind the terminator must be cleared too; remains
    // of the longer old path would show up here.
    EXPECT_EQ(std::vector<u8>(f.begin(), f.end()), shipped_config());
    // The file keeps the empty path, while the running state gets the directory it stands for.
    EXPECT_STREQ(b.st.data_dir.data(), "\\KVX");
}

TEST(ConfigureScreen, SubtitleTakesAnyCharacterAndIsWrittenByteExact) {
    ConfigureBench b;
    b.keys.type("s");
    b.keys.type("Joe's [Bay 3]; \"best\"");
    b.keys.enter();
    b.keys.type("ey");
    b.run();
    ConfigurationValues v;
    v.subtitle = "Joe's [Bay 3]; \"best\"";
    // The expected image is built separately from the values, so a change of case, a lost quote or
    // a stray byte anywhere in the file fails the comparison.
    const auto expected = configuration_bytes(v);
    EXPECT_EQ(b.file("GMDFLT.DAT"), std::vector<u8>(expected.begin(), expected.end()));
    EXPECT_STREQ(b.st.report_subtitle.data(), "Joe's [Bay 3]; \"best\"");
}

// Port choices go into the running state as they are made, and answering No does not take them
// back. Page length and VIN wait for Yes. The stored numbers start at 0, so item 3 gives 2 and
// item 4 gives 3.
TEST(ConfigureScreen, NoKeepsTheFileButPortsStayInForce) {
    ConfigureBench b;
    b.keys.type("c3");  // Lpt3
    b.keys.type("p4");  // Com1
    b.keys.type("l50");
    b.keys.enter();
    b.keys.type("v");
    b.keys.type("1G1YY2186H5100001");
    b.keys.enter();
    b.keys.type("en");
    b.run();
    EXPECT_TRUE(b.keys.was_shown("UPDATE:  Yes  No"));
    EXPECT_EQ(b.dos.creates, 0);
    EXPECT_EQ(b.file("GMDFLT.DAT"), shipped_config());
    EXPECT_EQ(b.st.vehicle_port, 2);
    EXPECT_EQ(b.st.printer_port, 3);
    EXPECT_EQ(b.st.page_length, 66);
}

// Screens are numbered by the waits for a key: 0 is the Configure menu and 1 the port menu, so the
// result of the choice is first visible on 2.
TEST(ConfigureScreen, PortsShowAtOnce) {
    ConfigureBench b;
    b.keys.type("c3");
    b.keys.type("e");
    b.keys.type("n");
    b.run();
    // At the next wait after the choice (the Configure menu again) Lpt3 stands at (4, 15).
    EXPECT_EQ(b.keys.screen(2).substr(4 * 81 + 15, 4), "Lpt3");
    EXPECT_EQ(b.st.vehicle_port, 2);
}

// A file that fails its checks gives no values at all, not even those fields that are still
// readable. The message is acknowledged with Esc and the command ends normally, with the status
// back at OK.
TEST(ConfigureScreen, MissingOrDamagedFileShowsOnlyTheLabels) {
    struct Case {
        const char* what;
        // Changes the stored file before the run; a null function stands for the missing file.
        std::function<void(std::vector<u8>&)> damage;
        const char* message;
    } cases[] = {
        {"missing", nullptr, "ERROR=> CANNOT FIND GMDFLT.DAT"},
        {"wrong identity", [](auto& f) { f[0] = 'X'; }, "ERROR=> FILE ID MISMATCH IN GMDFLT.DAT"},
        {"truncated", [](auto& f) { f.resize(100); }, "ERROR=> DATA ERROR IN GMDFLT.DAT"},
        {"vehicle port out of range", [](auto& f) { f[cfg::kVehiclePort] = 7; },
         "ERROR=> DATA ERROR IN GMDFLT.DAT"},
    };
    for (const Case& c : cases) {
        ConfigureBench b;
        if (c.damage)
            c.damage(b.dos.tools["GMDFLT.DAT"]);
        else
            b.dos.tools.erase("GMDFLT.DAT");
        // Taken after the damage, so the later comparison proves that the screen neither repairs
        // nor recreates the file.
        const auto before = b.dos.tools;
        b.keys.esc();
        EXPECT_EQ(b.run(), 0) << c.what;
        EXPECT_TRUE(b.keys.was_shown(c.message)) << c.what;
        EXPECT_EQ(b.keys.screen(0).substr(2 * 81 + 1, 13), "Default VIN: ") << c.what;
        EXPECT_EQ(b.dos.tools, before) << c.what;
        // Also holds for the case with port 7 in the file: the bad value does not reach the
        // running state.
        EXPECT_EQ(b.st.vehicle_port, 1) << c.what;
        EXPECT_EQ(b.st.status, kStatusOk) << c.what;
    }
}

// Applying the settings does not depend on saving them. The page length becomes 33 for this run
// although the disk still holds the shipped file, and the partly written copy has to be removed.
TEST(ConfigureScreen, FailedWriteKeepsTheOldFileAndTheSettingsApplyAnyway) {
    ConfigureBench b;
    b.dos.writes_store_nothing = true;
    b.keys.type("l33");
    b.keys.enter();
    b.keys.type("ey");
    b.keys.esc();  // acknowledges DISK FULL
    b.run();
    EXPECT_TRUE(b.keys.was_shown("ERROR=> DISK FULL"));
    EXPECT_EQ(b.st.page_length, 33);
    EXPECT_EQ(b.file("GMDFLT.DAT"), shipped_config());
    EXPECT_EQ(b.dos.tools.size(), 1u) << "no new or old copy left behind";
}

// Saving sets the old file aside as GMDFLT.OLD and then moves GMDFLT.NEW into its place. When the
// second step fails, both copies must survive, because neither stands under the real name any
// more.
TEST(ConfigureScreen, BothCopiesStayWhenTheNewFileCannotTakeTheOldOnesPlace) {
    ConfigureBench b;
    b.dos.renames_that_work = 1;  // the old file is set aside, then nothing moves
    b.keys.type("l33");
    b.keys.enter();
    b.keys.type("ey");
    b.keys.esc();  // acknowledges the refused rename
    b.run();
    auto changed = shipped_config();
    // The expected new file differs from the shipped one in this single byte: saving one setting
    // leaves the rest untouched.
    changed[cfg::kPageLength] = 33;
    EXPECT_EQ(b.file("GMDFLT.OLD"), shipped_config());
    EXPECT_EQ(b.file("GMDFLT.NEW"), changed);
}

// Without a rename service the file is written in place. Both ways must end with the same bytes, a
// single file and its real name as the current one, not the name of a helper copy.
TEST(ConfigureScreen, SavedThroughANewFileOrInPlace) {
    for (bool has_rename : {true, false}) {
        ConfigureBench b;
        b.dos.has_rename = has_rename;
        b.keys.type("l33");
        b.keys.enter();
        b.keys.type("ey");
        b.run();
        auto expected = shipped_config();
        expected[cfg::kPageLength] = 33;
        EXPECT_EQ(b.file("GMDFLT.DAT"), expected) << has_rename;
        EXPECT_EQ(b.dos.tools.size(), 1u) << has_rename;
        EXPECT_STREQ(b.st.current_filename.data(), "GMDFLT.DAT") << has_rename;
    }
}

}  // namespace
}  // namespace korvex
