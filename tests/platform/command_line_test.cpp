// The Linux command line: DOS switches pass through as the command tail,
// Linux options set up the backends, mistakes get a clear message.
#include "platform/host/command_line.h"

#include <gtest/gtest.h>

namespace korvex::host {
namespace {

// Switches keep their order and letter case and are joined by one space each; the --drive pair
// between them is taken out with its value, so it leaves no gap in the tail.
TEST(CommandLine, DosSwitchesAreJoinedIntoTheTail) {
    auto r = parse_command_line({"/A", "--drive", "D=/media/usb", "/p", "/NC"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.line.dos_tail, "/A /p /NC");
    EXPECT_EQ(r.line.drives.at('D'), "/media/usb");
    EXPECT_EQ(parse_command_line({}).line.dos_tail, "");
}

TEST(CommandLine, Options) {
    // Both spellings are mixed on purpose: the value as the next argument or after an equals sign.
    // In --drive=e=/tmp the first equals sign ends the option name and the second ends the drive
    // letter, which is stored as E.
    auto r = parse_command_line(
        {"--device", "prn=|lp -o raw", "--device=COM2=/dev/ttyUSB0", "--capture-kib", "128",
         "--headless", "--keys", "k.txt", "--dump=d.txt", "--simulate=a001", "--parport",
         "LPT1=/dev/parport1", "--serial", "com2=/dev/ttyS1", "--drive=e=/tmp"});
    // Stops here on a parse error, because the at() lookups below would throw on a missing key and
    // capture_kib must hold a value before it is dereferenced.
    ASSERT_EQ(r.error, "");
    const CommandLine& c = r.line;
    EXPECT_EQ(c.devices.at("LPT1"), "|lp -o raw");  // PRN is LPT1
    EXPECT_EQ(c.devices.at("COM2"), "/dev/ttyUSB0");
    EXPECT_EQ(*c.capture_kib, 128u);
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.keys_file, "k.txt");
    EXPECT_EQ(c.dump_file, "d.txt");
    EXPECT_TRUE(c.simulate);
    EXPECT_EQ(c.vehicle, "a001");
    // Parallel ports are keyed by I/O base address, serial ports by COM number, so LPT1 is found
    // under 3BCh but com2 under 2.
    EXPECT_EQ(c.parports.at(0x3BC), "/dev/parport1");
    EXPECT_EQ(c.serials.at(2), "/dev/ttyS1");
    EXPECT_EQ(c.drives.at('E'), "/tmp");
    auto s = parse_command_line({"--simulate"});
    EXPECT_TRUE(s.line.simulate);
    EXPECT_EQ(s.line.vehicle, "");
}

// Each row holds a fragment of the expected message. The --dump row also gives --headless and
// --keys, which need each other, so that the missing file is its only mistake.
TEST(CommandLine, MistakesAreNamed) {
    struct Row {
        std::vector<std::string> args;
        const char* error;
    } rows[] = {
        {{"--colour"}, "unknown option --colour"},
        {{"--drive", "D"}, "--drive needs LETTER=DIRECTORY"},
        {{"--drive", "DD=/x"}, "--drive needs LETTER=DIRECTORY"},
        {{"--drive"}, "--drive needs LETTER=DIRECTORY"},
        {{"--device", "LPT4=/x"}, "LPT4 is not one of"},
        {{"--device", "LPT1=|"}, "spooler command"},
        {{"--capture-kib", "lots"}, "--capture-kib needs a number"},
        {{"--capture-kib", "-5"}, "--capture-kib needs a number"},
        {{"--parport", "LPT4=/dev/parport0"}, "--parport needs LPTn"},
        {{"--serial", "COM3=/dev/ttyS2"}, "--serial needs COMn"},
        {{"--probe-port=LPT4"}, "--probe-port takes LPT1, LPT2 or LPT3"},
        {{"--headless"}, "--headless needs --keys"},
        {{"--keys", "k.txt"}, "--keys needs --headless"},
        {{"--headless", "--keys", "k", "--dump"}, "--dump needs a file"},
    };
    for (const auto& r : rows) {
        auto p = parse_command_line(r.args);
        // A search for the fragment leaves the rest of the wording free. Rows need at least one
        // argument, since args[0] labels a failure.
        EXPECT_NE(p.error.find(r.error), std::string::npos) << r.args[0] << " -> " << p.error;
    }
}

// The port is optional, so a following /A must stay in the DOS tail instead of being taken as the
// port name.
TEST(CommandLine, ProbePortWithOrWithoutItsPort) {
    struct Row {
        std::vector<std::string> args;
        std::optional<std::uint16_t> base;
        std::string tail;
    } rows[] = {
        {{"--probe-port"}, std::nullopt, ""},
        {{"--probe-port", "lpt3"}, 0x278, ""},
        {{"--probe-port=LPT1"}, 0x3BC, ""},
        {{"--probe-port", "/A"}, std::nullopt, "/A"},
    };
    for (const auto& r : rows) {
        auto p = parse_command_line(r.args);
        ASSERT_EQ(p.error, "") << r.args.back();
        EXPECT_TRUE(p.line.probe_port);
        EXPECT_EQ(p.line.probe_base, r.base) << r.args.back();
        EXPECT_EQ(p.line.dos_tail, r.tail);
    }
}

// A paragraph is 16 bytes, so 1 KiB is 64 of them: 1023 * 64 = 65472 still fits in 16 bits, while
// 1024 * 64 = 65536 does not and is held at 65535.
TEST(CommandLine, CaptureMemoryInParagraphs) {
    EXPECT_EQ(capture_paragraphs_for_kib(64), 4096u);  // the smallest block that starts
    EXPECT_EQ(capture_paragraphs_for_kib(63), 4032u);
    EXPECT_EQ(capture_paragraphs_for_kib(1023), 65472u);
    EXPECT_EQ(capture_paragraphs_for_kib(1024), 65535u);
    EXPECT_EQ(capture_paragraphs_for_kib(9999999), 65535u);
}

}  // namespace
}  // namespace korvex::host
