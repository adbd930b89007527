// Graph printing: the Epson and LaserJet streams of small pictures byte for
// byte, whole prints through the main menu decoded back into a bitmap and
// compared with the framebuffer, the date and time stamp, a printer that refuses.
#include "graph/graph_print.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "graph_fixture.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

using Bytes = std::vector<u8>;
using test::kGraphTwoFields;
using test::kLeaveProgram;
using test::kToMainMenu;
using test::picture_text;

// The standard printer handle as a byte sink.
class PrinterDos : public test::NoDos {
  public:
    int write(std::uint16_t handle, const std::uint8_t* b, std::uint16_t n,
              std::uint16_t& done) override {
        if (handle != 4) return 6;
        bytes.insert(bytes.end(), b, b + n);
        done = n;
        return 0;
    }
    Bytes bytes;
};

struct PrintBench {
    platform::TextVideo video;
    test::QueueKeyboard keys;
    platform::InertMachine machine;
    PrinterDos dos;
    platform::Graphics graphics{platform::Adapter::kEga};
    platform::Platform pf{video, keys, machine, dos, graphics};
    ProgramState st;
    Context cx{st, pf};

    explicit PrintBench(u8 adapter) {
        st.adapter_kind = adapter;
        graphics.set_mode(adapter == 1 ? platform::kCgaMode : platform::kEgaMode);
    }
};

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes repeat(const Bytes& b, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), b.begin(), b.end());
    return out;
}
Bytes zeros(std::size_t n) {
    return Bytes(n, 0);
}
Bytes text(const char* s) {
    return Bytes(s, s + std::char_traits<char>::length(s));
}

// Two dots on EGA: pixel (0, 349), the bottom left corner, and pixel (9, 0)
// on the top line.
TEST(GraphPrintStream, EpsonOfTwoEgaDots) {
    PrintBench b(2);
    b.graphics.put_pixel(0, 349, 7);
    b.graphics.put_pixel(9, 0, 1);
    print_epson(b.cx);
    const Bytes expected = cat({
        {0x0D, 0x1B, 0x33, 0x18},        // CR; ESC "3" 24: line spacing 24/216 inch
        {0x1B, 0x4B, 0x01, 0x00, 0x80},  // column 0: ESC "K" n = 1; line 349, pixel 0 on pin 7
        {0x0D, 0x0A},                    // CR LF
        {0x1B, 0x4B, 0x5E, 0x01},        // column 1: ESC "K" n = 350 (15Eh), lines 349 .. 0
        zeros(349),
        {0x40},  // line 0 last: pixel 9 is bit 6 of byte column 1
        {0x0D, 0x0A},
        repeat({0x1B, 0x4B, 0x00, 0x00, 0x0D, 0x0A}, 78),  // empty columns: n = 0, CR LF
        {0x0C, 0x0D, 0x1B, 0x40},                          // form feed, CR, ESC "@": reset
    });
    EXPECT_EQ(b.dos.bytes, expected);
}

// One dot on CGA, pixel (8, 199): each line is sent twice in a 400-byte strip.
TEST(GraphPrintStream, EpsonOfOneCgaDot) {
    PrintBench b(1);
    b.graphics.put_pixel(8, 199, 1);
    print_epson(b.cx);
    const Bytes expected = cat({
        {0x0D, 0x1B, 0x33, 0x18},
        {0x1B, 0x4B, 0x00, 0x00, 0x0D, 0x0A},  // column 0 empty
        {0x1B, 0x4B, 0x02, 0x00, 0x80, 0x80},  // column 1: line 199 twice
        {0x0D, 0x0A},
        repeat({0x1B, 0x4B, 0x00, 0x00, 0x0D, 0x0A}, 78),
        {0x0C, 0x0D, 0x1B, 0x40},
    });
    EXPECT_EQ(b.dos.bytes, expected);
}

