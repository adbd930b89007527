// The file list over the in-memory DOS: what the search finds, how the names
// are kept in file_list, and a search that fails.
#include "files/file_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/memory_dos.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

// Queued keys; row 24 as it stood at each read.
struct PromptKeys : test::QueueKeyboard {
    explicit PromptKeys(const platform::TextVideo& v) : video(v) {}
    platform::Key read_key() override {
        std::string s;
        for (int c = 0; c < platform::kCols; ++c) s += static_cast<char>(video.read_cell(24, c).ch);
        prompts.push_back(s);
        return QueueKeyboard::read_key();
    }
    const platform::TextVideo& video;
    std::vector<std::string> prompts;
};

// Declaration order matters: pf refers to the video, keys, machine and dos above it, and cx to
// state and pf, so those must be built first.
struct ListBench {
    platform::TextVideo video;
    PromptKeys keys{video};
    platform::InertMachine machine;
    test::InMemoryDos dos;
    platform::Platform pf{video, keys, machine, dos};
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    Context cx{*state, pf};

    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < platform::kCols; ++c) s += static_cast<char>(video.read_cell(r, c).ch);
        return s;
    }
    // An entry takes 9 bytes, up to 8 characters and a zero byte at which the string ends. Entry 2
    // begins at byte 18.
    std::string entry(int i) const {
        return reinterpret_cast<const char*>(&state->file_list[static_cast<std::size_t>(i) * 9]);
    }
};

TEST(FileList, DataFilesOnlySortedIntoTheirEntries) {
    ListBench b;
    auto& data = b.dos.directory("C:\\DATA");
    for (const char* name : {"RUN9.GDF", "RUN10.GDF", "NOTES.TXT", "A0.GDF", "AB12CD34.GDF"})
        data[name] = {1};
    // The state names no data directory here, so the search goes by the current directory of the
    // in-memory DOS.
    b.dos.change_directory("\\DATA");
    EXPECT_EQ(list_data_files(b.cx), kStatusOk);
    ASSERT_EQ(b.state->file_list_count, 4);
    EXPECT_EQ(b.entry(0), "A0");
    EXPECT_EQ(b.entry(1), "AB12CD34");
    EXPECT_EQ(b.entry(2), "RUN10");
    EXPECT_EQ(b.entry(3), "RUN9");
    EXPECT_EQ(b.state->file_list[9 * 1 + 8], 0);  // 8 characters, then the zero byte
    EXPECT_EQ(b.row(0).substr(0, 21), "Available Data Files:");
    // Names stand 10 columns apart, so four take 3 * 10 + 8 = 38 characters, the last one padded
    // to 8.
    EXPECT_EQ(b.row(1).substr(0, 38), "A0        AB12CD34  RUN10     RUN9    ");
}

TEST(FileList, AFailedSearchIsDirectoryPathNotFound) {
    ListBench b;
    b.dos.directory("C:\\DATA")["RUN1.GDF"] = {1};
    b.dos.change_directory("\\DATA");
    // Removed after it became current, so the search itself fails; a directory that is merely
    // empty gets a different message.
    b.dos.remove_directory("\\DATA");  // gone under the program
    // Queued beforehand, since list_data_files() waits for a key at the error message; Esc there
    // makes the result kStatusCancelled.
    b.keys.esc();
    EXPECT_EQ(list_data_files(b.cx), kStatusCancelled);
    ASSERT_EQ(b.keys.prompts.size(), 1u);
    EXPECT_EQ(b.keys.prompts[0].substr(0, 32), "ERROR=> DIRECTORY PATH NOT FOUND");
    EXPECT_EQ(b.state->file_list_count, 0);
}

}  // namespace
}  // namespace korvex
