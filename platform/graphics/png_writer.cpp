/*
 * Converts between pictures and PNG bytes in memory through libpng. Both directions give libpng a
 * callback in place of a file: append grows the output vector, and take reads from a Reader that
 * remembers its position. An error inside libpng jumps back to the setjmp in encode_png or
 * decode_png, which frees the libpng structures and reports failure by an empty vector or by
 * false.
 */
#include "platform/graphics/png_writer.h"

#include <png.h>

#include <cstring>

namespace korvex::platform {
namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos = 0;
};

void take(png_structp png, png_bytep data, png_size_t length) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when all the requested bytes are
    // there.
    if (r->pos + length > r->bytes->size()) png_error(png, "cut short");
    std::memcpy(data, r->bytes->data() + r->pos, length);
    r->pos += length;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const IndexedPicture& picture) {
    std::vector<std::uint8_t> out;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width * picture.height))
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // info is still null here if its creation failed, and then png alone is destroyed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = {picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width));
    for (int y = 0; y < picture.height; ++y) {
        // The palette has 16 entries, so only the low four bits are kept: a pixel of 0x1F is
        // written as 15.
        for (int x = 0; x < picture.width; ++x)
            row[x] = picture.pixels[static_cast<std::size_t>(y * picture.width + x)] & 0x0F;
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool decode_png(const std::vector<std::uint8_t>& bytes, RgbImage& out) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    Reader reader{&bytes};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, take);
    png_read_info(png, info);
    // Together these steps turn palette, grey, 16-bit and alpha pictures into 8-bit RGB, three
    // bytes per pixel.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // Must follow the conversions above, or the row size checked below would be that of the stored
    // format.
    png_read_update_info(png, info);
    const int w = static_cast<int>(png_get_image_width(png, info));
    const int h = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(w) * 3) png_error(png, "layout");
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    // out changes from here on, so after an error in the rows it can hold the new size and only
    // some of the pixels.
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<std::size_t>(w * h), Rgb{});
    for (int y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < w; ++x)
            out.pixels[static_cast<std::size_t>(y * w + x)] = {row[3 * x], row[3 * x + 1],
                                                               row[3 * x + 2]};
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace korvex::platform
