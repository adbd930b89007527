// The Print menu run over the report fixture in a whole program harness, and
// the report's fixed lines for the fixture frame.
#pragma once

#include <functional>
#include <string>

#include "report/print_menu.h"
#include "report_fixture.h"
#include "shell/errors.h"
#include "support/program_harness.h"

namespace korvex::test {

inline const std::string kDash(48, '-');
// Go, then Exit once the report is out: keys typed while it prints are read and
// dropped, so Exit waits a second of program time.
inline constexpr const char* kGoThenExit = "key g\nwait 1\nkey e\n";

inline std::string crlf(const std::string& text) {
    return text + "\r\n";
}

// The Print menu over the fixture screen; `setup` adjusts the state first.
struct PrintRun {
    ProgramRun run;
    u8 status = 0xEE;
    u8 quiet = 0xEE;

    ProgramResult go(std::string_view keys, const std::function<void(ProgramState&)>& setup = {}) {
        return run.run_entry(
            [&](Context& cx, const std::string&) {
                cx.pf.dos.set_critical_error_handler(
                    [&cx](int code, u16 info) { return critical_error_handler(cx, code, info); });
                load_report_system(cx.st);
                load_report_frame(cx.st);
                if (setup) setup(cx.st);
                show_report_screen(cx);
                status = print_report_menu(cx);
                quiet = cx.st.quiet;
            },
            keys);
    }
    std::string printed() const { return run.read_file("LPT1.PRN"); }
};

// Lines 1 to 21 of the fixture frame, with an empty subtitle.
inline std::string heading_block() {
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
inline std::string data_lines() {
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

}  // namespace korvex::test
