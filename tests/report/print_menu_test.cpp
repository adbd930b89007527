// The Print menu's keys while a report goes out: Esc with Resume and Abort,
// other keys dropped, a printer that refuses reaching the device-error dialog,
// the device names of the configured ports and the parallel ports made ready.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/machine.h"
#include "print_run.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

using platform::DosOp;
using test::crlf;
using test::PrintRun;

// The whole report of the fixture frame, as an uninterrupted print sends it.
std::string whole_report() {
    PrintRun p;
    p.go(test::kGoThenExit);
    return p.printed();
}

TEST(PrintMenu, MenuLineAndHelp) {
    PrintRun p;
    const auto r = p.go("dump\nkey Left\ndump\nkey e\n");
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0][22].substr(0, 17), "PRINT:  Exit  Go ");
    EXPECT_EQ(r.dumps[0][23].substr(0, 41), "Send currently displayed data to printer ");
    EXPECT_EQ(r.dumps[0][24].substr(0, 10), "COMMAND=> ");
    EXPECT_EQ(r.dumps[1][23].substr(0, 18), "Exit to main menu ");
    EXPECT_FALSE(p.run.exists("LPT1.PRN"));
    EXPECT_EQ(r.row(22).substr(0, 11), " Configure ");
}

// Any other key is read and dropped; Esc brings the interruption, and Resume
// goes on with the next line: the printer gets the whole report.
TEST(PrintMenu, EscThenResumeSendsTheWholeReport) {
    PrintRun p;
    const auto r = p.go("key g\nkey x\nkey Esc\ndump\nkey r\nwait 1\ndump\nkey e\n");
    ASSERT_GE(r.dumps.size(), 2u);
    const auto& during = r.dumps[0];
    EXPECT_EQ(during[22].substr(0, 32), "PRINT INTERRUPT:  Abort  Resume ");
    EXPECT_EQ(during[23].substr(0, 23), "Cancel print operation ");
    EXPECT_EQ(r.dumps[1][22].substr(0, 17), "PRINT:  Exit  Go ");  // the menu stays
    EXPECT_EQ(r.beeps, 1);                                         // the interruption's beep
    EXPECT_EQ(p.printed(), whole_report());
    EXPECT_EQ(p.quiet, 0);
}

// Abort at the first look at the keys: nothing after the "Vehicle Make:" label.
TEST(PrintMenu, EscThenAbortEndsTheReport) {
    PrintRun p;
    p.go("key g\nkey Esc\nkey a\nwait 1\nkey e\n");
    const std::string want =
        "\r" + crlf("KORVEX (R)  Vehicle Diagnostic Status Report") + crlf("") + crlf("") +
        crlf(test::kDash) + crlf("VEHICLE CONFIGURATION") + crlf(test::kDash) +
        crlf("Vehicle Identification Number: 1G1JC5118GJ100001") + "Vehicle Make:";
    EXPECT_EQ(p.printed(), want);
    EXPECT_EQ(p.status, kStatusOk);
    EXPECT_EQ(p.quiet, 0);
}

// The printer runs out of paper at one write: the device-error dialog shows,
// Retry repeats that write and the rest follows; Abort ends the report there.
TEST(PrintMenu, RefusingPrinterReachesTheDeviceErrorDialog) {
    struct Row {
        const char* what;
        int failing_write;  // 1 is the lone CR, 2 the lines up to "Vehicle Make:"
        const char* answer;
        std::size_t printed_writes;  // of the whole report's writes; 0 = all
    } rows[] = {
        {"retry a data line", 6, "r", 0},
        {"retry the first lines", 2, "r", 0},
        {"abort a data line", 6, "a", 5},
    };
    for (const auto& row : rows) {
        PrintRun p;
        int writes = 0;
        bool failed = false;
        std::vector<std::size_t> sizes;
        p.run.dos_options().fault = [&](DosOp op, const std::string& path) {
            if (op != DosOp::kWrite || path != "LPT1") return 0;
            if (++writes == row.failing_write && !failed) {
                failed = true;
                return ENOSPC;
            }
            return 0;
        };
        const auto r =
            p.go(std::string("key g\nwait 0.5\ndump\nkey ") + row.answer + "\nwait 1\nkey e\n");
        ASSERT_GE(r.dumps.size(), 2u) << row.what;
        EXPECT_EQ(r.dumps[0][22].substr(0, 28), "DEVICE ERROR:  Abort  Retry ") << row.what;
        EXPECT_EQ(r.dumps[0][24].substr(0, 29), "ERROR=> PRINTER OUT OF PAPER ") << row.what;
        const std::string whole = whole_report();
        if (row.printed_writes == 0) {
            EXPECT_EQ(p.printed(), whole) << row.what;
        } else {
            // The report stops before the refused data line: the lone CR, the
            // three heading writes and the first data line went out.
            const std::string first_line = "Engine Speed...................  800 RPM\r\n";
            const auto end = whole.find(first_line) + first_line.size();
            EXPECT_EQ(p.printed(), whole.substr(0, end)) << row.what;
        }
        EXPECT_EQ(r.row(22).substr(0, 11), " Configure ") << row.what;
        EXPECT_EQ(r.row(24).substr(0, 10), "COMMAND=> ") << row.what;  // no further message
    }
}

TEST(PrintMenu, DeviceNamesOfThePrinterPorts) {
    const char* names[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};
    for (u8 port = 0; port < 5; ++port) {
        test::Bench b;
        b.st.printer_port = port;
        printer_device_name(b.cx);
        EXPECT_STREQ(b.st.current_filename.data(), names[port]) << int(port);
    }
}

// A printer on a serial port is reached through COM1, and the parallel ports'
// control registers are left alone; a printer on LPT2 (here a spooler) has
// all three written with 0Ch first.
TEST(PrintMenu, PortsAndTheirDevices) {
    namespace port = platform::port;
    for (u8 printer_port : {u8{1}, u8{3}}) {
        PrintRun p;
        p.run.dos_options().devices["COM1"] = p.run.dir() + "/serial.out";
        p.run.dos_options().devices["LPT2"] = "|cat > '" + p.run.dir() + "/spooled'";
        p.run.pc().set_trace(true);
        p.go(test::kGoThenExit, [&](ProgramState& st) { st.printer_port = printer_port; });
        const std::string got = p.run.read_file(printer_port == 1 ? "spooled" : "serial.out");
        EXPECT_EQ(got, whole_report()) << int(printer_port);
        std::vector<std::pair<u16, u8>> controls;
        for (const auto& w : p.run.pc().trace())
            for (u16 base : {port::kLpt1, port::kLpt2, port::kLpt3})
                if (w.port == base + 2) controls.emplace_back(w.port, w.value);
        const std::vector<std::pair<u16, u8>> want =
            printer_port == 1
                ? std::vector<std::pair<u16, u8>>{{0x3BE, 0x0C}, {0x37A, 0x0C}, {0x27A, 0x0C}}
                : std::vector<std::pair<u16, u8>>{};
        EXPECT_EQ(controls, want) << int(printer_port);
    }
}

}  // namespace
}  // namespace korvex
