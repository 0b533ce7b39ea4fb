#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

#include <png.h>

#include "PngFixtures.h"
#include "platform/Picture.h"
#include "platform/PngHeader.h"

namespace vorn::platform {
namespace {

Picture makePicture(int width, int height, bool noise) {
    Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3), {}};
    std::mt19937 random(7);
    for (std::size_t i = 0; i < p.rgb.size(); ++i)
        p.rgb[i] = noise ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>(i * 37 + i / 3);
    return p;
}

// Decodes with libpng, which also checks every chunk's CRC.
bool decode(const std::vector<std::uint8_t>& png, Picture& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return error = image.message, false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return error = image.message, false;
    return true;
}

TEST(Png, PicturesReadBackWithTheSameSizeAndPixels) {
    struct Case {
        int width, height;
        bool noise;  // noise does not compress: the output buffer must hold more than the input
    };
    const Case cases[] = {
        {1, 1, false}, {3, 2, false}, {1, 7, false}, {7, 1, false}, {33, 17, false}, {256, 256, true}, {640, 360, false},
    };
    const std::vector<std::uint8_t> iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Picture picture = makePicture(c.width, c.height, c.noise);
        const auto png = encodePng(picture);
        ASSERT_GT(png.size(), 8u + 25 + 12 + 12);
        EXPECT_TRUE(std::equal(iend.begin(), iend.end(), png.end() - 12)) << "ends with IEND";

        Picture back;
        std::string error;
        ASSERT_TRUE(decode(png, back, error)) << error;
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        EXPECT_TRUE(back.rgb == picture.rgb);
    }
}

// An alpha plane with a see-through pixel makes a 32-bit PNG; a wholly opaque one stays 24-bit.
TEST(Png, AnAlphaPlaneIsKeptWhenItSeesThrough) {
    Picture picture = makePicture(3, 2, false);
    picture.alpha = {255, 0, 128, 255, 255, 1};
    const auto png = encodePng(picture);
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[25], 6) << "colour type RGBA";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rgba[4 * i + 3], picture.alpha[i]) << i;
        if (picture.alpha[i] == 255) {  // libpng leaves opaque pixels as they are
            EXPECT_EQ(rgba[4 * i], picture.rgb[3 * i]) << i;
        }
    }

    picture.alpha.assign(6, 255);
    EXPECT_EQ(encodePng(picture)[25], 2) << "colour type RGB";
    picture.alpha.resize(5);
    EXPECT_TRUE(encodePng(picture).empty()) << "a short alpha plane";
}

TEST(Png, PicturesThatDoNotMatchTheirBufferAreRefused) {
    struct Case {
        const char* name;
        int width, height;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"no width", 0, 4, 0},      {"no height", 4, 0, 0},         {"negative width", -2, 2, 12},
        {"negative both", -2, -2, 12}, {"one byte short", 2, 2, 11}, {"one byte long", 2, 2, 13},
        {"rgba-sized buffer", 2, 2, 16}, {"empty buffer", 2, 2, 0},
        // Sizes whose product wraps around in int arithmetic.
        {"65536 squared", 65536, 65536, 0}, {"largest sides", INT_MAX, INT_MAX, 3},
    };
    for (const Case& c : cases) {
        const Picture picture{c.width, c.height, std::vector<std::uint8_t>(c.bytes, 0x80), {}};
        EXPECT_TRUE(encodePng(picture).empty()) << c.name;
    }
}

TEST(PngHeader, TheSizeIsReadFromTheHeaderAlone) {
    std::vector<std::uint8_t> real = encodePng(makePicture(37, 5, false));
    const std::vector<std::uint8_t> huge = testing::pngClaiming(30000, 30000);
    std::vector<std::uint8_t> notPng = real;
    notPng[1] = 'Q';
    std::vector<std::uint8_t> noIhdr = real;
    noIhdr[12] = 'i';
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t length;
        std::string problem;  // empty: read
        PictureSize size;
    };
    const std::vector<Case> cases = {
        {"a picture", real, real.size(), "", {37, 5}},
        {"its first 24 bytes", real, 24, "", {37, 5}},
        {"a header that claims more", huge, huge.size(), "", {30000, 30000}},
        {"23 bytes", real, 23, "its PNG header is missing or cut short", {}},
        {"the signature only", real, 8, "its PNG header is missing or cut short", {}},
        {"7 bytes", real, 7, "it is not a PNG", {}},
        {"another signature", notPng, notPng.size(), "it is not a PNG", {}},
        {"no IHDR first", noIhdr, noIhdr.size(), "its PNG header is missing or cut short", {}},
        {"width 0", testing::pngClaiming(0, 5), 33, "its PNG header gives the size 0 × 5", {}},
        {"beyond 31 bits", testing::pngClaiming(0x80000000u, 5), 33, "its PNG header gives the size 2147483648 × 5", {}},
    };
    for (const Case& c : cases) {
        PictureSize size;
        std::string problem;
        EXPECT_EQ(readPngSize(c.bytes.data(), c.length, size, problem), c.problem.empty()) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
        if (c.problem.empty()) {
            EXPECT_TRUE(size.width == c.size.width && size.height == c.size.height) << c.name;
        }
    }
}

TEST(PngHeader, PicturesFarLargerThanTheScreenAreRefused) {
    const std::string side = " pixels, more than 4 times the screen's 1080 × 1920 on a side";
    const std::string pixels = " pixels, more than the 8294400 pixels (4 screens of 1080 × 1920) a picture may hold";
    const std::vector<std::pair<PictureSize, std::string>> cases = {
        {{1080, 1920}, ""},
        {{4320, 1920}, ""},  // four screens side by side
        {{1080, 7680}, ""},
        {{2160, 3840}, ""},  // exactly four screens' pixels
        {{1, 1}, ""},
        {{4321, 1}, "4321 × 1" + side},
        {{1, 7681}, "1 × 7681" + side},
        {{30000, 30000}, "30000 × 30000" + side},
        {{2161, 3840}, "2161 × 3840" + pixels},
        {{4320, 7680}, "4320 × 7680" + pixels},
    };
    for (const auto& [size, problem] : cases)
        EXPECT_EQ(pictureSizeProblem(size), problem) << size.width << " × " << size.height;
}

}  // namespace
}  // namespace vorn::platform
