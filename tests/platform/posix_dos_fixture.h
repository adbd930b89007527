// A temporary start directory with helpers to make and read Linux files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/posix/posix_dos.h"

namespace korvex::test {

// Gives each test an empty directory of its own and deletes the whole tree afterwards. SetUp fills
// root before the test body runs, and options, touch, slurp and has all build on it. Those last
// three go straight to the host's files and so need the exact case, while write_text and read_text
// go through an open DOS handle and move its position.
class DosDir : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvex-dos-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        // Symbolic links are resolved so that root can be compared with the directory PosixDos
        // reports.
        root = std::filesystem::canonical(tmpl).string();
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    platform::PosixDosOptions options() const {
        platform::PosixDosOptions o;
        o.start_dir = root;
        return o;
    }
    void touch(const std::string& rel, const std::string& bytes = "x") const {
        auto p = std::filesystem::path(root) / rel;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream is closed at the end of this statement, so the bytes are on file
        // before any DOS call.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string slurp(const std::string& rel) const {
        std::ifstream in(std::filesystem::path(root) / rel, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        // A missing file gives "" just as an empty one does; has tells them apart.
        return s.str();
    }
    bool has(const std::string& rel) const {
        return std::filesystem::exists(std::filesystem::path(root) / rel);
    }

    static int write_text(platform::Dos& dos, std::uint16_t h, const std::string& s) {
        std::uint16_t done = 0;
        // The count is 16 bits wide, so s must not exceed 65535 bytes.
        return dos.write(h, reinterpret_cast<const std::uint8_t*>(s.data()),
                         static_cast<std::uint16_t>(s.size()), done);
    }
    static std::string read_text(platform::Dos& dos, std::uint16_t h) {
        std::uint8_t buf[512];
        std::uint16_t done = 0;
        EXPECT_EQ(dos.read(h, buf, sizeof buf, done), 0);
        return std::string(reinterpret_cast<char*>(buf), done);
    }

    std::string root;
};

}  // namespace korvex::test
