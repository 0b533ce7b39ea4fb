#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/web/TextLines.h"

namespace vorn::frontends {
namespace {

// Every character is 10 pixels wide, whatever its bytes: the breaks are then plain to read.
float tenEach(std::string_view s) {
    float n = 0;
    for (unsigned char c : s)
        if ((c & 0xc0) != 0x80) n += 10;
    return n;
}

TEST(TextLines, BreaksWhereTheDesktopDoes) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"New game", 200, {"New game"}},
        {"Can you get out", 80, {"Can you", "get out"}},    // the space at the break is dropped
        {"one\ntwo", 200, {"one", "two"}},                  // newlines always break
        {"a\n\nb", 200, {"a", "", "b"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},         // a word wider than the line is cut
        {"部屋から出られるか", 40, {"部屋から", "出られる", "か"}},  // between CJK characters
        {"はい。いいえ", 30, {"はい。", "いいえ"}},           // closing punctuation stays with its character
        {"tab\there", 200, {"tab here"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(breakTextLines(c.text, c.width, tenEach), c.lines);
    }
}

TEST(TextLines, ALineNarrowerThanOneCharacterStillTakesOne) {
    EXPECT_EQ(breakTextLines("abc", 1, tenEach), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace vorn::frontends
