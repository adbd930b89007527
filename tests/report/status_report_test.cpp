// The status report as the printer receives it, byte for byte, through the
// Print menu's keys: the lone CR, CR LF line ends, dash lines, the form feed at
// the page length and at the end, the trouble-code sections; Esc during
// printing with Resume and Abort; a printer that refuses and is retried.
#include "report/status_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "print_run.h"

namespace korvex {
namespace {

using test::crlf;
using test::data_lines;
using test::heading_block;
using test::kDash;
using test::kGoThenExit;
using test::PrintRun;

TEST(StatusReport, FixtureFrameByteForByte) {
    PrintRun p;
    const auto r = p.go(kGoThenExit, [](ProgramState& st) {
        st.page_length = 25;
        st.derm_current_codes[0] = 8;
        st.derm_current_count = 1;
        st.derm_history_codes = {0, 17};  // the empty entry prints nothing
        st.derm_history_count = 2;
    });
    const std::string want = "\r" +  // the lone CR before the first line
                             heading_block() + data_lines() +
                             "\r\n\f" +  // line 25, the empty line before the codes, ends the page
                             crlf(kDash) + crlf("TROUBLE CODE STATUS") + crlf(kDash) +
                             crlf("Current ECM Codes") +
                             crlf("(12) NO DISTRIBUTOR REFERENCE PULSES") +    // code 1
                             crlf("(13) OXYGEN SENSOR CIRCUIT MALFUNCTION") +  // code 3
                             crlf("") + crlf("History ECM Codes") +
                             crlf("(34) MAP OR VACUUM SENSOR CIRCUIT MALFUNCTION") +  // code 25
                             crlf("") + crlf("Current DERM Codes") +
                             crlf("(32) GROUNDED 36 VOLT LOOP RESERVE (36VLR) TO DEPLOYMENT LOOP") +
                             crlf("") + crlf("History DERM Codes") +
                             crlf("(71) INTERNAL DERM FAULT") + "\f";  // the end of the report
    EXPECT_EQ(p.printed(), want);
    EXPECT_EQ(p.status, kStatusOk);
    EXPECT_EQ(p.quiet, 0);
    EXPECT_EQ(r.row(22).substr(1, 9), "Configure");  // the main-menu line is back
}

TEST(StatusReport, NoCodesASubtitleAndTheFinalFormFeed) {
    PrintRun p;
    p.go(kGoThenExit, [](ProgramState& st) {
        st.current_frame[6] = 0;
        st.current_frame[9] = 0;
        std::strcpy(st.report_subtitle.data(), "Bay 3  Fleet check");
    });
    std::string want = "\r" + heading_block() + data_lines() + crlf("") + crlf(kDash) +
                       crlf("TROUBLE CODE STATUS") + crlf(kDash) +
                       crlf("No current trouble codes present") + "\f";
    want.replace(want.find("\r\n") + 2, 0, "Bay 3  Fleet check");
    EXPECT_EQ(p.printed(), want);
}

TEST(StatusReport, TwentyCurrentCodesPrintTheFirstFourteen) {
    PrintRun p;
    p.go(kGoThenExit, [](ProgramState& st) {
        st.current_frame[6] = 0xFF;  // codes 1..8
        st.current_frame[7] = 0xFF;  // 9..16
        st.current_frame[8] = 0x0F;  // 17..20
        st.current_frame[9] = 0;
    });
    const std::string printed = p.printed();
    const auto at = printed.find("Current ECM Codes\r\n");
    ASSERT_NE(at, std::string::npos);
    const std::string codes = printed.substr(at);
    EXPECT_NE(codes.find("(23) MANIFOLD AIR TEMPERATURE SENSOR LOW\r\n"), std::string::npos);  // 12
    // Code 14 is the last one printed, and the report ends after it.
    EXPECT_EQ(codes.substr(codes.size() - 44), "(25) MANIFOLD AIR TEMPERATURE SENSOR HIGH\r\n\f");
    EXPECT_EQ(codes.find("(31) WASTEGATE PULSES NOT DETECTED"), std::string::npos);  // 16
    int lines = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) lines += codes[i] == '\n';
    EXPECT_EQ(lines, 15);  // the heading and fourteen codes
}

// Forty fields on a page of 62 lines: data lines 22 to 61, and line 62, the
// empty line before the codes, ends the first page.
TEST(StatusReport, FortyFieldsFillThePage) {
    PrintRun p;
    p.go(kGoThenExit, [](ProgramState& st) {
        st.page_length = 62;
        st.frame_length = 40;
        for (u8 i = 0; i < 40; ++i) {
            st.frame_layout[i] = {kKindValueByte, i};
            st.fields[i] = {test::rpm_formatter, static_cast<u8>(35), static_cast<u8>(i + 1), 0};
        }
        st.field_count = 40;
        st.current_frame.fill(4);  // 100 RPM
    });
    const std::string printed = p.printed();
    const std::string data_line = crlf(
        "Engine Speed..................."
        "  100 RPM");
    const std::string want_tail = crlf(kDash) + crlf("PERFORMANCE DATA") + crlf(kDash) + [&] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += data_line;
        return s;
    }() + "\r\n\f" + crlf(kDash) + crlf("TROUBLE CODE STATUS");
    EXPECT_NE(printed.find(want_tail), std::string::npos);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
    EXPECT_EQ(printed.find("ECM MODE STATUS:\r\n"), printed.find("ECM MODE STATUS:"));
}

TEST(StatusReport, DotsAfterTheName) {
    struct Row {
        std::size_t length;
        int dots;
    } rows[] = {{0, 31}, {12, 19}, {27, 4}, {30, 1}, {31, 1}, {40, 1}};
    for (const auto& row : rows) EXPECT_EQ(dots_after_name(row.length), row.dots) << row.length;
}

}  // namespace
}  // namespace korvex
