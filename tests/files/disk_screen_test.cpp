// The disk screen's drive: the letter data_dir begins with, as typed, and the
// free space of that drive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/disk_menu.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

class SpaceDos : public test::NoDos {
  public:
    std::vector<int> asked;
    std::uint8_t drive = 2;
    std::uint8_t current_drive() override { return drive; }
    int disk_space(std::uint8_t d, platform::DiskSpace& s) override {
        asked.push_back(d);
        s = {1, 3, 512, 100};  // 1536 bytes free
        return 0;
    }
};

// Keys for the menu; row 8 and 10 of the screen at the first wait.
struct RowsAtKeys : test::QueueKeyboard {
    explicit RowsAtKeys(const platform::TextVideo& v) : video(v) {}
    platform::Key read_key() override {
        if (rows.empty())
            for (int r : {8, 10}) {
                std::string s;
                for (int c = 0; c < platform::kCols; ++c)
                    s += static_cast<char>(video.read_cell(r, c).ch);
                rows.push_back(s);
            }
        return QueueKeyboard::read_key();
    }
    const platform::TextVideo& video;
    std::vector<std::string> rows;
};

TEST(DiskScreen, DriveLetterAndItsFreeSpace) {
    struct Case {
        const char* data_dir;
        std::uint8_t current;
        const char* shown;
        int asked;  // 1 = A
    } cases[] = {
        {"d:\\DATA", 2, "d:", 4},                          // lower case as typed, drive D asked
        {"B:\\RUNS", 2, "B:", 2}, {"\\DATA", 2, "C:", 3},  // no drive: the current one
        {"K:\\DATA", 0, "A:", 1},                          // beyond J: the current one
        {"\\DATA", 11, "?:", -1},  // a current drive beyond J: nothing to ask
    };
    for (const auto& c : cases) {
        platform::TextVideo video;
        RowsAtKeys keys(video);
        platform::InertMachine machine;
        SpaceDos dos;
        dos.drive = c.current;
        platform::Platform pf{video, keys, machine, dos};
        auto st = std::make_unique<ProgramState>();
        Context cx{*st, pf};
        const std::string dir = c.data_dir;
        std::copy(dir.begin(), dir.end(), st->data_dir.begin());
        keys.push(0x12, 'e');  // Exit
        disk_menu(cx);
        ASSERT_EQ(keys.rows.size(), 2u) << c.data_dir;
        EXPECT_EQ(keys.rows[0].substr(21, 2), c.shown) << c.data_dir;
        if (c.asked < 0) {
            EXPECT_TRUE(dos.asked.empty()) << c.data_dir;
            EXPECT_EQ(keys.rows[1].substr(21, 12), "0 bytes free") << c.data_dir;
        } else {
            EXPECT_EQ(dos.asked, std::vector<int>{c.asked}) << c.data_dir;
            EXPECT_EQ(keys.rows[1].substr(21, 15), "1536 bytes free") << c.data_dir;
        }
    }
}

}  // namespace
}  // namespace korvex
