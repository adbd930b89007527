// Graphics of the PC: the CGA (mode 6, 640 x 200, two colours) and EGA (mode
// 10h, 640 x 350, sixteen colours) screens as one indexed picture: a colour
// number per pixel and the palette that shows them. The picture lives here;
// the drawing writes it, the cursor XORs it, the printers read it back, and a
// window or a PNG writer only present it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace korvex::platform {

inline constexpr int kGraphicsWidth = 640;
inline constexpr int kCgaHeight = 200;
inline constexpr int kEgaHeight = 350;
inline constexpr int kCgaMode = 0x06;
inline constexpr int kEgaMode = 0x10;
inline constexpr int kEgaPaletteRegisters = 17;  // 16 colours and the overscan (border)

// What a graphics backend can show, as the adapter probe finds it.
enum class Adapter : std::uint8_t { kNone = 0, kCga = 1, kEga = 2 };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The 16 colours of the CGA and of the EGA's default palette (brown for 6).
inline Rgb pc_colour(std::uint8_t colour) {
    const std::uint8_t i = (colour & 0x08) ? 0x55 : 0;
    Rgb c{static_cast<std::uint8_t>(((colour & 4) ? 0xAA : 0) + i),
          static_cast<std::uint8_t>(((colour & 2) ? 0xAA : 0) + i),
          static_cast<std::uint8_t>(((colour & 1) ? 0xAA : 0) + i)};
    if ((colour & 0x0F) == 6) c.g = 0x55;
    return c;
}

// An EGA colour value of a palette register: bits 2, 1, 0 red, green, blue at
// two thirds, bits 5, 4, 3 the same at one third.
inline Rgb ega_colour(std::uint8_t value) {
    auto channel = [value](int hi, int lo) {
        return static_cast<std::uint8_t>(((value >> hi) & 1) * 0xAA + ((value >> lo) & 1) * 0x55);
    };
    return Rgb{channel(2, 5), channel(1, 4), channel(0, 3)};
}

// A character generator: 256 glyphs of code page 437, `height` rows each,
// bit 7 of a row the leftmost pixel.
struct PcFont {
    int height = 0;
    std::vector<std::uint8_t> rows;
    bool loaded() const {
        return height > 0 && rows.size() == static_cast<std::size_t>(256 * height);
    }
};

// The shown picture: colour numbers row by row and the colours they show in.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::array<Rgb, 16> palette{};
    Rgb border{};
};

using PngEncoder = std::function<std::vector<std::uint8_t>(const IndexedPicture&)>;

class Graphics {
  public:
    explicit Graphics(Adapter can_show = Adapter::kNone) : can_show_(can_show) {}
    virtual ~Graphics() = default;

    Adapter can_show() const { return can_show_; }
    void set_can_show(Adapter a) { can_show_ = a; }

    // INT 10h AH=12h BL=10h: an EGA answers with its memory size in BL
    // (3 = 256 KiB); without one BL comes back unchanged.
    std::uint8_t ega_information(std::uint8_t bl) const {
        return can_show_ == Adapter::kEga ? std::uint8_t{3} : bl;
    }
    // CRT controller of a colour adapter at 3D4h (index) and 3D5h (data).
    // Register 0Fh (cursor address low) keeps what is written; without a
    // colour adapter the bus floats and reads FFh.
    void crtc_select(std::uint8_t index) { crtc_index_ = index & 0x1F; }
    std::uint8_t crtc_read() const {
        return can_show_ == Adapter::kNone ? std::uint8_t{0xFF} : crtc_[crtc_index_];
    }
    void crtc_write(std::uint8_t v) {
        if (can_show_ != Adapter::kNone) crtc_[crtc_index_] = v;
    }

    // BIOS mode set: 6 and 10h enter graphics with a cleared screen and the
    // mode's default colours; any other mode leaves graphics.
    void set_mode(int mode) {
        mode_ = mode == kCgaMode || mode == kEgaMode ? mode : 0x03;
        height_ = mode_ == kCgaMode ? kCgaHeight : mode_ == kEgaMode ? kEgaHeight : 0;
        pixels_.assign(static_cast<std::size_t>(kGraphicsWidth * height_), 0);
        cga_foreground_ = 15;
        for (int r = 0; r < 16; ++r)
            palette_[r] = static_cast<std::uint8_t>(r < 8 ? (r == 6 ? 0x14 : r) : 0x30 + r);
        palette_[16] = 0;
        mode_changed();
    }
    int mode() const { return mode_; }
    bool in_graphics() const { return height_ > 0; }
    int width() const { return in_graphics() ? kGraphicsWidth : 0; }
    int height() const { return height_; }

