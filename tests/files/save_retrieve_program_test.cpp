// Save and Retrieve through the keys of the whole program: round trips to the
// byte, the vehicle and system a file brings back, the overwrite question,
// refused files that change nothing, and the store that is too small.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "files_program.h"

namespace korvex {
namespace {

using test::buffer_file;
using test::file_text;
using test::from_disk;

TEST(SaveRetrieveProgram, BufferFileComesBackAndGoesOutByteForByte) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const DataFile run1 = buffer_file(40, 16);
    run.put_file("RUN1.GDF", file_text(run1));
    const auto r =
        run.run(from_disk("key r\ndump\nkey Enter\ndump\n"
                          "key s\ndump\nkey b\ndump\ntype run2\nkey Enter\ndump\n"));
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.dumps.size(), 6u);
    EXPECT_EQ(r.dumps[0][0].substr(0, 21), "Available Data Files:");
    EXPECT_EQ(r.dumps[0][1].substr(0, 4), "RUN1");
    EXPECT_EQ(r.dumps[0][23].substr(0, 11), "Retrieve...");
    // Back on the disk screen with the file's vehicle in the header.
    EXPECT_EQ(r.dumps[1][0].substr(37, 7), "KORVEX ");
    EXPECT_NE(r.dumps[1][2].find("1986 PONTIAC"), std::string::npos) << r.dump_text(1);
    EXPECT_EQ(r.dumps[1][6].substr(31, 16), "DISK INFORMATION");
    EXPECT_EQ(r.dumps[2][22].substr(0, 20), "SAVE:  Buffer  Frame");
    EXPECT_EQ(r.dumps[2][23].substr(0, 38), "Save entire contents of capture buffer");
    EXPECT_EQ(r.dumps[3][23].substr(0, 7), "Save...");
    EXPECT_EQ(r.dumps[3][21].substr(0, 9), "FILENAME:");

    EXPECT_EQ(run.read_file("RUN2.GDF"), file_text(run1));
    EXPECT_FALSE(run.exists("RUN2.GD$"));
    EXPECT_FALSE(run.exists("RUN2.GD~"));

    const ProgramState& st = run.state();
    EXPECT_EQ(std::string(st.system_id.data()), "GM6PFI4");
    EXPECT_EQ(std::string(st.vin.data()), "1G2PF37R6GP200002");
    EXPECT_EQ(st.frame_length, 8);  // the file's, not the definition's one byte
    EXPECT_EQ(st.record_length, 40);
    EXPECT_EQ(st.prestore_length, 16);
    EXPECT_EQ(st.browse_pos, 16);
    // The trigger frame is on screen.
    EXPECT_EQ(std::vector<u8>(st.current_frame.begin(), st.current_frame.begin() + 8),
              std::vector<u8>(run1.frame(16).begin(), run1.frame(16).end()));
    EXPECT_EQ(st.vehicle_data_unsaved, 0);
}

// A frame file from the trigger frame, retrieved again: its frame stands in
// slot 0 as just captured, so a buffer save writes the ring from slot 1 on.
TEST(SaveRetrieveProgram, FrameFileAndARingWrittenFromTheMiddle) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    const DataFile run1 = buffer_file(20, 4);
    run.put_file("RUN1.GDF", file_text(run1));
    const auto r =
        run.run(from_disk("key r\nkey Enter\nkey s\nkey f\ntype one\nkey Enter\n"
                          "key r\ntype one\nkey Enter\nkey s\nkey b\ntype ring\nkey "
                          "Enter\n"));
    EXPECT_EQ(r.exit_code, 0);
    const std::string one = run.read_file("ONE.GDF");
    ASSERT_EQ(one.size(), 37u + 8u + 2u);
    EXPECT_EQ(static_cast<u8>(one[0]), kFrameFileKind);
    EXPECT_EQ(one.substr(37, 8), file_text(run1).substr(45 + 4 * 8, 8));  // frame P = 4
    EXPECT_EQ(one.substr(45), std::string(2, '\0'));

    DataFile ring;
    ASSERT_TRUE(parse_data_file(test::frame_bytes(run.read_file("RING.GDF")), ring).ok());
    ASSERT_EQ(ring.frame_count(), 20u);
    const std::vector<u8> frame(one.begin() + 37, one.begin() + 45), empty(8, 0);
    for (std::size_t i = 0; i < 20; ++i) {
        const std::vector<u8> got(ring.frame(i).begin(), ring.frame(i).end());
        EXPECT_EQ(got, i == 3 ? frame : empty) << "frame " << i;  // slots 1..3, 0, 4..19
    }
    EXPECT_EQ(run.state().capture_write_pos, 1);
}