// LaserJet on EGA: 640 rows of 44 bytes, a row per pixel column, line 349
// first; line 0 is not printed, so pixel (9, 0) leaves no dot.
TEST(GraphPrintStream, LaserJetOfTwoEgaDots) {
    PrintBench b(2);
    b.graphics.put_pixel(0, 349, 7);
    b.graphics.put_pixel(9, 0, 1);
    b.graphics.put_pixel(1, 1, 1);
    print_laserjet(b.cx);
    const Bytes row_head = text("\x1B*b44W");  // ESC "*b44W": 44 bytes of raster data
    Bytes row1 = zeros(44);
    row1[43] = 0x08;  // line 1 is dot 348: byte 43, mask 08h (the low three bits stay 0)
    const Bytes expected = cat({
        {0x1B, 0x45},            // ESC "E": reset
        text("\x1B*p510x170Y"),  // cursor to 510, 170 dots
        text("\x1B*t75R"),       // 75 dots per inch
        text("\x1B*r1A"),        // start raster graphics at the cursor
        {0x0D, 0x0A},            // CR LF
        row_head,
        {0x80},
        zeros(43),  // column 0: line 349 is the first dot
        row_head,
        row1,                                     // column 1
        repeat(cat({row_head, zeros(44)}), 638),  // columns 2 .. 639 (9 included)
        {0x1B, 0x45},                             // ESC "E": end of graphics, page out
    });
    EXPECT_EQ(b.dos.bytes, expected);
    EXPECT_EQ(b.st.row_bit_mask, 0x80);  // rotated 640 times
}

// LaserJet on CGA: 50 bytes a row, each pixel two dots.
TEST(GraphPrintStream, LaserJetOfOneCgaDot) {
    PrintBench b(1);
    b.graphics.put_pixel(639, 198, 1);
    print_laserjet(b.cx);
    const Bytes row_head = text("\x1B*b50W");  // ESC "*b50W": 50 bytes
    const Bytes expected = cat({
        {0x1B, 0x45},
        text("\x1B*p510x170Y\x1B*t75R\x1B*r1A\r\n"),
        repeat(cat({row_head, zeros(50)}), 639),
        row_head,
        {0x30},
        zeros(49),  // column 639: line 198 = dots 2 and 3
        {0x1B, 0x45},
    });
    EXPECT_EQ(b.dos.bytes, expected);
}

TEST(GraphPrintStream, ClockTexts) {
    struct Row {
        u8 hour, minute;
        const char* text;
    };
    for (const Row r : {Row{0, 0, "12:00am"}, Row{9, 5, "9:05am"}, Row{11, 59, "11:59am"},
                        Row{12, 0, "12:00pm"}, Row{14, 7, "2:07pm"}, Row{23, 59, "11:59pm"}})
        EXPECT_EQ(clock_text(r.hour, r.minute), r.text) << int(r.hour) << ":" << int(r.minute);
}

// --- Whole prints from the graph, decoded from the command definitions. ---

struct Bitmap {
    int width = 0, height = 0;
    std::vector<bool> dots;
    bool at(int x, int y) const { return dots[static_cast<std::size_t>(y * width + x)]; }
};

// ESC/P: ESC "K" nL nH and n columns of 8 pins (bit 7 the top pin) a strip,
// CR LF moving down a strip. Returns the page as printed: x across, y down.
Bitmap decode_epson(const std::string& s, std::string& error) {
    Bitmap page;
    std::size_t i = 0;
    auto expect = [&](std::initializer_list<int> bytes) {
        for (int b : bytes) {
            if (i >= s.size() || static_cast<u8>(s[i]) != b) {
                error = "unexpected byte at " + std::to_string(i);
                return false;
            }
            ++i;
        }
        return true;
    };
    if (!expect({0x0D, 0x1B, 0x33, 0x18})) return page;
    std::vector<std::vector<u8>> strips;
    while (i + 1 < s.size() && static_cast<u8>(s[i]) == 0x1B && s[i + 1] == 0x4B) {
        i += 2;
        const std::size_t n = static_cast<u8>(s[i]) | static_cast<u8>(s[i + 1]) << 8;
        i += 2;
        strips.emplace_back(s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(i + n));
        i += n;
        if (!expect({0x0D, 0x0A})) return page;
    }
    if (!expect({0x0C, 0x0D, 0x1B, 0x40}) || i != s.size()) {
        error = error.empty() ? "bytes after the end" : error;
        return page;
    }
    page.width = 400;
    page.height = static_cast<int>(strips.size()) * 8;
    page.dots.assign(static_cast<std::size_t>(page.width * page.height), false);
    for (std::size_t k = 0; k < strips.size(); ++k)
        for (std::size_t col = 0; col < strips[k].size() && col < 400; ++col)
            for (int pin = 0; pin < 8; ++pin)
                if (strips[k][col] & (0x80 >> pin)) page.dots[(k * 8 + pin) * 400 + col] = true;
    return page;
}

