// DOS file services over a temporary directory: names, drives, directories,
// searches and the DOS error numbers.
#include <unistd.h>

#include <climits>
#include <set>

#include "posix_dos_fixture.h"

namespace korvex::test {
namespace {

using platform::OpenMode;
using platform::PosixDos;
namespace dos_error = platform::dos_error;

// Runs PosixDos against files in a temporary directory and checks both sides of each call: the DOS
// return code with its output arguments, and the host file read back by slurp and has. Each test
// builds its own PosixDos from options(), after changing the start directory, drives or clock
// where these matter. A return of 0 is success and other values are DOS error numbers. Handles are
// closed before the host file is looked at, so the check sees what the DOS calls left on disk.
class PosixDosFiles : public DosDir {};

TEST_F(PosixDosFiles, StartsInTheStartDirectoryOnDriveC) {
    PosixDos dos(options());
    // Drive numbers count from 0 for A here, so 2 is C and 3 is D. disk_space uses the other DOS
    // numbering, where 0 is the current drive and 3 is C.
    EXPECT_EQ(dos.current_drive(), 2);
    std::string cwd;
    ASSERT_EQ(dos.current_directory(2, cwd), 0);
    // DOS reports a current directory without its leading backslash, so /tmp/x is expected as
    // tmp\x. The letters keep the case they have on disk.
    std::string expected = root.substr(1);
    for (auto& c : expected)
        if (c == '/') c = '\\';
    EXPECT_EQ(cwd, expected);
}

TEST_F(PosixDosFiles, NamesMatchAnyCaseAndNewFilesAreUpperCase) {
    touch("Sub/Data.gdf", "old");
    PosixDos dos(options());
    std::uint16_t h = 0;
    for (const char* name : {"SUB\\DATA.GDF", "sub/data.gdf", "Sub\\dAtA.GdF"}) {
        ASSERT_EQ(dos.open(name, OpenMode::kRead, h), 0) << name;
        EXPECT_EQ(read_text(dos, h), "old");
        dos.close(h);
    }
    // Creating an existing name truncates that file instead of adding another.
    ASSERT_EQ(dos.create("sub\\DATA.GDF", 0, h), 0);
    dos.close(h);
    EXPECT_EQ(slurp("Sub/Data.gdf"), "");
    // On a host that tells case apart, a create with the caller's spelling would leave a second
    // file beside Sub/Data.gdf.
    EXPECT_FALSE(has("Sub/DATA.GDF"));
    ASSERT_EQ(dos.create("sub/new.txt", 0, h), 0);
    EXPECT_EQ(write_text(dos, h, "hello"), 0);
    dos.close(h);
    EXPECT_EQ(slurp("Sub/NEW.TXT"), "hello");
    // Long names are cut to 8.3 as DOS does.
    ASSERT_EQ(dos.create("longfilename.text", 0, h), 0);
    dos.close(h);
    EXPECT_TRUE(has("LONGFILE.TEX"));
}

TEST_F(PosixDosFiles, DirectoriesArePerDriveAndNeverTheProcesssOwn) {
    touch("A/B/file.txt");
    char before[PATH_MAX];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    auto opt = options();
    // D: is mapped onto A, so D:\B and a\b on C: are the same host directory, and file.txt can be
    // opened through either drive.
    opt.drives['D'] = root + "/A";
    PosixDos one(opt), two(opt);
    ASSERT_EQ(one.change_directory("a\\b"), 0);
    ASSERT_EQ(one.change_directory("D:\\B"), 0);  // changes D's directory, not the drive
    EXPECT_EQ(one.current_drive(), 2);
    std::uint16_t h = 0;
    EXPECT_EQ(one.open("FILE.TXT", OpenMode::kRead, h), 0);
    one.close(h);
    // Without a backslash after the colon the name is taken from D's current directory, B, which
    // gives A/B/file.txt. From D's root it would not be found.
    EXPECT_EQ(one.open("D:FILE.TXT", OpenMode::kRead, h), 0);
    one.close(h);
    // The second object is still in root, where there is no file.txt: current directories belong
    // to the object, not to the process.
    EXPECT_EQ(two.open("FILE.TXT", OpenMode::kRead, h), dos_error::kFileNotFound);
    std::string d_dir;
    ASSERT_EQ(one.current_directory(3, d_dir), 0);
    EXPECT_EQ(d_dir, "B");
    // D must be selected first, because a path without a drive letter acts on the current drive.
    // The first ".." goes from B to the root, and the second has nowhere to go.
    ASSERT_EQ(one.select_drive(3), 0);
    ASSERT_EQ(one.change_directory(".."), 0);
    ASSERT_EQ(one.current_directory(3, d_dir), 0);
    EXPECT_EQ(d_dir, "");
    EXPECT_EQ(one.change_directory(".."), dos_error::kPathNotFound);  // above the drive's root
    char after[PATH_MAX];
    ASSERT_NE(::getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
}

TEST_F(PosixDosFiles, AStartDirectoryTooDeepForDosGetsItsOwnDrive) {
    // Six parts of ten characters and five slashes make 65, already over DOS's 64 before the
    // length of root is added.
    std::string deep = "0123456789/0123456789/0123456789/0123456789/0123456789/0123456789";
    touch(deep + "/GM_TOOLS/GMDFLT.DAT");
    auto opt = options();
    opt.start_dir = root + "/" + deep;
    PosixDos dos(opt);
    // The test accepts any drive after C, so it does not depend on which letter is picked. The
    // start directory is that drive's root, hence the empty current directory.
    EXPECT_GE(dos.current_drive(), 3);
    std::string cwd;
    ASSERT_EQ(dos.current_directory(dos.current_drive(), cwd), 0);
    EXPECT_EQ(cwd, "");
    EXPECT_EQ(dos.change_directory("GM_TOOLS"), 0);
    std::uint16_t h = 0;
    EXPECT_EQ(dos.open("GMDFLT.DAT", OpenMode::kRead, h), 0);
    dos.close(h);
    // Nothing may become current that DOS could not name.
    PosixDos shallow(options());
    EXPECT_EQ(shallow.change_directory(deep), dos_error::kPathNotFound);
}

// A start directory of 55 DOS characters ("\" and 54) still has room for
// "\GM_TOOLS" within DOS's 64; from 56 on it gets a drive of its own, so
// GM_TOOLS can always be entered.
TEST_F(PosixDosFiles, GmToolsAlwaysFitsBelowTheStartDirectory) {
    const std::size_t base = root.size() - 1;  // "/tmp/korvex-dos-XXXXXX" without its "/"
    // 55 and 56 lie on either side of the point where a new drive is needed; 64 and 65 lie on
    // either side of the DOS path limit itself.
    for (std::size_t dos_length : {55u, 56u, 60u, 64u, 65u}) {
        SCOPED_TRACE(dos_length);
        // The path is padded with parts of at most eight characters. With base 21 and a length of
        // 55, three "/ABCDEFGH" parts give 27 characters, then "/" and five X give 33, and 21 + 33
        // + 1 for the leading backslash is 55.
        std::string rel;
        while (base + rel.size() + 9 < dos_length - 1) rel += "/ABCDEFGH";
        rel += "/" + std::string(dos_length - 1 - base - rel.size() - 1, 'X');
        ASSERT_EQ(base + rel.size() + 1, dos_length);
        touch(rel.substr(1) + "/GM_TOOLS/GMDFLT.DAT");
        auto opt = options();
        opt.start_dir = root + rel;
        PosixDos dos(opt);
        // Two truth values are compared, so the test fails both when a short path leaves C: and
        // when a long one stays there.
        EXPECT_EQ(dos.current_drive() == 2, dos_length <= 55) << int(dos.current_drive());
        EXPECT_EQ(dos.change_directory("GM_TOOLS"), 0);
        std::uint16_t h = 0;
        EXPECT_EQ(dos.open("GMDFLT.DAT", OpenMode::kRead, h), 0);
        dos.close(h);
    }
}

TEST_F(PosixDosFiles, ErrorNumbers) {
    touch("file.txt");
    touch("DIR/inner.txt");
    PosixDos dos(options());
    std::uint16_t h = 0;
    std::uint16_t done = 0;
    std::uint8_t buf[4];
    // A missing last part is "file not found", while a missing directory or an unmapped drive on
    // the way is "path not found".
    EXPECT_EQ(dos.open("MISSING.TXT", OpenMode::kRead, h), dos_error::kFileNotFound);
    EXPECT_EQ(dos.open("NODIR\\FILE.TXT", OpenMode::kRead, h), dos_error::kPathNotFound);
    EXPECT_EQ(dos.open("Q:\\FILE.TXT", OpenMode::kRead, h), dos_error::kPathNotFound);
    // A directory used as a file is refused with "access denied", in open and create here and in
    // remove below, though the name exists.
    EXPECT_EQ(dos.open("DIR", OpenMode::kRead, h), dos_error::kAccessDenied);
    EXPECT_EQ(dos.create("DIR", 0, h), dos_error::kAccessDenied);
    EXPECT_EQ(dos.create("A*.TXT", 0, h), dos_error::kPathNotFound);
    EXPECT_EQ(dos.change_directory("FILE.TXT"), dos_error::kPathNotFound);
    EXPECT_EQ(dos.change_directory(""), dos_error::kPathNotFound);
    EXPECT_EQ(dos.remove("MISSING.TXT"), dos_error::kFileNotFound);
    EXPECT_EQ(dos.remove("DIR"), dos_error::kAccessDenied);
    EXPECT_EQ(dos.read(99, buf, 4, done), dos_error::kInvalidHandle);
    EXPECT_EQ(dos.close(99), dos_error::kInvalidHandle);
    // Counted from 0, 16 is Q, the same unmapped drive as in the open above; 0 in the next check
    // is A.
    EXPECT_EQ(dos.select_drive(16), dos_error::kInvalidDrive);
    std::string cwd;
    EXPECT_EQ(dos.current_directory(0, cwd), dos_error::kInvalidDrive);
    // The mode given to open stays with the handle: a handle for writing cannot read, and one for
    // reading cannot write, even though the file itself allows both.
    ASSERT_EQ(dos.open("FILE.TXT", OpenMode::kWrite, h), 0);
    EXPECT_EQ(dos.read(h, buf, 4, done), dos_error::kAccessDenied);
    dos.close(h);
    ASSERT_EQ(dos.open("FILE.TXT", OpenMode::kRead, h), 0);
    EXPECT_EQ(dos.write(h, buf, 4, done), dos_error::kAccessDenied);
    dos.close(h);
    EXPECT_EQ(dos.remove("file.TXT"), 0);
    EXPECT_FALSE(has("file.txt"));
}

TEST_F(PosixDosFiles, HandlesRunOutAsOnDos) {
    touch("F.TXT");
    PosixDos dos(options());
    // The handles are left open on purpose until open fails. Since a set drops duplicates, a
    // handle given out twice would make its size fall short of the expected count.
    std::set<std::uint16_t> open;
    std::uint16_t h = 0;
    int rc = 0;
    while ((rc = dos.open("F.TXT", OpenMode::kRead, h)) == 0) open.insert(h);
    EXPECT_EQ(rc, dos_error::kTooManyOpenFiles);
    EXPECT_EQ(open.size(), PosixDos::kMaxHandles - 5);  // 0 to 4 are the standard handles
    EXPECT_FALSE(open.count(PosixDos::kPrinterHandle));
}

TEST_F(PosixDosFiles, SeekReadAndTheWriteOfNothing) {
    PosixDos dos(options());
    std::uint16_t h = 0;
    ASSERT_EQ(dos.create("S.DAT", 0, h), 0);
    ASSERT_EQ(write_text(dos, h, "0123456789"), 0);
    std::uint32_t pos = 0;
    ASSERT_EQ(dos.seek(h, 4, platform::SeekOrigin::kStart, pos), 0);
    EXPECT_EQ(pos, 4u);
    // The read asks for 512 bytes and gets the six from offset 4 to the end. The next seek counts
    // from the end, 10 - 3 = 7, so it does not depend on where this read stopped.
    EXPECT_EQ(read_text(dos, h), "456789");
    ASSERT_EQ(dos.seek(h, -3, platform::SeekOrigin::kEnd, pos), 0);
    EXPECT_EQ(pos, 7u);
    // Starting at 1 shows that the call really stores 0. The write at offset 7 then cuts the ten
    // bytes to "0123456".
    std::uint16_t done = 1;
    ASSERT_EQ(dos.write(h, nullptr, 0, done), 0);  // sets the end of the file here
    EXPECT_EQ(done, 0);
    dos.close(h);
    EXPECT_EQ(slurp("S.DAT"), "0123456");
    std::uint16_t info = 0xFFFF;
    ASSERT_EQ(dos.open("S.DAT", OpenMode::kRead, h), 0);
    ASSERT_EQ(dos.device_info(h, info), 0);
    // For a file the low bits hold the drive number, 2 for C, and bit 7, which marks a character
    // device, is clear.
    EXPECT_EQ(info, 2);  // a file on drive C:
    dos.close(h);
}

TEST_F(PosixDosFiles, FindFirstAndNextWithWildcards) {
    // The names are made out of order and in mixed case, so the lists below also show that results
    // come sorted and in upper case.
    touch("D/b.gdf", "12345");
    touch("D/A.GDF");
    touch("D/C.TXT");
    touch("D/longername.gdf");  // DOS cannot name it: not listed
    touch("D/.hidden.gdf");
    // The directory's name matches *.GDF too, so only the attribute argument decides whether it is
    // listed.
    std::filesystem::create_directories(root + "/D/SUB.GDF");
    PosixDos dos(options());
    ASSERT_EQ(dos.change_directory("D"), 0);
    // Collects one whole search. Any nonzero code ends the loop, so an error looks like an empty
    // list here; the exact codes are checked separately below.
    auto names = [&](const std::string& pattern, std::uint8_t attributes) {
        std::vector<std::string> found;
        platform::FindData f;
        for (int rc = dos.find_first(pattern, attributes, f); rc == 0; rc = dos.find_next(f))
            found.push_back(f.name);
        return found;
    };
    EXPECT_EQ(names("*.GDF", 0), (std::vector<std::string>{"A.GDF", "B.GDF"}));
    EXPECT_EQ(names("*.gdf", platform::attr::kDirectory),
              (std::vector<std::string>{"A.GDF", "B.GDF", "SUB.GDF"}));
    EXPECT_EQ(names("?.*", 0), (std::vector<std::string>{"A.GDF", "B.GDF", "C.TXT"}));
    // kDirectory adds directories to the ordinary files instead of replacing them, and in a
    // subdirectory "." comes first.
    EXPECT_EQ(names("*.*", platform::attr::kDirectory).front(), ".");
    EXPECT_EQ(names("C:*.TXT", 0), (std::vector<std::string>{"C.TXT"}));
    platform::FindData f;
    // A pattern without matches in an existing directory gives "no more files"; a directory that
    // does not exist gives "path not found".
    EXPECT_EQ(dos.find_first("*.DBF", 0, f), dos_error::kNoMoreFiles);
    EXPECT_EQ(dos.find_first("NOPE\\*.*", 0, f), dos_error::kPathNotFound);
    ASSERT_EQ(dos.find_first("B.GDF", 0, f), 0);
    EXPECT_EQ(f.size, 5u);
    EXPECT_EQ(f.attributes & platform::attr::kDirectory, 0);
    EXPECT_GT(f.date, 0);
    EXPECT_EQ(dos.find_next(f), dos_error::kNoMoreFiles);
}

TEST_F(PosixDosFiles, DiskSpaceFitsSixteenBits) {
    PosixDos dos(options());
    platform::DiskSpace s;
    ASSERT_EQ(dos.disk_space(0, s), 0);
    EXPECT_EQ(s.bytes_per_sector, 512);
    EXPECT_GE(s.sectors_per_cluster, 1);
    // 64 sectors of 512 bytes make a cluster of 32768 bytes. With a cluster count of at most 65535
    // that describes just under 2 GiB, so a larger host disk has to be reported as smaller than it
    // is.
    EXPECT_LE(s.sectors_per_cluster, 64);
    EXPECT_GT(s.total_clusters, 0);
    EXPECT_LE(s.free_clusters, s.total_clusters);
    EXPECT_EQ(dos.disk_space(3, s), 0);  // C: asked for by letter
    EXPECT_EQ(dos.disk_space(17, s), dos_error::kInvalidDrive);
}

TEST_F(PosixDosFiles, DateAndTimeFromTheClock) {
    auto opt = options();
    // The clock option replaces the system time for this object alone; the second object, built
    // without it, reads the real date.
    opt.clock = [](platform::DosDate& d, platform::DosTime& t) {
        d = {2003, 3, 7, 5};
        t = {23, 59, 58, 99};
    };
    PosixDos dos(opt);
    EXPECT_EQ(dos.date().day, 7);
    EXPECT_EQ(dos.time().hundredths, 99);
    PosixDos real(options());
    EXPECT_GE(real.date().year, 2024);
    EXPECT_LE(real.date().month, 12);
}

}  // namespace
}  // namespace korvex::test
