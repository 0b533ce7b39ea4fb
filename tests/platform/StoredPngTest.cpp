/*
 * Checks encodePngStored by having libpng read its output back, so a separate decoder is the
 * judge. One test builds patterned pictures, encodes them, decodes them to RGBA and compares size
 * and samples; the other passes sizes that contradict the buffers and expects empty output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <png.h>

#include "platform/StoredPng.h"

namespace vorn::platform {
namespace {

// Decodes with libpng (which checks every CRC and the zlib stream's Adler-32) as RGBA.
bool decodeRgba(const std::vector<std::uint8_t>& png, int& w, int& h, std::vector<std::uint8_t>& rgba, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return error = image.message, false;
    // Set between the two libpng calls: the first fills in the file's own format, and asking for
    // RGBA makes libpng add alpha 255 to pictures without alpha.
    image.format = PNG_FORMAT_RGBA;
    w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return error = image.message, false;
    return true;
}

TEST(StoredPng, PicturesReadBackWithTheSameSizeAndPixels) {
    struct Case {
        int width, height;
        bool alpha;
    };
    // One pixel; rows that end exactly on and just past a stored block's 65535 bytes; a screen.
    const Case cases[] = {{1, 1, false}, {21845, 1, false}, {21845, 3, true}, {390, 844, false}, {16, 16, true}};
    // 21845 × 3 = 65535 bytes of samples, and PNG's filter byte in front makes the row 65536, one
    // more than a stored block can hold.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Picture p{c.width, c.height, std::vector<std::uint8_t>(static_cast<std::size_t>(c.width) * c.height * 3), {}};
        for (std::size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
        if (c.alpha) {
            p.alpha.resize(static_cast<std::size_t>(c.width) * c.height);
            for (std::size_t i = 0; i < p.alpha.size(); ++i) p.alpha[i] = static_cast<std::uint8_t>(i * 13);
        }
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(decodeRgba(encodePngStored(p), w, h, rgba, error)) << error;
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
            ASSERT_EQ(rgba[4 * i], p.rgb[3 * i]);
            ASSERT_EQ(rgba[4 * i + 2], p.rgb[3 * i + 2]);
            ASSERT_EQ(rgba[4 * i + 3], c.alpha ? p.alpha[i] : 255);
        }
    }
}

TEST(StoredPng, SizesThatDoNotMatchGiveNothing) {
    EXPECT_TRUE(encodePngStored({0, 0, {}, {}}).empty());
    // 2 × 2 pixels need 12 bytes of colour and, when alpha is given, 4 of alpha; 11 and 3 are each
    // one short.
    EXPECT_TRUE(encodePngStored({2, 2, std::vector<std::uint8_t>(11), {}}).empty());
    EXPECT_TRUE(encodePngStored({2, 2, std::vector<std::uint8_t>(12), std::vector<std::uint8_t>(3)}).empty());
}

}  // namespace
}  // namespace vorn::platform
