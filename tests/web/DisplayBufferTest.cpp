#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "frontends/web/DisplayBuffer.h"

namespace vorn::frontends {
namespace {

using engine::DrawItem;

// The strings a frame introduces, read back as the page reads them.
std::map<std::uint32_t, std::string> strings(const std::vector<std::uint8_t>& bytes) {
    std::map<std::uint32_t, std::string> out;
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        std::uint32_t number = 0, length = 0;
        std::memcpy(&number, bytes.data() + at, 4);
        std::memcpy(&length, bytes.data() + at + 4, 4);
        out[number] = std::string(reinterpret_cast<const char*>(bytes.data() + at + 8), length);
        at += 8 + ((length + 3) & ~3u);
    }
    return out;
}

TEST(DisplayBuffer, ItemsAreFlatAndStringsAreSentOnce) {
    DisplayBuffer buffer([](std::string_view s, int pixels) { return static_cast<float>(s.size() * pixels) / 2; });
    DrawItem picture;
    picture.kind = DrawItem::Kind::Picture;
    picture.picture = "room-01";
    picture.box = {10, 20, 300, 400};
    picture.clip = engine::ScreenBox{0, 0, 100, 100};
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.text = "New game";
    text.fontSize = 40;
    text.scale = 0.5f;
    text.box = {0, 0, 60, 50};
    const engine::DisplayList list{picture, text};

    buffer.encode(list);
    const std::vector<float>& f = buffer.floats();
    ASSERT_EQ(f[0], 2);
    EXPECT_EQ(f[1], DisplayBuffer::kPicture);
    EXPECT_EQ(f[1 + 12], 1);   // clipped
    EXPECT_EQ(f[1 + 15], 100);
    const std::size_t t = 1 + DisplayBuffer::kItemFloats;
    EXPECT_EQ(f[t], DisplayBuffer::kText);
    EXPECT_EQ(f[t + 17], 20);  // 40 units at half a pixel each
    ASSERT_EQ(f[t + 21], 2);   // "New game" is 80 pixels: two lines in 60
    ASSERT_EQ(f.size(), t + DisplayBuffer::kItemFloats + 4);
    auto first = strings(buffer.newStrings());
    EXPECT_EQ(first[static_cast<std::uint32_t>(f[1 + 17])], "room-01");
    EXPECT_EQ(first[static_cast<std::uint32_t>(f[t + 22])], "New");
    EXPECT_EQ(f[t + 23], 30);
    EXPECT_EQ(first[static_cast<std::uint32_t>(f[t + 24])], "game");

    buffer.encode(list);  // a steady screen sends no strings again
    EXPECT_TRUE(buffer.newStrings().empty());
    EXPECT_EQ(buffer.floats(), f);
    buffer.encode({});
    EXPECT_EQ(buffer.laidOutTexts(), 0u);
}

}  // namespace
}  // namespace vorn::frontends
