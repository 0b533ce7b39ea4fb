/*
 * Checks the downscaling of decoded pixels and the tool that rewrites a folder of PNGs. The first
 * test shrinks synthetic pictures in memory and looks at sizes and averaged bytes. The second
 * writes real PNG files into a temporary folder, runs the tool over it, and compares what the
 * game's decoder reads from the rewritten file with what it reads from an untouched copy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>

#include <png.h>

#include "Sizes.h"
#include "platform/Files.h"
#include "render/PictureFile.h"

namespace vorn::tools {
namespace {

// Builds a picture by calling the function once per pixel, row by row. The value's bytes are
// copied as they lie in memory, so on a little-endian machine 0xff336699 is stored as blue 99,
// green 66, red 33, alpha ff.
render::PicturePixels pixels(int w, int h, bool opaque, const std::function<std::uint32_t(int, int)>& bgra) {
    render::PicturePixels p{w, h, opaque, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = bgra(x, y);
            std::memcpy(&p.bytes[(static_cast<std::size_t>(y) * w + x) * 4], &c, 4);
        }
    return p;
}

TEST(PictureShrink, SizesAndAveragesOfTheShrunkPicture) {
    struct Case {
        int fromW, fromH, toW, toH, expectW, expectH;
    };
    const Case cases[] = {
        {1080, 1320, 540, 660, 540, 660},  // the room's views in a 540 × 960 window
        {5, 3, 3, 2, 3, 2},                // odd sides
        {4, 4, 4, 4, 4, 4},                // the same size is a copy
        {4, 4, 9, 0, 4, 1},                // never larger, never empty
        {1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromW) + "x" + std::to_string(c.fromH) + " to " + std::to_string(c.toW) + "x" + std::to_string(c.toH));
        const auto from = pixels(c.fromW, c.fromH, true, [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 7 * 30) * 0x01010101u; });
        render::PicturePixels to;
        render::shrinkPixels(from, c.toW, c.toH, to);
        EXPECT_EQ(to.width, c.expectW);
        EXPECT_EQ(to.height, c.expectH);
        EXPECT_EQ(to.bytes.size(), to.size());
    }
    // Each pixel of a half is the rounded average of its 2 × 2, every channel alpha included.
    const auto from = pixels(2, 2, false, [](int x, int y) { return x + y == 0 ? 0xff0000ffu : (x == 1 && y == 1 ? 0x00ff0001u : 0x80808080u); });
    render::PicturePixels half;
    render::shrinkPixels(from, 1, 1, half);
    // The first channel sums 255 + 128 + 128 + 1 = 512, a quarter of which is 128 (0x80). The
    // second gives 256 / 4 = 64 (0x40). The last two sum to 511, and 127.75 rounds up to 0x80, so
    // truncating would fail here.
    EXPECT_EQ(half.bytes, (std::vector<std::uint8_t>{0x80, 0x40, 0x80, 0x80}));
    EXPECT_FALSE(half.opaque);
}

// A 16-bit file from an artist becomes an 8-bit one that the game decodes to the very pixels it
// decoded from the 16-bit file, and gains a half-size copy; a small picture gains none.
TEST(PictureSizes, SixteenBitPicturesBecomeExactEightBitOnesWithAHalf) {
    const std::string folder = platform::makeTemporaryFolder("vorn-sizes");
    const std::string original = folder + "/original";
    std::string error;
    ASSERT_TRUE(platform::makeFolders(original, error)) << error;
    constexpr int w = 97, h = 130;
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(w) * h * 4);
    // Colour samples are scattered over the 16-bit range so that low bytes matter in the reduction
    // to 8 bits. Every fifth pixel has an alpha that varies with its index and the rest are 65535,
    // which exercises the path with alpha.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint16_t>(i % 4 == 3 ? (i / 4 % 5 ? 65535 : i * 131) : i * 2654435761u >> 16);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w, image.height = h;
    image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
    // The tool overwrites art.png in place, so the same file is also kept in a subfolder, which
    // the tool does not descend into.
    for (const std::string& dir : {folder, original})
        ASSERT_TRUE(png_image_write_to_file(&image, (dir + "/art.png").c_str(), 0, samples.data(), 0, nullptr)) << image.message;
    render::PicturePixels icon = pixels(40, 40, true, [](int, int) { return 0xff336699u; });
    ASSERT_TRUE(platform::writeFileAtomic(folder + "/icon.png", platform::encodePng(toPicture(icon)), error)) << error;

    std::vector<std::string> errors;
    ASSERT_TRUE(makePictureSizes(folder, errors)) << (errors.empty() ? "" : errors[0]);
    render::PicturePixels before, after, half;
    ASSERT_TRUE(render::decodePictureFile(original, "art", before, error)) << error;
    ASSERT_TRUE(render::decodePictureFile(folder, "art", after, error)) << error;
    EXPECT_EQ(after.width, w);
    EXPECT_EQ(after.height, h);
    EXPECT_EQ(after.opaque, before.opaque);
    EXPECT_TRUE(after.bytes == before.bytes) << "the same pixels";
    std::string text;
    platform::readTextFile(folder + "/art.png", text, error);
    ASSERT_GT(text.size(), 26u);
    // The bit depth follows the 8-byte signature, the chunk length and type, and the 4-byte width
    // and height: 8 + 8 + 8 = 24.
    EXPECT_EQ(text[24], 8) << "8 bits a sample";

    ASSERT_TRUE(render::decodePictureFile(folder + "/" + render::kHalfSizeFolder, "art", half, error)) << error;
    // Odd sides round up: (97 + 1) / 2 = 49, and (130 + 1) / 2 = 65 in integer division.
    EXPECT_EQ(half.width, 49);
    EXPECT_EQ(half.height, 65);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + render::kHalfSizeFolder + "/icon.png"));
    platform::removeTree(folder);
}

}  // namespace
}  // namespace vorn::tools
