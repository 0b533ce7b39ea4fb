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

TEST(PictureManifest, ProblemsNameTheirPlaceAndLeaveThePictureOut) {
    struct Case {
        const char* manifest;
        const char* error;
    };
    const Case cases[] = {
        {R"([])", "art.json: /: expected an object with an array \"pictures\""},
        {R"({"pictures": [{"size": [10, 10]}]})", "art.json: /pictures/0: expected an object with a \"name\""},
        {R"({"pictures": [{"name": "../up", "size": [10, 10]}]})", "art.json: /pictures/0/name: a picture name is a plain name, not a path"},
        {R"({"pictures": [{"name": "a", "size": [0, 10]}]})", "art.json: /pictures/0/size: expected [width, height] in whole pixels from 1 to 4096"},
        {R"({"pictures": [{"name": "a", "size": [10, 10], "background": "red"}]})", "art.json: /pictures/0/background: expected a colour \"#rrggbb\" or \"#rrggbbaa\""},
        {R"({"pictures": [{"name": "a", "size": [10, 10], "shapes": [{"box": [1, 2, 3]}]}]})", "art.json: /pictures/0/shapes/0/box: expected [x, y, width, height]"},
        {R"({"pictures": [{"name": "a", "size": [10, 10], "shapes": [{"fill": "#ffffff"}]}]})", "art.json: /pictures/0/shapes/0: expected a \"box\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const auto pictures = readManifest(json::parse(c.manifest), "art.json", errors);
        EXPECT_TRUE(pictures.empty()) << c.manifest;
        ASSERT_EQ(errors.size(), 1u) << c.manifest;
        EXPECT_EQ(errors[0], c.error);
    }
}

TEST(PictureManifest, APictureNamedTwiceIsAProblemWhereverTheSecondIs) {
    std::vector<std::string> errors;
    auto pictures = readManifest(json::parse(R"({"pictures": [{"name": "a", "size": [4, 4]}, {"name": "b", "size": [4, 4]}]})"),
                                 "one.json", errors);
    auto more = readManifest(json::parse(R"({"pictures": [{"name": "b", "size": [8, 8]}]})"), "two.json", errors);
    pictures.insert(pictures.end(), more.begin(), more.end());
    ASSERT_TRUE(errors.empty());
    checkNamesOnce(pictures, errors);
    ASSERT_EQ(errors.size(), 1u);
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
    ASSERT_TRUE(writePictures(pictures, dir, errors)) << (errors.empty() ? "" : errors[0]);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir + "/box.png").c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 32u);
    auto at = [&](int x, int y) { return &rgb[static_cast<std::size_t>((y * 64 + x) * 3)]; };
    EXPECT_EQ(at(2, 2)[0], 0x10);    // background
    EXPECT_EQ(at(15, 15)[0], 0xff);  // the red square
    EXPECT_EQ(at(15, 15)[1], 0x00);
    EXPECT_EQ(at(33, 16)[1], 0xff);  // the green border
    platform::removeTree(dir);
}

}  // namespace
}  // namespace vorn::tools
