#include "graph/graph_print.h"

#include <array>
#include <cstdio>

#include "graph/graph_draw.h"
#include "shell/errors.h"
#include "shell/screen.h"

namespace korvex {
namespace {

constexpr u16 kPrinterHandle = 4;
constexpr std::size_t kPrintBuffer = 400;

// ESC/P: CR; ESC "3" 24: line spacing 24/216 inch, one pass of eight pins.
constexpr u8 kEpsonStart[] = {0x0D, 0x1B, 0x33, 0x18};
// CR LF after each strip.
constexpr u8 kEpsonStripEnd[] = {0x0D, 0x0A};
// Form feed, CR, then ESC "@": printer reset.
constexpr u8 kEpsonEnd[] = {0x0C, 0x0D, 0x1B, 0x40};
// PCL: ESC "E" resets the printer (and ejects a started page).
constexpr u8 kLaserReset[] = {0x1B, 0x45};
// Cursor to 510, 170 dots; 75 dots per inch; raster graphics at the cursor; CR LF.
constexpr char kLaserStart[] = "\x1B*p510x170Y\x1B*t75R\x1B*r1A\r\n";

platform::Graphics& gfx(Context& cx) {
    return cx.pf.graphics;
}

void clear_row_24(Context& cx) {
    graph_text(cx, 24, 0, std::string(80, ' ').c_str(), graph_colour::kLabel);
    if (!gfx(cx).shows_window()) {
        cx.st.cursor_row = 24;
        clear_row_24_inverse(cx);
    }
}

// The message of a printer that refuses: shown once, a key, and the print stops.
platform::CriticalAction printing_error(Context& cx) {
    auto& st = cx.st;
    const u8 saved_quiet = st.quiet;
    st.quiet = 0;
    constexpr const char* kMessage =
        "Printer Error, please correct then retry.  Press any key to continue.";
    clear_row_24(cx);
    graph_text(cx, 24, 0, kMessage, graph_colour::kLabel);
    if (!gfx(cx).shows_window()) write_inverse_at(cx, 24, 0, kMessage);
    gfx(cx).present();
    beep(cx);
    read_key(cx);
    clear_row_24(cx);
    st.quiet = saved_quiet;
    st.status = kStatusCancelled;
    st.printer_failed = 1;
    return platform::CriticalAction::kAbort;
}

// Nothing more is sent after the first failed write.
void write_printer(Context& cx, const u8* bytes, std::size_t count) {
    auto& st = cx.st;
    if (st.printer_failed || count == 0) return;
    u16 done = 0;
    const int rc = cx.pf.dos.write(kPrinterHandle, bytes, static_cast<u16>(count), done);
    if (st.printer_failed) return;
    // A refusal that did not come through the handler still gets its message.
    if (rc != 0 || done < count) printing_error(cx);
}

template <std::size_t N>
void send(Context& cx, const u8 (&bytes)[N]) {
    write_printer(cx, bytes, N);
}

bool dot(Context& cx, int x, int y) {
    return gfx(cx).read_pixel(x, y) != 0;
}

// The eight pixels 8c to 8c + 7 of line y, pixel 8c in bit 7.
u8 screen_byte(Context& cx, int c, int y) {
    u8 b = 0;
    for (int i = 0; i < 8; ++i)
        if (dot(cx, 8 * c + i, y)) b |= static_cast<u8>(0x80 >> i);
    return b;
}

}  // namespace

void print_epson(Context& cx) {
    const bool cga = cx.st.adapter_kind == 1;
    const int lines = gfx(cx).height();
    reset_parallel_ports(cx);
    send(cx, kEpsonStart);
    std::array<u8, kPrintBuffer> strip{};
    for (int c = 0; c < 80 && !cx.st.printer_failed; ++c) {
        std::size_t n = 0;
        for (int y = lines - 1; y >= 0; --y) {
            const u8 b = screen_byte(cx, c, y);
            strip[n++] = b;
            if (cga) strip[n++] = b;  // each CGA line twice: the picture keeps its shape
        }
        while (n > 0 && strip[n - 1] == 0) --n;
        // ESC "K" nL nH: single-density bit image of n columns.
        const u8 head[] = {0x1B, 0x4B, static_cast<u8>(n & 0xFF), static_cast<u8>(n >> 8)};
        send(cx, head);
        write_printer(cx, strip.data(), n);
        send(cx, kEpsonStripEnd);
    }
    send(cx, kEpsonEnd);
}

void print_laserjet(Context& cx) {
    auto& st = cx.st;
    const bool cga = st.adapter_kind == 1;
    const int lines = gfx(cx).height();
    st.row_bit_mask = 0x80;
    reset_parallel_ports(cx);
    send(cx, kLaserReset);
    write_printer(cx, reinterpret_cast<const u8*>(kLaserStart), sizeof kLaserStart - 1);
    // ESC "*b" n "W": n bytes of raster data follow.
    const char* head = cga ? "\x1B*b50W" : "\x1B*b44W";
    const std::size_t row_bytes = cga ? 50 : 44;
    std::array<u8, kPrintBuffer> row{};
    for (int x = 0; x < platform::kGraphicsWidth && !st.printer_failed; ++x) {
        row.fill(0);
        int bit = 0;
        auto put = [&](bool on) {
            if (on) row[bit / 8] |= static_cast<u8>(0x80 >> (bit % 8));
            ++bit;
        };
        // EGA line 0 is not printed: 349 dots fit in 44 bytes.
        for (int y = lines - 1; y >= (cga ? 0 : 1); --y) {
            const bool on = dot(cx, x, y);
            put(on);
            if (cga) put(on);
        }
        write_printer(cx, reinterpret_cast<const u8*>(head), 6);
        write_printer(cx, row.data(), row_bytes);
        st.row_bit_mask = static_cast<u8>(st.row_bit_mask >> 1 | st.row_bit_mask << 7);
    }
    send(cx, kLaserReset);
}

std::string clock_text(u8 hour, u8 minute) {
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d%s", h12, minute % 60, hour < 12 ? "am" : "pm");
    return text;
}

void stamp_date_time(Context& cx) {
    const platform::DosTime t = cx.pf.dos.time();
    graph_text(cx, 24, 57, std::string(23, ' ').c_str(), graph_colour::kLabel);
    // In an odd colour, so that the CGA shows (and prints) it too.
    graph_text(cx, 24, 61, cx.st.today_date.data(), graph_colour::kLabel);
    graph_text(cx, 24, 73, clock_text(t.hour, t.minute).c_str(), graph_colour::kLabel);
}

void reset_parallel_ports(Context& cx) {
    using namespace platform::port;
    for (u16 base : {kLpt3, kLpt2, kLpt1}) cx.pf.machine.out8(base, 0x00);
    for (u16 base : {kLpt3, kLpt2, kLpt1}) cx.pf.machine.out8(static_cast<u16>(base + 2), 0x0C);
}

u8 print_graph(Context& cx) {
    auto& st = cx.st;
    cx.pf.dos.set_critical_error_handler([&cx](int, u16) { return printing_error(cx); });
    st.printer_failed = 0;
    stamp_date_time(cx);
    st.status = kStatusOk;
    if (st.graphic_printer == 0)
        print_epson(cx);
    else
        print_laserjet(cx);
    cx.pf.dos.set_critical_error_handler(
        [&cx](int code, u16 info) { return critical_error_handler(cx, code, info); });
    draw_status_line(cx);
    st.status = kStatusOk;
    return kStatusOk;
}

}  // namespace korvex
