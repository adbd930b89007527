// The information viewer: the layout of the text on rows 0 to 23 (TAB stops,
// long lines, Ctrl-Z, short files), the line and page steps across the
// 5120-byte block boundary, and the whole program on the shipped KVXINFO.TXT
// with printing.
#include "files/information_viewer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_harness.h"

namespace korvex {
namespace {

InfoView view_of(const std::string& text) {
    InfoView v;
    set_view_text(v, std::vector<u8>(text.begin(), text.end()));
    return v;
}

std::vector<std::string> rows_of(InfoView& v) {
    std::vector<std::string> out;
    for (const auto& r : lay_out_view(v)) out.emplace_back(r.begin(), r.end());
    return out;
}

std::string padded(const std::string& s) {
    return s + std::string(80 - s.size(), ' ');
}

// "Line 1" to "Line n", each padded with dots to a length that varies, CR LF ended.
std::string numbered_lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        std::string line = "Line " + std::to_string(i);
        line += std::string(static_cast<std::size_t>(i % 50), '.');
        s += line + "\r\n";
    }
    return s;
}

// The number of the line on row r ("Line 17..." gives 17), 0 for a blank row.
int line_number(const std::vector<std::string>& rows, int r) {
    const std::string& row = rows[static_cast<std::size_t>(r)];
    if (row.rfind("Line ", 0) != 0) return 0;
    return std::stoi(row.substr(5));
}

TEST(InformationLayout, TabLongLineCtrlZAndShortFile) {
    struct Row {
        const char* what;
        std::string text;
        std::vector<std::string> want;  // rows 0.., the rest blank
    } rows[] = {
        {"TAB at column 5 moves to column 8", "ABCDE\tX\r\n\tY\r\n", {"ABCDE   X", "        Y"}},
        {"a TAB from column 72 reaches 80 and goes on below",
         std::string(75, 'a') + "\tZ\r\n",
         {std::string(75, 'a'), "Z"}},
        {"a line of 100 characters shows its first 80",
         std::string(80, 'x') + std::string(20, 'y') + "\r\nnext\r\n",
         {std::string(80, 'x'), "next"}},
        {"a line of exactly 80 characters takes one row",
         std::string(80, 'w') + "\r\nafter",
         {std::string(80, 'w'), "after"}},
        {"Ctrl-Z in the middle blanks the rest", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
        {"LF alone is ignored, CR ends the line", "a\nb\rc", {"ab", "c"}},
        {"an empty line", "a\r\n\r\nb", {"a", "", "b"}},
    };
    for (const auto& row : rows) {
        InfoView v = view_of(row.text);
        const auto got = rows_of(v);
        for (int r = 0; r < kViewRows; ++r) {
            const std::string want =
                padded(static_cast<std::size_t>(r) < row.want.size() ? row.want[r] : "");
            EXPECT_EQ(got[r], want) << row.what << ", row " << r;
        }
    }
}

TEST(InformationLayout, ShortFileDoesNotMove) {
    InfoView v = view_of("first\r\nsecond\r\nlast without an end");
    const auto before = rows_of(v);
    view_line_down(v);
    EXPECT_EQ(v.view_top, 0u);
    view_page_down(v);
    EXPECT_EQ(v.view_top, 0u);
    view_line_up(v);
    view_page_up(v);
    EXPECT_EQ(v.view_top, 0u);
    EXPECT_EQ(rows_of(v), before);
    EXPECT_EQ(before[2], padded("last without an end"));
}

// Nothing after a Ctrl-Z is reached by moving either.
TEST(InformationLayout, CtrlZEndsTheText) {
    std::string text = numbered_lines(30);
    text.insert(text.find("Line 26"), "\x1A");
    InfoView v = view_of(text + numbered_lines(40));
    for (int i = 0; i < 10; ++i) {
        rows_of(v);
        view_page_down(v);
    }
    const auto rows = rows_of(v);
    EXPECT_EQ(line_number(rows, 0), 2);  // 25 lines: the last 24 fill the screen
    EXPECT_EQ(line_number(rows, 23), 25);
}

// A file of about 12 KB: PgDn moves twelve lines at a time from the first to
// the last line, Down one line at a time, with no line skipped where a
// 5120-byte block ends; PgUp comes back to the top.
TEST(InformationLayout, PagingAcrossTheBlockBoundary) {
    const int total = 400;
    InfoView v = view_of(numbered_lines(total));
    ASSERT_GT(v.text.size(), 2u * 5120);
    std::vector<int> tops;
    for (;;) {
        const auto rows = rows_of(v);
        tops.push_back(line_number(rows, 0));
        for (int r = 1; r < kViewRows; ++r) ASSERT_EQ(line_number(rows, r), tops.back() + r);
        const std::size_t was = v.view_top;
        view_page_down(v);
        if (v.view_top == was) break;
    }
    for (std::size_t i = 1; i + 1 < tops.size(); ++i) EXPECT_EQ(tops[i], tops[i - 1] + 12);
    EXPECT_EQ(tops.back(), total - 23);  // the last line on the last row
    EXPECT_EQ(tops.back() - tops[tops.size() - 2], (total - 24) % 12 == 0 ? 12 : (total - 24) % 12);

    for (int top = tops.back(); top > 1;) {
        view_page_up(v);
        top = std::max(1, top - 12);
        EXPECT_EQ(line_number(rows_of(v), 0), top);
    }
    for (int top = 1; top <= total - 23; ++top) {
        const auto rows = rows_of(v);
        ASSERT_EQ(line_number(rows, 0), top);
        view_line_down(v);
    }
    rows_of(v);
    view_line_down(v);
    EXPECT_EQ(line_number(rows_of(v), 0), total - 23);  // the last line stays on row 23
    view_line_up(v);
    EXPECT_EQ(line_number(rows_of(v), 0), total - 24);
}

// PgUp from a page that starts with an empty line moves up eleven lines.
TEST(InformationLayout, PageUpCountsAnEmptyTopLine) {
    std::string text = numbered_lines(20) + "\r\n" + numbered_lines(20);
    InfoView v = view_of(text);
    v.view_top = text.find("\r\n\r\n") + 2;  // the empty line after "Line 20"
    view_page_up(v);
    EXPECT_EQ(line_number(rows_of(v), 0), 10);
}

std::string shipped_info() {
    std::ifstream in(std::string(KORVEX_BINARY_DIR) + "/KVXINFO.TXT", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The rows the shipped text should show from its line `first` on.
std::vector<std::string> expected_rows(const std::string& text, std::size_t first) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t cr = text.find('\r', at);
        if (cr == std::string::npos) cr = text.size();
        lines.push_back(text.substr(at, std::min<std::size_t>(cr - at, 80)));
        at = cr + 1;
        if (at < text.size() && text[at] == '\n') ++at;
    }
    std::vector<std::string> rows;
    for (std::size_t i = first; i < first + kViewRows; ++i)
        rows.push_back(padded(i < lines.size() ? lines[i] : ""));
    return rows;
}

TEST(InformationViewer, ShippedFileThroughTheStartMenu) {
    const std::string info = shipped_info();
    if (info.empty()) GTEST_SKIP() << "the build has no KVXINFO.TXT";
    ASSERT_EQ(info.find('\t'), std::string::npos);  // so rows follow lines one to one
    test::ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    run.put_file("KVXINFO.TXT", info);
    const auto r = run.run(
        "key Enter\nkey 1\ndump\nkey PgDn\nkey PgDn\nkey Down\ndump\nkey Up\nkey PgUp\nkey x\n"
        "dump\nkey F1\ndump\nkey g\nwait 1\ndump\nkey Esc\ndump\nkey 3\n");
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.dumps.size(), 7u);
    // PgUp from line 24 moves up twelve lines, eleven when line 24 is empty.
    const std::size_t after_page_up = expected_rows(info, 24)[0] == padded("") ? 13 : 12;
    for (int row = 0; row < kViewRows; ++row) {
        EXPECT_EQ(r.dumps[0][row], expected_rows(info, 0)[row]) << "first screen, row " << row;
        EXPECT_EQ(r.dumps[1][row], expected_rows(info, 25)[row])
            << "after PgDn PgDn Down, row " << row;
        EXPECT_EQ(r.dumps[2][row], expected_rows(info, after_page_up)[row])
            << "after Up PgUp, row " << row;
        EXPECT_EQ(r.dumps[4][row], expected_rows(info, 0)[row]) << "after printing, row " << row;
    }
    EXPECT_EQ(r.dumps[0][24].substr(0, 10), "COMMAND=> ");
    EXPECT_EQ(r.dumps[0][24].substr(10, 48),
              "Use  \x18 \x19 PgUp PgDn  keys to view or F1 to print ");
    EXPECT_EQ(r.dumps[0][24].substr(61, 19), "PRESS \"Esc\" TO EXIT");
    EXPECT_EQ(r.beeps, 1);  // "x"
    EXPECT_EQ(r.dumps[3][22].substr(0, 17), "PRINT:  Exit  Go ");
    EXPECT_EQ(r.dumps[3][23].substr(0, 40), "Send entire contents of file to printer ");
    EXPECT_EQ(r.dumps[3][21], std::string(80, ' '));
    EXPECT_EQ(run.read_file("LPT1.PRN"), "\r" + info);  // byte for byte, after one CR
    EXPECT_EQ(r.dumps[5][7].substr(24, 32), "1) SAFETY & GENERAL INFORMATION ");
}

