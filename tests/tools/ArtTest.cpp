/*
 * Tests how picture manifests are read, checked and drawn. Reading turns JSON into pictures and
 * adds problems to a list of errors, a separate check finds names used twice once several
 * manifests are joined, and writing draws the pictures as PNG files. The drawing tests go the
 * whole way, from a manifest through files in a temporary folder to single pixels read back with
 * libpng. Errors are collected in a vector that the caller passes along, so the tests look at it
 * between the steps.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <png.h>

#include "Art.h"
#include "platform/Files.h"

namespace vorn::tools {
namespace {

using nlohmann::json;
using content::checkNamesOnce;
using content::readManifest;

// One fault anywhere in a picture, even deep in a shape or drawing, drops the picture and gives
// exactly one error.
TEST(PictureManifest, ProblemsNameTheirPlaceAndLeaveThePictureOut) {
    struct Case {
        const char* manifest;
        const char* error;
    };
    // An error is the file name, a JSON pointer and the message. The pointer goes to the bad
    // value, or to the object around it when a key is absent: a box of three numbers is reported
    // at /shapes/0/box, a shape without a box at /shapes/0.
    const Case cases[] = {
        {R"([])", "art.json: /: expected an object with an array \"pictures\""},
        {R"({"pictures": [{"size": [10, 10]}]})", "art.json: /pictures/0: expected an object with a \"name\""},
        {R"({"pictures": [{"name": "../up", "size": [10, 10]}]})", "art.json: /pictures/0/name: a picture name is a plain name, not a path"},
        {R"({"pictures": [{"name": "a", "size": [0, 10]}]})", "art.json: /pictures/0/size: expected [width, height] in whole pixels from 1 to 4096"},
        {R"({"pictures": [{"name": "a", "size": [10, 10], "background": "red"}]})", "art.json: /pictures/0/background: expected a colour \"#rrggbb\" or \"#rrggbbaa\""},
        {R"({"pictures": [{"name": "a", "size": [10, 10], "shapes": [{"box": [1, 2, 3]}]}]})", "art.json: /pictures/0/shapes/0/box: expected [x, y, width, height]"},
        {R"({"pictures": [{"name": "a", "size": [10, 10], "shapes": [{"fill": "#ffffff"}]}]})", "art.json: /pictures/0/shapes/0: expected a \"box\""},
        {R"({"pictures": [{"name": "a", "size": [10, 10], "drawings": [{"box": [0, 0, 4, 4]}]}]})", "art.json: /pictures/0/drawings/0: expected an object with an \"svg\" drawing name and a \"box\""},
        {R"({"pictures": [{"name": "a", "size": [10, 10], "drawings": [{"svg": "../gull", "box": [0, 0, 4, 4]}]}]})", "art.json: /pictures/0/drawings/0/svg: a drawing name is a plain name, not a path"},
        {R"({"pictures": [{"name": "a", "size": [10, 10], "drawings": [{"svg": "gull", "box": [0, 0, 4, 4], "opacity": 2}]}]})", "art.json: /pictures/0/drawings/0/opacity: expected a number from 0 to 1"},
        {R"({"pictures": [{"name": "a", "size": [10, 10], "marks": [[1, 2]]}]})", "art.json: /pictures/0/marks/0: expected [x, y, width, height]"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const auto pictures = readManifest(json::parse(c.manifest), "art.json", errors);
        EXPECT_TRUE(pictures.empty()) << c.manifest;
        ASSERT_EQ(errors.size(), 1u) << c.manifest;
        EXPECT_EQ(errors[0], c.error);
    }
}

// A name can be repeated across manifests, which reading them one by one does not show. The check
// therefore runs on the joined list, where each picture still knows the file and place it came
// from.
TEST(PictureManifest, APictureNamedTwiceIsAProblemWhereverTheSecondIs) {
    std::vector<std::string> errors;
    auto pictures = readManifest(json::parse(R"({"pictures": [{"name": "a", "size": [4, 4]}, {"name": "b", "size": [4, 4]}]})"),
                                 "one.json", errors);
    auto more = readManifest(json::parse(R"({"pictures": [{"name": "b", "size": [8, 8]}]})"), "two.json", errors);
    pictures.insert(pictures.end(), more.begin(), more.end());
    // Neither read complains, since the name b appears once in each manifest.
    ASSERT_TRUE(errors.empty());
    checkNamesOnce(pictures, errors);
    ASSERT_EQ(errors.size(), 1u);
    // The later entry in the joined list is reported and points back to the earlier one, so the
    // order in which manifests are joined decides which file is blamed.
    EXPECT_EQ(errors[0], "two.json: /pictures/0/name: picture \"b\" is already described at one.json: /pictures/1");
}

TEST(PictureManifest, DrawsEachPictureAtItsSizeWithItsShapes) {
    const auto doc = json::parse(R"({"pictures": [
        {"name": "box", "size": [64, 32], "background": "#102030",
         "shapes": [{"box": [8, 8, 16, 16], "fill": "#ff0000"}, {"box": [32, 0, 32, 32], "border": "#00ff00", "text": "Hi", "fontSize": 12}]}]})");
    std::vector<std::string> errors;
    const auto pictures = readManifest(doc, "art.json", errors);
    ASSERT_TRUE(errors.empty());
    const std::string dir = platform::makeTemporaryFolder("vorn-art-test-");
    // The first folder receives the PNG files and the second is searched for SVG drawings. These
    // pictures use no drawings, so one folder serves for both.
    ASSERT_TRUE(writePictures(pictures, dir, dir, errors)) << (errors.empty() ? "" : errors[0]);

    png_image image{};
    // libpng's simplified reader wants a zeroed struct with its version set before the file is
    // opened.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir + "/box.png").c_str()));
    // Set after opening, which fills in the file's own format, and before PNG_IMAGE_SIZE, which
    // works out the buffer from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 32u);
    // A row stride of 0 above means rows without padding, so a pixel lies at (y × 64 + x) × 3: (2,
    // 2) is at byte 390.
    auto at = [&](int x, int y) { return &rgb[static_cast<std::size_t>((y * 64 + x) * 3)]; };
    EXPECT_EQ(at(2, 2)[0], 0x10);    // background
    EXPECT_EQ(at(15, 15)[0], 0xff);  // the red square
    EXPECT_EQ(at(15, 15)[1], 0x00);
    // One pixel in from the left edge of the second shape, whose box starts at x 32.
    EXPECT_EQ(at(33, 16)[1], 0xff);  // the green border
    platform::removeTree(dir);
}

// Reads a PNG as straight RGBA.
std::vector<unsigned char> readRgba(const std::string& file, unsigned& width, unsigned& height) {
    // Any failure returns an empty vector and leaves width and height as they were, so a caller
    // should start them at 0 and check them before indexing.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
    width = image.width, height = image.height;
    return rgba;
}

// Draws one SVG twice in the same box, red as it is and blue turned by 180 degrees, so that
// position, turn and tint show up in different pixels. A second picture names a drawing that does
// not exist.
TEST(PictureManifest, DrawingsFromTheLibraryAreFittedTurnedTintedAndMarked) {
    const std::string dir = platform::makeTemporaryFolder("vorn-art-test-");
    std::string error;
    // A bar in the top half of a 2:1 drawing; its colour follows the layer's tint.
    const std::string bar =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><rect width="20" height="5" fill="currentColor"/></svg>)";
    ASSERT_TRUE(platform::writeFileAtomic(dir + "/bar.svg", std::vector<std::uint8_t>(bar.begin(), bar.end()), error)) << error;
    const auto doc = json::parse(R"({"pictures": [
        {"name": "drawn", "size": [80, 80], "background": "#000000",
         "drawings": [{"svg": "bar", "box": [0, 0, 80, 80], "color": "#ff0000"},
                      {"svg": "bar", "box": [0, 0, 80, 80], "color": "#0000ff", "rotate": 180, "opacity": 1}],
         "marks": [[40, 40, 40, 40]],
         "shapes": [{"box": [0, 70, 10, 10], "fill": "#00ff00"}]},
        {"name": "missing", "size": [8, 8], "drawings": [{"svg": "nothing", "box": [0, 0, 8, 8]}]}]})");
    std::vector<std::string> errors;
    const auto pictures = readManifest(doc, "art.json", errors);
    // Reading checks the form of a drawing's name but not that the file is there; the missing one
    // comes up when the pictures are written.
    ASSERT_TRUE(errors.empty());
    // One failed picture makes the result false but does not stop the others: drawn.png is read
    // back below.
    EXPECT_FALSE(writePictures(pictures, dir + "/out", dir, errors));
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 tests for a prefix, so the place is fixed and the rest
    // of the message is left open.
    EXPECT_EQ(errors[0].rfind("art.json: /pictures/1: ", 0), 0u) << errors[0];

    unsigned w = 0, h = 0;
    const auto rgba = readRgba(dir + "/out/drawn.png", w, h);
    // These must stop the test, because a failed read leaves an empty buffer that the lookups
    // below would overrun.
    ASSERT_EQ(w, 80u);
    ASSERT_EQ(h, 80u);
    auto at = [&](int x, int y) { return &rgba[static_cast<std::size_t>((y * 80 + x) * 4)]; };
    // Fitted into the square box and centred: the 2:1 drawing spans y 20..60, its bar 20..40.
    EXPECT_EQ(at(10, 10)[0], 0x00);
    EXPECT_EQ(at(10, 30)[0], 0xff);
    // Turned about its middle, the second bar lies in the lower half.
    EXPECT_EQ(at(10, 50)[2], 0xff);
    // The mark's golden edge, and the shape drawn over everything.
    EXPECT_GT(at(60, 43)[0], 0xc0);
    // The pixel lies 3 below the top of the mark and also within the blue bar, which has no red or
    // green of its own, so high values in both must come from the mark.
    EXPECT_GT(at(60, 43)[1], 0xa0);
    EXPECT_EQ(at(5, 75)[1], 0xff);
    EXPECT_EQ(at(5, 75)[0], 0x00);
    platform::removeTree(dir);
}

}  // namespace
}  // namespace vorn::tools
