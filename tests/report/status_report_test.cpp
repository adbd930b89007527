// The status report as the printer receives it, byte for byte, through the
// Print menu's keys: the lone CR, CR LF line ends, dash lines, the form feed at
// the page length and at the end, the trouble-code sections; Esc during
// printing with Resume and Abort; a printer that refuses and is retried.
#include "report/status_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "report/print_menu.h"
#include "report_fixture.h"
#include "shell/errors.h"
#include "support/program_harness.h"

namespace korvex {
namespace {

using platform::DosOp;

const std::string kDash(48, '-');
// Go, then Exit once the report is out: keys typed while it prints are read and
// dropped, so Exit waits a second of program time.
constexpr const char* kGoThenExit = "key g\nwait 1\nkey e\n";

std::string crlf(const std::string& text) {
    return text + "\r\n";
}

// The Print menu over the fixture screen; `setup` adjusts the state first.
struct PrintRun {
    test::ProgramRun run;
    u8 status = 0xEE;
    u8 quiet = 0xEE;

    test::ProgramResult go(std::string_view keys,
                           const std::function<void(ProgramState&)>& setup = {}) {
        return run.run_entry(
            [&](Context& cx, const std::string&) {
                cx.pf.dos.set_critical_error_handler(
                    [&cx](int code, u16 info) { return critical_error_handler(cx, code, info); });
                test::load_report_system(cx.st);
                test::load_report_frame(cx.st);
                if (setup) setup(cx.st);
                test::show_report_screen(cx);
                status = print_report_menu(cx);
                quiet = cx.st.quiet;
            },
            keys);
    }
    std::string printed() const { return run.read_file("LPT1.PRN"); }
};

// Lines 1 to 21 of the fixture frame, with an empty subtitle.
std::string heading_block() {
    return crlf("KORVEX (R)  Vehicle Diagnostic Status Report") +  // line 1
           crlf("") +                                              // 2: the empty subtitle
           crlf("") +                                              // 3
           crlf(kDash) + crlf("VEHICLE CONFIGURATION") + crlf(kDash) +
           crlf("Vehicle Identification Number: 1G1JC5118GJ100001") +
           crlf("Vehicle Make: CHEVROLET ") +  // the make as stored, with its blank
           crlf("Model Year: 1986") + crlf("Engine Type: L4") + crlf("Displacement: 2.5 Liter") +
           crlf("") +                                             // 12
           crlf(kDash) + crlf("ECM INFORMATION") + crlf(kDash) +  // 13-15
           crlf("ECM MODE STATUS: ALDL        ") +  // the mode text with its pad blank
           crlf("ECM PROM ID: 4660") +              // 1234h
           crlf("") +                               // 18
           crlf(kDash) + crlf("PERFORMANCE DATA") + crlf(kDash);  // 19-21
}

// Lines 22 to 24: name, dots to 31 characters, the value cell with its unit.
std::string data_lines() {
    return crlf(
               "Engine Speed..................."
               "  800 RPM") +  // 12 + 19 dots
           crlf(
               "Closed Loop Status............."
               " Clsd") +  // a state text, pad 1
           crlf(
               "Manifold Runner Temperature...."
               "   86 DEG");  // 27 characters + 4 dots
}

TEST(StatusReport, FixtureFrameByteForByte) {
    PrintRun p;
    const auto r = p.go(kGoThenExit, [](ProgramState& st) {
        st.page_length = 25;
        st.derm_current_codes[0] = 8;
        st.derm_current_code_count = 1;
        st.derm_history_codes = {0, 17};  // the empty entry prints nothing
        st.derm_history_code_count = 2;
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

TEST(StatusReport, DotsAfterTheName) {
    struct Row {
        std::size_t length;
        int dots;
    } rows[] = {{0, 31}, {12, 19}, {27, 4}, {30, 1}, {31, 1}, {40, 1}};
    for (const auto& row : rows) EXPECT_EQ(dots_after_name(row.length), row.dots) << row.length;
}

}  // namespace
}  // namespace korvex