// Printed whole, bytes after a Ctrl-Z too; Exit in the print menu keeps the view.
TEST(InformationViewer, PrintsWhatItDoesNotShow) {
    test::ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    const std::string text = numbered_lines(40) + "\x1A" + "hidden\r\n";
    run.put_file("KVXINFO.TXT", text);
    const auto r = run.run(
        "key Enter\nkey 1\nkey PgDn\nkey F1\nkey e\ndump\nkey F1\nkey Enter\nwait 1\nkey Esc\nkey "
        "3\n");
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(line_number(r.dumps[0], 0), 13);
    EXPECT_EQ(r.dumps[0][24].substr(61, 19), "PRESS \"Esc\" TO EXIT");
    EXPECT_EQ(run.read_file("LPT1.PRN"), "\r" + text);
}

// A printer out of paper: the device-error dialog, Abort, and the view comes
// back at its top.
TEST(InformationViewer, RefusingPrinterReachesTheDeviceErrorDialog) {
    test::ProgramRun run;
    ASSERT_TRUE(run.put_shipped_tools());
    run.put_file("KVXINFO.TXT", numbered_lines(40));
    run.dos_options().devices["LPT1"] = "/dev/full";
    const auto r =
        run.run("key Enter\nkey 1\nkey PgDn\nkey F1\nkey g\ndump\nkey a\ndump\nkey Esc\nkey 3\n");
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][22].substr(0, 28), "DEVICE ERROR:  Abort  Retry ");
    EXPECT_EQ(r.dumps[0][24].substr(0, 29), "ERROR=> PRINTER OUT OF PAPER ");
    EXPECT_EQ(line_number(r.dumps[1], 0), 1);
    EXPECT_EQ(r.dumps[1][24].substr(61, 19), "PRESS \"Esc\" TO EXIT");
}

}  // namespace
}  // namespace korvex
