// The two settings files byte for byte: hand-written images against the
// builders, and the refusal of short or damaged images.
#include "config/settings_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvex {
namespace {

// Joins the parts in the given order with nothing between them, so the order of the list is the
// layout of the file. The offsets noted beside the parts are running sums of their lengths: the
// page length stands at 28 because 10 + 17 + 1 bytes come before it.
std::vector<u8> bytes_of(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Copies the characters without the closing NUL. An image that needs a terminator has to add it as
// {0x00} or through the zero padding that follows the text.
std::vector<u8> text(const char* s) {
    return std::vector<u8>(s, s + std::char_traits<char>::length(s));
}
// Fills out a text field of fixed width. With text in front, n is the width less its length, such
// as 41 - 14 for the data directory; the first zero then ends the text.
std::vector<u8> zeros(std::size_t n) {
    return std::vector<u8>(n, 0);
}

// GMDFLT.DAT as shipped: the demo VIN, 66 lines, vehicle on Lpt2, printer on
// Lpt1, no data directory, no subtitle.
const std::vector<u8> kDefaultConfig = bytes_of({
    text("GMDFLT.DAT"),         // 0: identity
    text("1G2NE27R1GC100001"),  // 10: default VIN
    {0x00},                     // 27: VIN terminator
    {66},                       // 28: page length
    {0x01},                     // 29: vehicle port Lpt2
    {0x00},                     // 30: printer port Lpt1
    zeros(41),                  // 31: data directory (empty)
    zeros(71),                  // 72: report subtitle (empty)
});

// Every field set: Lpt3 for the cable, Com1 for the printer.
const std::vector<u8> kShopConfig = bytes_of({
    text("GMDFLT.DAT"),
    text("1G1YY2186H5100001"),
    {0x00},
    {66},
    {0x02},
    {0x03},
    text("C:\\KORVEX\\DATA"),
    zeros(41 - 14),
    text("JOE'S GARAGE, BAY 3"),
    zeros(71 - 19),
});

// The two-byte numbers stand low byte first: 0x10, 0x00 is 16. Ten bytes of identity and twelve of
// values make the 22 bytes that the tests below expect.
const std::vector<u8> kDefaultOptions = bytes_of({
    text("GMOPTN.DAT"),  // 0: identity
    {0x07},              // 10: white on black
    {0x01},              // 11: prompts flashing
    {0x01},              // 12: sound on
    {0x00},              // 13: English units
    {0x00},              // 14: trigger by space bar
    {0x10, 0x00},        // 15: pre-store 16
    {0xFF, 0xFF},        // 17: record 65535 (capped to the capacity later)
    {0x00},              // 19: graph colour scheme 0
    {0x00},              // 20: Epson
    {0x01},              // 21: every frame
});

// Each value except the sound switch differs from the default image, so a field that is skipped or
// read from its neighbour's place shows up. The record length is 0xE8 + 3 * 256 = 232 + 768 =
// 1000.
const std::vector<u8> kShopOptions = bytes_of({
    text("GMOPTN.DAT"),
    {0x9E},  // yellow on blue, blinking
    {0x00},
    {0x01},
    {0x01},
    {0x03},
    {0x32, 0x00},  // pre-store 50
    {0xE8, 0x03},  // record 1000
    {0x03},
    {0x01},
    {0x09},
});

// Checks the builder against bytes written by hand, so a mistake shared by the builder and the
// checker still shows.
TEST(SettingsBytes, ConfigurationImagesAreByteExact) {
    // The lengths come first because the padding in the images is counted by hand: 10 + 17 + 1 + 1
    // + 1 + 1 + 41 + 71 = 143. A wrong count would otherwise look like a fault of the builder.
    ASSERT_EQ(kDefaultConfig.size(), 143u);
    ASSERT_EQ(kShopConfig.size(), 143u);
    const auto def = default_configuration_bytes();
    EXPECT_EQ(std::vector<u8>(def.begin(), def.end()), kDefaultConfig);

    // The ports are given as the numbers kept in the file: 2 for Lpt3 and 3 for Com1, the same
    // bytes as at offsets 29 and 30 of the image.
    ConfigurationValues shop;
    shop.vin = "1G1YY2186H5100001";
    shop.page_length = 66;
    shop.vehicle_port = 2;
    shop.printer_port = 3;
    shop.data_dir = "C:\\KORVEX\\DATA";
    shop.subtitle = "JOE'S GARAGE, BAY 3";
    const auto b = configuration_bytes(shop);
    EXPECT_EQ(std::vector<u8>(b.begin(), b.end()), kShopConfig);
    EXPECT_TRUE(check_configuration_bytes(kDefaultConfig.data(), kDefaultConfig.size()).ok());
    EXPECT_TRUE(check_configuration_bytes(kShopConfig.data(), kShopConfig.size()).ok());
}

// The last byte of each text field must stay zero. The directory has 41 bytes, so 40 of the 60
// characters survive at +0 to +39 and +40 is the NUL; the subtitle has 71 bytes and keeps 70 of
// its 90 characters.
TEST(SettingsBytes, OverlongTextsAreCutToLeaveTheirTerminator) {
    ConfigurationValues v;
    const std::string path(60, 'P'), subtitle(90, 'S');
    v.data_dir = path;
    v.subtitle = subtitle;
    const auto b = configuration_bytes(v);
    EXPECT_EQ(b[cfg::kDataDir + 39], 'P');
    EXPECT_EQ(b[cfg::kDataDir + 40], 0);
    EXPECT_EQ(b[cfg::kSubtitle + 69], 'S');
    EXPECT_EQ(b[cfg::kSubtitle + 70], 0);
    // The checker refuses an image whose last directory or subtitle byte is not zero, so a cut one
    // character too late would fail here as well.
    EXPECT_TRUE(check_configuration_bytes(b.data(), b.size()).ok());
}

TEST(SettingsBytes, OptionsImagesRoundTrip) {
    ASSERT_EQ(kDefaultOptions.size(), 22u);
    const auto def = default_options_bytes();
    EXPECT_EQ(std::vector<u8>(def.begin(), def.end()), kDefaultOptions);

    // The parser gets a pointer and no length, so the caller must already hold a full image of 22
    // bytes.
    const OptionValues v = parse_options_bytes(kShopOptions.data());
    EXPECT_EQ(v.attr, 0x9E);
    EXPECT_EQ(v.prompts_flash, 0);
    EXPECT_EQ(v.trigger_source, 3);
    EXPECT_EQ(v.prestore_length, 50);
    EXPECT_EQ(v.record_length, 1000);
    EXPECT_EQ(v.colour_scheme, 3);
    EXPECT_EQ(v.graphic_printer, 1);
    EXPECT_EQ(v.sample_divisor, 9);
    // Building again from the parsed values covers the fields not looked at one by one above, such
    // as the units.
    const auto back = options_bytes(v);
    EXPECT_EQ(std::vector<u8>(back.begin(), back.end()), kShopOptions);
    EXPECT_TRUE(check_options_bytes(kShopOptions.data(), kShopOptions.size()).ok());
}

// One case is a sound image with at most one byte changed and perhaps a shorter or longer length.
// An expected error of 0 means that the image must be accepted, and value counts for nothing when
// offset is kNone.
struct Damage {
    const char* what;
    std::size_t length;  // bytes kept of the image
    std::size_t offset;  // byte changed, or SIZE_MAX for none
    u8 value;
    u8 expected_error;
};
// Zero could not mark "no change", since offset 0 is a real place and the lower-case identity case
// changes it.
constexpr std::size_t kNone = SIZE_MAX;

// The identity is judged before the rest: 9 bytes give the identity error, while 28 bytes, with
// the identity whole, give the data error. Limits are tried from both sides, as with page lengths
// 24 and 100 refused but 25 and 99 accepted.
TEST(SettingsBytes, DamagedConfigurationIsRefused) {
    const Damage cases[] = {
        {"sound image", 143, kNone, 0, 0},
        {"longer file, extra ignored", 200, kNone, 0, 0},
        {"empty file", 0, kNone, 0, err::kFileIdMismatch},
        {"cut inside the identity", 9, kNone, 0, err::kFileIdMismatch},
        {"identity of the options file", 143, 5, 'O', err::kFileIdMismatch},
        {"lower-case identity", 143, 0, 'g', err::kFileIdMismatch},
        {"cut after the VIN", 28, kNone, 0, err::kDataError},
        {"one byte short", 142, kNone, 0, err::kDataError},
        {"VIN with a lower-case letter", 143, 12, 'g', err::kDataError},
        {"VIN with a NUL", 143, 26, 0, err::kDataError},
        {"VIN not terminated", 143, 27, 'X', err::kDataError},
        {"page length 24", 143, 28, 24, err::kDataError},
        {"page length 25", 143, 28, 25, 0},
        {"page length 99", 143, 28, 99, 0},
        {"page length 100", 143, 28, 100, err::kDataError},
        {"vehicle port Lpt3", 143, 29, 2, 0},
        {"vehicle port 3", 143, 29, 3, err::kDataError},
        {"printer port Com2", 143, 30, 4, 0},
        {"printer port 5", 143, 30, 5, err::kDataError},
        {"path of 41 characters", 143, 71, 'A', err::kDataError},
        {"subtitle of 71 characters", 143, 142, 'A', err::kDataError},
    };
    for (const Damage& c : cases) {
        std::vector<u8> image = kDefaultConfig;
        // The buffer grows to the longest length in the table, so the 200-byte case reads real
        // bytes. Shorter files are imitated through the length passed to the checker, not by
        // shrinking the buffer.
        image.resize(200, 0);
        if (c.offset != kNone) image[c.offset] = c.value;
        EXPECT_EQ(check_configuration_bytes(image.data(), c.length).error, c.expected_error)
            << c.what;
    }
}

// The high byte of the pre-store length counts too: with the default low byte 16, a high byte of 1
// gives 16 + 256 = 272, which is over 50.
TEST(SettingsBytes, DamagedOptionsAreRefused) {
    const Damage cases[] = {
        {"sound image", 22, kNone, 0, 0},
        {"cut inside the identity", 4, kNone, 0, err::kFileIdMismatch},
        {"identity of the configuration file", 22, 2, 'D', err::kFileIdMismatch},
        {"one byte short", 21, kNone, 0, err::kDataError},
        {"any attribute", 22, 10, 0xFF, 0},
        {"prompts 2", 22, 11, 2, err::kDataError},
        {"sound 2", 22, 12, 2, err::kDataError},
        {"units 2", 22, 13, 2, err::kDataError},
        {"trigger Com2:", 22, 14, 3, 0},
        {"trigger 4", 22, 14, 4, err::kDataError},
        {"pre-store 0", 22, 15, 0, err::kDataError},
        {"pre-store 50", 22, 15, 50, 0},
        {"pre-store 51", 22, 15, 51, err::kDataError},
        {"pre-store high byte", 22, 16, 1, err::kDataError},
        {"colour scheme 3", 22, 19, 3, 0},
        {"colour scheme 4", 22, 19, 4, err::kDataError},
        {"any graphic printer", 22, 20, 7, 0},
        {"divisor 0", 22, 21, 0, err::kDataError},
        {"divisor 9", 22, 21, 9, 0},
        {"divisor 10", 22, 21, 10, err::kDataError},
    };
    for (const Damage& c : cases) {
        // No growing is needed here, because the longest case is the 22 bytes of the image itself.
        // Its record length of 65535 stays, so the pre-store cases fail on their own limit and not
        // against the record length.
        std::vector<u8> image = kDefaultOptions;
        if (c.offset != kNone) image[c.offset] = c.value;
        EXPECT_EQ(check_options_bytes(image.data(), c.length).error, c.expected_error) << c.what;
    }
}

// The record length must be greater than the pre-store length, not equal to it: 16/17 passes and
// 16/16 is refused.
TEST(SettingsBytes, RecordMustEndAfterTheRing) {
    struct Case {
        u16 prestore, record;
        bool ok;
    } cases[] = {{16, 17, true}, {16, 16, false}, {16, 2, false}, {1, 2, true}, {1, 1, false}};
    for (const Case& c : cases) {
        OptionValues v;
        v.prestore_length = c.prestore;
        v.record_length = c.record;
        // The builder writes a bad pair as readily as a good one; the refusal is the checker's
        // work.
        const auto b = options_bytes(v);
        EXPECT_EQ(check_options_bytes(b.data(), b.size()).ok(), c.ok)
            << c.prestore << "/" << c.record;
    }
}

}  // namespace
}  // namespace korvex