    // CGA colour select register 3D9h: in mode 6 its low nibble is the foreground.
    void set_cga_foreground(std::uint8_t colour) { cga_foreground_ = colour & 0x0F; }
    std::uint8_t cga_foreground() const { return cga_foreground_; }
    // EGA attribute-controller palette registers 0 to 15 and 16 (overscan).
    void set_palette_register(int reg, std::uint8_t value) {
        if (reg >= 0 && reg < kEgaPaletteRegisters) palette_[reg] = value & 0x3F;
    }
    std::uint8_t palette_register(int reg) const {
        return reg >= 0 && reg < kEgaPaletteRegisters ? palette_[reg] : 0;
    }

    // BIOS write dot: mode 6 keeps one bit per pixel, mode 10h four planes.
    void put_pixel(int x, int y, std::uint8_t colour) {
        if (std::uint8_t* p = at(x, y)) *p = colour & mask();
    }
    void xor_pixel(int x, int y, std::uint8_t colour) {
        if (std::uint8_t* p = at(x, y)) *p ^= colour & mask();
    }
    std::uint8_t read_pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= height_) return 0;
        return pixels_[static_cast<std::size_t>(y * kGraphicsWidth + x)];
    }
    void clear() { std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0}); }

    // BIOS write character in graphics: the cell at row and column gets the
    // glyph in the colour on colour 0 (8 x 8 cells in mode 6, 8 x 14 in 10h).
    void write_char(int row, int col, std::uint8_t ch, std::uint8_t colour) {
        const PcFont& f = mode_ == kCgaMode ? font8_ : font14_;
        const int h = mode_ == kCgaMode ? 8 : 14;
        for (int r = 0; r < h; ++r) {
            const std::uint8_t bits = f.loaded() && r < f.height ? f.rows[ch * f.height + r] : 0;
            for (int i = 0; i < 8; ++i)
                put_pixel(col * 8 + i, row * h + r, (bits & (0x80 >> i)) ? colour : 0);
        }
    }
    int cell_height() const { return mode_ == kCgaMode ? 8 : 14; }

    // The character generators: 8 x 8 for mode 6, 8 x 14 for mode 10h.
    void set_fonts(PcFont font8, PcFont font14) {
        font8_ = std::move(font8);
        font14_ = std::move(font14);
    }

    // The picture as shown: CGA colour 0 black and 1 the foreground; EGA
    // colour numbers through the palette registers.
    IndexedPicture picture() const {
        IndexedPicture p;
        p.width = width();
        p.height = height_;
        p.pixels = pixels_;
        if (mode_ == kCgaMode) {
            p.palette[1] = pc_colour(cga_foreground_);
        } else {
            for (int r = 0; r < 16; ++r) p.palette[r] = ega_colour(palette_[r]);
            p.border = ega_colour(palette_[16]);
        }
        return p;
    }

    // A picture file can be made when an encoder is given.
    void set_png_encoder(PngEncoder encoder) { png_ = std::move(encoder); }
    bool can_encode_png() const { return static_cast<bool>(png_); }
    std::vector<std::uint8_t> encode_png() const {
        return png_ && in_graphics() ? png_(picture()) : std::vector<std::uint8_t>{};
    }

    // True while a window shows the picture (and has the keys).
    virtual bool shows_window() const { return false; }
    // Brings what was drawn to the window; nothing without one.
    virtual void present() {}

  protected:
    // A window opens on entering graphics and closes on leaving it.
    virtual void mode_changed() {}

  private:
    std::uint8_t mask() const { return mode_ == kCgaMode ? 0x01 : 0x0F; }
    std::uint8_t* at(int x, int y) {
        if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= height_) return nullptr;
        return &pixels_[static_cast<std::size_t>(y * kGraphicsWidth + x)];
    }

    Adapter can_show_;
    int mode_ = 0x03;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint8_t cga_foreground_ = 15;
    std::array<std::uint8_t, kEgaPaletteRegisters> palette_{};
    std::array<std::uint8_t, 32> crtc_{};
    std::uint8_t crtc_index_ = 0;
    PcFont font8_, font14_;
    PngEncoder png_;
};

// A machine without graphics: the default of a Platform that names none.
inline Graphics& no_graphics() {
    static Graphics none;
    return none;
}

}  // namespace korvex::platform