TEST(SaveRetrieveProgram, ExistingNameAsksAbortOrOverwrite) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    run.put_file("KEEP.GDF", "old bytes");
    // Abort asks for a name again; Esc there leaves with nothing written.
    auto r = run.run(
        from_disk("key s\nkey b\ntype keep\nkey Enter\ndump\nkey a\ndump\nkey Esc\ndump\n"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.dumps[0][22].substr(0, 23), "FILE:  Abort  Overwrite");
    EXPECT_EQ(r.dumps[0][24].substr(12, 32), "FILE BY THIS NAME ALREADY EXISTS");
    EXPECT_EQ(r.dumps[1][23].substr(0, 7), "Save...");
    EXPECT_EQ(r.dumps[2][22].substr(0, 5), "DISK:");
    EXPECT_EQ(run.read_file("KEEP.GDF"), "old bytes");

    r = run.run(from_disk("key s\nkey f\ntype keep\nkey Enter\nkey o\n"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(run.read_file("KEEP.GDF").size(), 37u + 8u + 2u);
}

// Each refused file leaves the retrieved GOOD.GDF as it was: its system,
// and its frames, which a buffer save writes out again unchanged.
TEST(SaveRetrieveProgram, RefusedFilesChangeNothing) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    auto patched = [](std::size_t at, char to) {
        std::string s = file_text(buffer_file(20, 4));
        s[at] = to;
        return s;
    };
    const std::string good = file_text(buffer_file(20, 4));
    std::string derm31 = file_text(buffer_file(20, 4));
    derm31.replace(37, 2, std::string("\xED\xED\x1F\x00", 4) + std::string(31, '\x01'));
    const Case cases[] = {
        {"kind byte", patched(0, '\x00'), "FILE ID MISMATCH IN BAD.GDF"},
        {"frame length 0", patched(35, '\x00'), "FILE ID MISMATCH IN BAD.GDF"},
        {"frame length 101", patched(35, 101), "FILE ID MISMATCH IN BAD.GDF"},
        {"31 DERM bytes", derm31, "FILE ID MISMATCH IN BAD.GDF"},
        {"truncated", good.substr(0, good.size() - 1), "DATA ERROR IN BAD.GDF"},
        {"damaged buffer marker", patched(39, '\x00'), "DATA ERROR IN BAD.GDF"},
        {"unknown system", patched(4, 'X'), "DATA ERROR IN MASTER DDF FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ProgramRun run;
        test::put_vin_tools(run);
        run.put_file("GOOD.GDF", file_text(buffer_file(30, 5)));
        run.put_file("BAD.GDF", c.bytes);
        const auto r =
            run.run(from_disk("key r\ntype GOOD\nkey Enter\nkey r\ntype BAD\nkey Enter\ndump\n"
                              "key Esc\nkey s\nkey b\ntype AFTER\nkey Enter\n"));
        EXPECT_EQ(r.exit_code, 0);
        ASSERT_GE(r.dumps.size(), 1u);
        EXPECT_EQ(r.dumps[0][24].substr(0, 8), "ERROR=> ");
        EXPECT_EQ(r.dumps[0][24].substr(8, std::string(c.message).size()), c.message);
        const ProgramState& st = run.state();
        EXPECT_EQ(std::string(st.system_id.data()), "GM6PFI4");
        EXPECT_EQ(st.current_frame[0], 5);
        EXPECT_EQ(run.read_file("AFTER.GDF"), run.read_file("GOOD.GDF"));
    }
}

// A data directory on another drive, its letter and path in either case (DOS
// takes both): Retrieve reads from it and Save writes to it, never to the
// start directory or the drive's current directory.
TEST(SaveRetrieveProgram, DataDirectoryOnAnotherDriveInEitherCase) {
    for (const char* data_dir : {"D:\\DATA", "d:\\DATA", "d:\\data"}) {
        SCOPED_TRACE(data_dir);
        test::ProgramRun run;
        test::put_vin_tools(run);
        ConfigurationValues cfg;
        cfg.data_dir = data_dir;
        const auto c = configuration_bytes(cfg);
        run.put_file("GM_TOOLS/GMDFLT.DAT", std::string(c.begin(), c.end()));
        run.make_dir("DRIVE_D/DATA");
        run.dos_options().drives['D'] = run.dir() + "/DRIVE_D";
        const DataFile run1 = buffer_file(20, 4);
        run.put_file("DRIVE_D/DATA/RUN1.GDF", file_text(run1));
        run.put_file("DRIVE_D/RUN1.GDF", "the drive's root, not the data directory");
        run.put_file("RUN1.GDF", "the start directory, not the data directory");
        const auto r = run.run(
            from_disk("dump\nkey r\ntype RUN1\nkey Enter\nkey s\nkey b\ntype RUN2\nkey Enter\n"));
        EXPECT_EQ(r.exit_code, 0);
        ASSERT_GE(r.dumps.size(), 1u);
        EXPECT_EQ(r.dumps[0][8].substr(21, 2), std::string(data_dir, 2));
        EXPECT_EQ(r.dumps[0][9].substr(21, 7), data_dir);
        EXPECT_EQ(std::string(run.state().system_id.data()), "GM6PFI4");
        EXPECT_EQ(run.read_file("DRIVE_D/DATA/RUN2.GDF"), file_text(run1));
        EXPECT_FALSE(run.exists("DRIVE_D/RUN2.GDF"));
        EXPECT_FALSE(run.exists("RUN2.GDF"));
    }
}

TEST(SaveRetrieveProgram, MoreFramesThanTheMemoryHolds) {
    test::ProgramRun run;
    test::put_vin_tools(run);
    run.pc().set_free_memory_paragraphs(4096);  // 64 KiB: 8192 frames of 8 bytes
    run.put_file("BIG.GDF", file_text(buffer_file(9000, 16)));
    const auto r = run.run(
        from_disk("key r\nkey Enter\ndump\nkey x\nkey Esc\nkey s\nkey b\ntype CUT\nkey Enter\n"));
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0][24].substr(0, 27), "ERROR=> Not enough memory: ");
    EXPECT_EQ(r.dumps[0][24].substr(27, 26), "8192 of 9000 frames loaded");
    EXPECT_EQ(r.dumps[0][24].substr(59, 21), "PRESS \"Esc\" TO RESUME");
    EXPECT_EQ(run.state().record_length, 8192);
    DataFile cut;
    ASSERT_TRUE(parse_data_file(test::frame_bytes(run.read_file("CUT.GDF")), cut).ok());
    ASSERT_EQ(cut.frame_count(), 8192u);
    EXPECT_EQ(cut.frame(8191)[0], static_cast<u8>(8191));
    EXPECT_GE(r.beeps, 2);  // the message, and the x that is not Esc
}

