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

// Latin letters half an em wide, one ideograph a full em in the Japanese face only: at 20 pixels
// "New game" is 80 pixels, and 部 is drawn with the language's second face.
text::AdvanceTable advances() {
    text::AdvanceTable table;
    std::string problem;
    const bool read = table.read(R"({"format": 1, "faces": {
        "latin": {"unitsPerEm": 1000, "ascender": 800, "descender": -200, "lineHeight": 1000, "missingAdvance": 500,
                  "font": "latin.woff2", "advances": [[32, 500], [71, 500], [78, 500], [97, 500], [101, 500], [103, 500],
                                                      [109, 500], [119, 500]]},
        "ja": {"unitsPerEm": 1000, "ascender": 880, "descender": -120, "lineHeight": 1500, "missingAdvance": 1000,
               "font": "ja.woff2", "advances": [[37096, 1000]]}}})",
                                 problem);
    EXPECT_TRUE(read) << problem;
    return table;
}

DrawItem textItem(const char* utf8, float width) {
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.text = utf8;
    text.fontSize = 40;
    text.scale = 0.5f;
    text.box = {0.4f, 0, width, 50};
    return text;
}

TEST(DisplayBuffer, ItemsAreFlatAndStringsAreSentOnce) {
    const text::AdvanceTable table = advances();
    DisplayBuffer buffer;
    buffer.setFonts(table, "en");
    DrawItem picture;
    picture.kind = DrawItem::Kind::Picture;
    picture.picture = "room-01";
    picture.box = {10, 20, 300, 400};
    picture.clip = engine::ScreenBox{0, 0, 100, 100};
    const engine::DisplayList list{picture, textItem("New game", 60)};

    buffer.encode(list);
    const std::vector<float>& f = buffer.floats();
    ASSERT_EQ(f[0], 2);
    EXPECT_EQ(f[1], DisplayBuffer::kPicture);
    EXPECT_EQ(f[1 + 12], 1);  // clipped
    EXPECT_EQ(f[1 + 15], 100);
    const std::size_t t = 1 + DisplayBuffer::kItemFloats;
    EXPECT_EQ(f[t], DisplayBuffer::kText);
    EXPECT_EQ(f[t + 17], 20);  // 40 units at half a pixel each
    EXPECT_EQ(f[t + 19], 40);  // the block is as wide as "game"
    EXPECT_EQ(f[t + 20], 40);  // two lines of 20
    // "New game" is 80 pixels: two lines in 60, each one run of the first face.
    constexpr int kLine = DisplayBuffer::kLineFloats + DisplayBuffer::kRunFloats;
    ASSERT_EQ(f[t + 21], 2 * kLine);
    ASSERT_EQ(f.size(), t + DisplayBuffer::kItemFloats + 2 * kLine);
    auto first = strings(buffer.newStrings());
    EXPECT_EQ(first[static_cast<std::uint32_t>(f[1 + 17])], "room-01");
    const std::size_t line1 = t + DisplayBuffer::kItemFloats, line2 = line1 + kLine;
    EXPECT_EQ((std::vector<float>(f.begin() + line1, f.begin() + line1 + 4)), (std::vector<float>{30, 16, 20, 1}));
    EXPECT_EQ(f[line1 + 4], static_cast<float>(text::Face::Latin));
    EXPECT_EQ(first[static_cast<std::uint32_t>(f[line1 + 5])], "New");
    EXPECT_EQ(first[static_cast<std::uint32_t>(f[line2 + 5])], "game");

    const std::uint32_t version = buffer.version();
    buffer.encode(list);  // a steady screen sends no strings again, and the page need not draw it
    EXPECT_TRUE(buffer.newStrings().empty());
    EXPECT_EQ(buffer.floats(), f);
    EXPECT_EQ(buffer.version(), version);
    buffer.encode({});
    EXPECT_EQ(buffer.laidOutTexts(), 0u);
}

// Whatever the page would draw differently counts as a new screen; an equal list does not.
TEST(DisplayBuffer, TheVersionMovesOnlyWhenTheScreenChanges) {
    const text::AdvanceTable table = advances();
    DrawItem picture;
    picture.kind = DrawItem::Kind::Picture;
    picture.picture = "room-01";
    picture.box = {10, 20, 300, 400};
    struct Case {
        const char* what;
        void (*change)(engine::DisplayList&);
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](engine::DisplayList&) {}, false},
        {"the object behind an item", [](engine::DisplayList& l) { l[0].object = 7; }, false},
        {"a box", [](engine::DisplayList& l) { l[0].box.x += 1; }, true},
        {"an alpha", [](engine::DisplayList& l) { l[0].color.a = 0.5f; }, true},
        {"a picture", [](engine::DisplayList& l) { l[0].picture = "room-02"; }, true},
        {"a text", [](engine::DisplayList& l) { l[1].text = "New gem"; }, true},
        {"an item less", [](engine::DisplayList& l) { l.pop_back(); }, true},
    };
    for (const Case& c : cases) {
        DisplayBuffer buffer;
        buffer.setFonts(table, "en");
        engine::DisplayList list{picture, textItem("New game", 60)};
        buffer.encode(list);
        const std::uint32_t version = buffer.version();
        c.change(list);
        buffer.encode(list);
        EXPECT_EQ(buffer.version() != version, c.changed) << c.what;
    }
}

TEST(DisplayBuffer, RunsNameTheirFaceAndWhereTheyStart) {
    const text::AdvanceTable table = advances();
    // English draws 部 with its second face and Japanese "New " with its second: either way the
    // list names the face itself, and the line has the taller face's ascent and skip.
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        DisplayBuffer buffer;
        buffer.setFonts(table, language);
        buffer.encode({textItem("New 部", 200)});
        const std::vector<float>& f = buffer.floats();
        const std::size_t line = 1 + DisplayBuffer::kItemFloats;
        ASSERT_EQ(f[line + 3], 2);  // runs
        EXPECT_EQ(f[line + 1], 18);  // ⌈880 × 20 / 1000⌉
        EXPECT_EQ(f[line + 2], 30);
        EXPECT_EQ(f[line + 4], static_cast<float>(text::Face::Latin));
        EXPECT_EQ(f[line + 6], 0);
        EXPECT_EQ(f[line + 7], static_cast<float>(text::Face::Japanese));
        EXPECT_EQ(f[line + 9], 40);  // after "New " (4 × 10 pixels)
        auto s = strings(buffer.newStrings());
        EXPECT_EQ(s[static_cast<std::uint32_t>(f[line + 5])], "New ");
        EXPECT_EQ(s[static_cast<std::uint32_t>(f[line + 8])], "部");
    }
}

TEST(DisplayBuffer, WithoutFontsTextsAreEmptyBlocks) {
    DisplayBuffer buffer;
    buffer.encode({textItem("New game", 60)});
    const std::vector<float>& f = buffer.floats();
    EXPECT_EQ(f[1 + 19], 0);  // the page draws nothing in a block without size
    EXPECT_EQ(f[1 + 20], 0);
    ASSERT_EQ(f.size(), 1u + DisplayBuffer::kItemFloats + DisplayBuffer::kLineFloats);
    EXPECT_EQ(f.back(), 0);  // no runs
}

}  // namespace
}  // namespace vorn::frontends
