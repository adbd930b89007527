/*
 * Turns a PSF 1 console font into glyph rows in code page 437 order. load_psf_font reads the file
 * whole, checks its header and size, maps Unicode to glyph numbers and then copies a glyph for
 * each character code it can find. A failure ends in an empty PcFont, with the reason in the error
 * text; load_pc_fonts does this for two files and joins the reasons.
 */
#include "platform/graphics/pc_font.h"

#include <zlib.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/cp437.h"

namespace korvex::platform {
namespace {

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::uint8_t kMode512 = 0x01;
constexpr std::uint8_t kModeHasTable = 0x02;
constexpr std::uint8_t kModeHasSequences = 0x04;
constexpr std::uint16_t kSequenceStart = 0xFFFE;
constexpr std::uint16_t kEntryEnd = 0xFFFF;

// The whole file, uncompressed (gzread reads plain files as they are).
bool read_all(const std::string& path, std::vector<std::uint8_t>& out) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    std::uint8_t buf[8192];
    int n = 0;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    // gzread gives 0 at the end and a negative number on an error, so a read that breaks off
    // midway does not count as success.
    const bool ok = n == 0;
    gzclose(f);
    return ok;
}

}  // namespace

PcFont load_psf_font(const std::string& path, std::string* error) {
    auto fail = [error, &path](const char* why) {
        if (error) *error = path + ": " + why;
        return PcFont{};
    };
    std::vector<std::uint8_t> data;
    if (!read_all(path, data)) return fail("cannot be read");
    if (data.size() < 4 || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1)
        return fail("not a PSF 1 font");
    const std::uint8_t mode = data[2];
    const int height = data[3];
    const std::size_t glyphs = (mode & kMode512) ? 512 : 256;
    // Four header bytes, then one byte per glyph row: 256 glyphs of height 14 put the table at 4 +
    // 3584 = 3588.
    const std::size_t table_at = 4 + glyphs * static_cast<std::size_t>(height);
    if (height == 0 || data.size() < table_at) return fail("cut short");

    // Unicode -> glyph; without a table the glyphs stand in code page 437 order.
    std::map<char32_t, std::size_t> glyph_of;
    if (mode & (kModeHasTable | kModeHasSequences)) {
        std::size_t g = 0;
        bool in_sequence = false;
        for (std::size_t i = table_at; i + 1 < data.size() && g < glyphs; i += 2) {
            const std::uint16_t u = static_cast<std::uint16_t>(data[i] | data[i + 1] << 8);
            if (u == kEntryEnd) {
                // Entries carry no glyph number; their order gives it, so each end mark moves on
                // by one.
                ++g;
                in_sequence = false;
            } else if (u == kSequenceStart) {
                in_sequence = true;
            } else if (!in_sequence) {
                // emplace keeps the first glyph if a code occurs twice.
                glyph_of.emplace(u, g);
            }
        }
    } else {
        for (std::size_t c = 0; c < 256; ++c) glyph_of.emplace(kCp437[c], c);
    }

    PcFont font;
    font.height = height;
    font.rows.assign(256u * static_cast<std::size_t>(height), 0);
    // Code 0 and characters the font lacks keep their zero rows and show blank.
    for (std::size_t c = 1; c < 256; ++c) {
        auto it = glyph_of.find(kCp437[c]);
        if (it == glyph_of.end()) continue;
        const std::size_t from = 4 + it->second * static_cast<std::size_t>(height);
        for (int r = 0; r < height; ++r) font.rows[c * height + r] = data[from + r];
    }
    return font;
}

PcFonts load_pc_fonts(const std::string& directory) {
    PcFonts f;
    std::string e8, e14;
    f.font8 = load_psf_font(directory + "/Uni2-VGA8.psf.gz", &e8);
    f.font14 = load_psf_font(directory + "/Uni2-VGA14.psf.gz", &e14);
    if (!e8.empty()) f.error = e8;
    if (!e14.empty()) f.error += (f.error.empty() ? "" : "; ") + e14;
    return f;
}

}  // namespace korvex::platform