// A system with an air-bag module (GMDPFI4 of the shipped definitions): its
// DERM bytes come back from the file and go out again, in frame and buffer files.
TEST(SaveRetrieveProgram, DermDataRoundTrips) {
    test::ProgramRun run;
    if (!run.put_shipped_tools()) GTEST_SKIP() << "no shipped GM_TOOLS in this build";
    DataFile buffer = buffer_file(20, 4, 63);
    std::memcpy(buffer.definition_name.data(), "GMDPFI4.DDF", 11);
    buffer.derm_data = true;
    // 23 bytes as the module sends them; byte 10 carries current code bits.
    buffer.derm_code_bytes.assign(23, 0);
    buffer.derm_code_bytes[10] = 0x01;
    run.put_file("DERM1.GDF", file_text(buffer));
    const auto r = run.run(test::kToMainMenu +
                           "key d\nkey r\ntype DERM1\nkey Enter\n"
                           "key s\nkey b\ntype DERM2\nkey Enter\nkey s\nkey f\ntype DERM3\n"
                           "key Enter\nkey e\n" +
                           test::kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(run.read_file("DERM2.GDF"), file_text(buffer));
    DataFile frame;
    ASSERT_TRUE(parse_data_file(test::frame_bytes(run.read_file("DERM3.GDF")), frame).ok());
    EXPECT_EQ(frame.kind, kFrameFileKind);
    EXPECT_EQ(frame.derm_code_bytes, buffer.derm_code_bytes);
    EXPECT_EQ(std::vector<u8>(frame.frames),
              std::vector<u8>(buffer.frame(4).begin(), buffer.frame(4).end()));
    EXPECT_EQ(run.state().has_derm, 1);
    // Leaving the disk screen made the code lists from the file's bytes.
    EXPECT_EQ(run.state().derm_current_count, 1);
}

}  // namespace
}  // namespace korvex