// PCL: after the reset and the start, ESC "*b" n "W" and n bytes a dot row.
Bitmap decode_laserjet(const std::string& s, std::string& error) {
    Bitmap page;
    const std::string start = "\x1B\x45\x1B*p510x170Y\x1B*t75R\x1B*r1A\r\n";
    if (s.compare(0, start.size(), start) != 0) {
        error = "no LaserJet start";
        return page;
    }
    std::size_t i = start.size();
    std::vector<std::string> rows;
    while (s.compare(i, 3, "\x1B*b") == 0) {
        i += 3;
        std::size_t n = 0;
        while (std::isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
        if (s[i++] != 'W') {
            error = "no W";
            return page;
        }
        rows.push_back(s.substr(i, n));
        i += n;
    }
    if (s.substr(i) != "\x1B\x45") {
        error = "no reset at the end";
        return page;
    }
    page.width = rows.empty() ? 0 : static_cast<int>(rows[0].size()) * 8;
    page.height = static_cast<int>(rows.size());
    page.dots.assign(static_cast<std::size_t>(page.width * page.height), false);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            page.dots[static_cast<std::size_t>(y * page.width + x)] =
                (static_cast<u8>(rows[y][x / 8]) & (0x80 >> (x % 8))) != 0;
    return page;
}

// The screen is printed a quarter turn: page row = screen x, page column =
// counted from the bottom screen line; CGA lines give two dots each.
int differences(const Bitmap& page, const platform::IndexedPicture& p, bool skip_stamp) {
    const int per_line = p.height == 200 ? 2 : 1;
    int differ = 0;
    for (int x = 0; x < p.width; ++x)
        for (int y = p.height - 1; y >= 0; --y) {
            const int col = (p.height - 1 - y) * per_line;
            if (col >= page.width) continue;  // EGA line 0 on the LaserJet
            // The stamp stands on row 24 from column 57 at print time only.
            if (skip_stamp && x >= 57 * 8 && y >= p.height - p.height / 25) continue;
            differ += page.at(col, x) != (test::px(p, x, y) != 0);
        }
    return differ;
}

// The stamped status line as printed: read off the page turned back.
platform::IndexedPicture unturn(const Bitmap& page, int height) {
    platform::IndexedPicture p;
    p.width = 640;
    p.height = height;
    p.pixels.assign(640u * height, 0);
    const int per_line = height == 200 ? 2 : 1;
    for (int x = 0; x < 640; ++x)
        for (int y = 0; y < height; ++y) {
            const int col = (height - 1 - y) * per_line;
            if (col < page.width && x < page.height && page.at(col, x))
                p.pixels[static_cast<std::size_t>(y * 640 + x)] = 1;
        }
    return p;
}

test::ProgramResult print_run(test::ProgramRun& run, platform::Adapter adapter, u8 printer) {
    test::put_vin_tools(run);
    run.graphics().set_can_show(adapter);
    run.set_clock({2003, 3, 7, 5}, {14, 7, 30, 0});
    test::fill_on_graph(run, 600, test::sawtooth,
                        [printer](ProgramState& st) { st.graphic_printer = printer; });
    return run.run(kToMainMenu + kGraphTwoFields + "key F1\ndump\nkey Esc\n" + kLeaveProgram);
}

TEST(GraphPrint, EpsonOnEgaPrintsTheScreenWithTheStamp) {
    test::ProgramRun run;
    const auto r = print_run(run, platform::Adapter::kEga, 0);
    ASSERT_EQ(r.pictures.size(), 1u);
    std::string error;
    const Bitmap page = decode_epson(r.files_written.at("LPT1.PRN"), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(page.height, 640);
    EXPECT_EQ(differences(page, r.pictures[0], true), 0);
    const auto printed = unturn(page, 350);
    EXPECT_EQ(picture_text(printed, 24, 57, 23), "    3/7/03      2:07pm ");
    // Afterwards the status line is whole again.
    EXPECT_EQ(picture_text(r.pictures[0], 24, 57, 23), "\"F1\"=Print   \"Esc\"=Exit");
    EXPECT_EQ(r.beeps, 0);
}

TEST(GraphPrint, LaserJetOnCgaPrintsTheScreen) {
    test::ProgramRun run;
    const auto r = print_run(run, platform::Adapter::kCga, 1);
    ASSERT_EQ(r.pictures.size(), 1u);
    std::string error;
    const Bitmap page = decode_laserjet(r.files_written.at("LPT1.PRN"), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(page.height, 640);
    ASSERT_EQ(page.width, 400);
    EXPECT_EQ(differences(page, r.pictures[0], true), 0);
    EXPECT_EQ(picture_text(unturn(page, 200), 24, 61, 6), "3/7/03");
}

TEST(GraphPrint, LaserJetOnEgaLeavesLineZeroOut) {
    test::ProgramRun run;
    const auto r = print_run(run, platform::Adapter::kEga, 1);
    ASSERT_EQ(r.pictures.size(), 1u);
    std::string error;
    const Bitmap page = decode_laserjet(r.files_written.at("LPT1.PRN"), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(page.width, 352);
    EXPECT_EQ(differences(page, r.pictures[0], true), 0);
    for (int x = 0; x < 640; ++x)
        for (int col = 349; col < 352; ++col) EXPECT_FALSE(page.at(col, x));
}

// A printer that is switched off: the message once, a key, back to the
// graph with its status line; nothing more is sent.
TEST(GraphPrint, ARefusingPrinterReachesTheErrorHandler) {
    test::ProgramRun run;
    int writes = 0;
    run.dos_options().fault = [&writes](platform::DosOp op, const std::string& path) {
        if (op != platform::DosOp::kWrite || path.find("LPT") == std::string::npos) return 0;
        ++writes;
        return EIO;
    };
    test::put_vin_tools(run);
    test::fill_on_graph(run, 600);
    const auto r = run.run(kToMainMenu + kGraphTwoFields + "key F1\ndump\nkey x\ndump\nkey Esc\n" +
                           kLeaveProgram);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(r.beeps, 1);
    ASSERT_EQ(r.pictures.size(), 2u);
    const std::string message =
        "Printer Error, please correct then retry.  Press any key to continue.";
    EXPECT_EQ(picture_text(r.pictures[0], 24, 0, 69), message);
    EXPECT_EQ(r.dumps[0][24].substr(0, 69), message);  // and on the waiting text screen
    EXPECT_EQ(picture_text(r.pictures[1], 24, 0, 11), "Frames/Div:");
    EXPECT_EQ(picture_text(r.pictures[1], 24, 57, 23), "\"F1\"=Print   \"Esc\"=Exit");
    EXPECT_EQ(run.exists("LPT1.PRN") ? run.read_file("LPT1.PRN") : "", "");
    // The program's own device-error dialog is back for what comes next.
    EXPECT_EQ(r.dumps[1][24].find("DEVICE ERROR"), std::string::npos);
}

}  // namespace
}  // namespace korvex
