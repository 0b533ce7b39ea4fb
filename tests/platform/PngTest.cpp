/*
 * Tests the PNG writer and the two checks made on a picture's size before decoding. Pictures are
 * generated, encoded and read back through libpng, so the writer is judged by an independent
 * reader. Other tests hand the encoder buffers that do not fit the stated size and expect an empty
 * result. The header tests pass cut, altered or forged bytes to the size reader and compare its
 * messages word for word.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>

#include <png.h>

#include "PngFixtures.h"
#include "platform/Picture.h"
#include "platform/PngHeader.h"

namespace vorn::platform {
namespace {

// Builds a repeatable picture: the generator's fixed seed gives the same noise in each run. One
// factor is cast to size_t first, so the product is not computed in int.
Picture makePicture(int width, int height, bool noise) {
    Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3), {}};
    std::mt19937 random(7);
    for (std::size_t i = 0; i < p.rgb.size(); ++i)
        p.rgb[i] = noise ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>(i * 37 + i / 3);
    return p;
}

// Decodes with libpng, which also checks every chunk's CRC.
bool decode(const std::vector<std::uint8_t>& png, Picture& out, std::string& error) {
    // libpng's simplified reader needs a zeroed struct with its version set. It frees its own
    // state when it fails or finishes, so the early returns have nothing to release.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return error = image.message, false;
    // Asks for RGB whatever layout the file uses, so grey and palette files compare with the
    // source too. It must be set before PNG_IMAGE_SIZE, which computes the buffer from the format.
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
    // This chunk carries no data, so its twelve bytes are the same in every PNG, CRC included.
    const std::vector<std::uint8_t> iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Picture picture = makePicture(c.width, c.height, c.noise);
        const auto png = encodePng(picture);
        // The signature takes 8 bytes, the header chunk 4 + 4 + 13 + 4 = 25, and the data and end
        // chunks at least 12 each. This also makes the step back of 12 bytes valid.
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

// Reads with libpng as RGBA, alpha kept as it is (libpng leaves 8-bit samples unchanged).
std::vector<std::uint8_t> decodeRgba(const std::vector<std::uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // A failed read gives an empty vector, which the caller's check for 600 × 4 bytes catches.
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
    return rgba;
}

// The writer picks the cheapest layout that keeps every pixel, and every layout reads back exact.
TEST(Png, EachPictureIsWrittenInTheCheapestExactLayout) {
    // The factor 7 is odd, so the low byte takes all 256 greys within the 600 pixels.
    const auto grey = [](int i) { return static_cast<std::uint8_t>(i * 7); };
    struct Case {
        const char* name;
        std::function<void(Picture&, int)> pixel;  // sets pixel i of a picture of 300 × 2
        bool withAlpha;
        // As PNG numbers them: 0 is grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB with alpha.
        int colourType;
    };
    // A palette holds at most 256 entries. In "257 colours", pixel 256 has its red cut to 0 but
    // green 1, which makes it one colour too many and forces RGB. The see-through palette case has
    // 5 reds × 2 alphas = 10 entries. In the last two cases the alpha i / 3 tells pixel i from
    // pixel i + 256, so all 600 combinations differ and no palette can hold them.
    const Case cases[] = {
        {"opaque grey", [&](Picture& p, int i) { p.rgb[3 * i] = p.rgb[3 * i + 1] = p.rgb[3 * i + 2] = grey(i); }, false, 0},
        {"opaque grey with an opaque alpha plane",
         [&](Picture& p, int i) { p.rgb[3 * i] = p.rgb[3 * i + 1] = p.rgb[3 * i + 2] = grey(i); }, true, 0},
        {"256 colours", [](Picture& p, int i) { p.rgb[3 * i] = static_cast<std::uint8_t>(i % 256), p.rgb[3 * i + 2] = 9; }, false, 3},
        {"a few colours, some see-through",
         [](Picture& p, int i) { p.rgb[3 * i] = static_cast<std::uint8_t>(i % 5 * 40), p.alpha[i] = i % 3 ? 255 : 0; }, true, 3},
        {"257 colours", [](Picture& p, int i) { p.rgb[3 * i] = static_cast<std::uint8_t>(i % 257), p.rgb[3 * i + 1] = i % 257 == 256; }, false, 2},
        {"many greys, see-through",
         [](Picture& p, int i) { p.rgb[3 * i] = p.rgb[3 * i + 1] = p.rgb[3 * i + 2] = static_cast<std::uint8_t>(i), p.alpha[i] = static_cast<std::uint8_t>(i / 3); },
         true, 4},
        {"many colours, see-through",
         [](Picture& p, int i) { p.rgb[3 * i] = static_cast<std::uint8_t>(i), p.rgb[3 * i + 1] = static_cast<std::uint8_t>(i / 2), p.alpha[i] = static_cast<std::uint8_t>(i / 3); },
         true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture{300, 2, std::vector<std::uint8_t>(300 * 2 * 3, 0), {}};
        // The plane must exist before the pixel functions run, because those that set transparency
        // write to alpha[i] directly.
        if (c.withAlpha) picture.alpha.assign(300 * 2, 255);
        for (int i = 0; i < 600; ++i) c.pixel(picture, i);
        const auto png = encodePng(picture);
        ASSERT_GT(png.size(), 26u);
        // The bit depth follows 8 bytes of signature, 8 of chunk length and type, and 8 of width
        // and height, which puts it at 24 and the colour type at 25.
        EXPECT_EQ(png[24], 8) << "8 bits a sample";
        EXPECT_EQ(png[25], c.colourType);
        const std::vector<std::uint8_t> rgba = decodeRgba(png);
        ASSERT_EQ(rgba.size(), 600u * 4);
        for (std::size_t i = 0; i < 600; ++i) {
            const std::uint8_t a = picture.alpha.empty() ? 255 : picture.alpha[i];
            ASSERT_EQ(rgba[4 * i + 3], a) << i;
            // Colour is compared even where alpha is 0, so the writer may not drop the colour
            // hidden under a fully transparent pixel.
            for (std::size_t k = 0; k < 3; ++k) ASSERT_EQ(rgba[4 * i + k], picture.rgb[3 * i + k]) << i;
        }
    }
    // A 3 × 2 picture needs 6 alpha bytes and gets 5; the colour plane is correct, so the alpha
    // plane alone causes the refusal.
    Picture shortAlpha = makePicture(3, 2, false);
    shortAlpha.alpha.assign(5, 255);
    EXPECT_TRUE(encodePng(shortAlpha).empty()) << "a short alpha plane";
}

TEST(Png, PicturesThatDoNotMatchTheirBufferAreRefused) {
    struct Case {
        const char* name;
        int width, height;
        std::size_t bytes;
    };
    // A 2 × 2 picture needs exactly 12 bytes. Some rows fit if the arithmetic is careless: -2 × -2
    // × 3 is also 12, 65536 squared wraps to 0 in 32 bits, and INT_MAX squared wraps to 1, which
    // times 3 matches the 3 bytes given.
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
    // Byte 1 lies in the signature and byte 12 is the first letter of the first chunk's type, so
    // the two copies must fail with different messages.
    notPng[1] = 'Q';
    std::vector<std::uint8_t> noIhdr = real;
    noIhdr[12] = 'i';
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // The length told to the reader, which may be less than the vector holds; this is how the
        // cut files are made.
        std::size_t length;
        std::string problem;  // empty: read
        PictureSize size;
    };
    // The height ends at byte 24, so 24 bytes are enough and 23 are not. With 8 bytes the
    // signature is whole and the header is at fault; with 7 the file is not recognised at all. The
    // width 0x80000000 is one above the PNG maximum of 2^31 - 1 and must be printed as a positive
    // number.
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
    // Two limits apply: 4 × 1080 = 4320 by 4 × 1920 = 7680 on a side, and 4 × 1080 × 1920 =
    // 8294400 pixels in total. 2161 × 3840 is 8298240, just over the second. 4320 × 7680 passes
    // both sides but has four times the pixels allowed. 30000 × 30000 breaks both limits, and the
    // message about the side is the one given.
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
