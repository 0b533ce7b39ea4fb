#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/LineBreak.h"
#include "text/Unicode.h"

namespace vorn::text {
namespace {

TEST(LineBreak, BreakLines) {
    struct Case {
        std::u32string text;
        int width;
        std::vector<std::u32string> lines;
    };
    const std::vector<Case> cases = {
        {U"hello world", 110, {U"hello world"}},
        {U"hello world", 100, {U"hello", U"world"}},
        {U"hello  world  ", 60, {U"hello", U"world"}},
        {U"  indented", 200, {U"  indented"}},
        {U"a\nb\n\nc", 100, {U"a", U"b", U"", U"c"}},
        {U"abcdefghij", 30, {U"abc", U"def", U"ghi", U"j"}},
        {U"ab", 0, {U"a", U"b"}},
        {U"", 100, {U""}},
        {U"日本語です", 20, {U"日本", U"語で", U"す"}},
        {U"日本語。です", 30, {U"日本", U"語。で", U"す"}},  // no line starts with a full stop
        {U"「日本」", 20, {U"「日", U"本」"}},            // nor ends with an opening bracket
        {U"abc 日本", 40, {U"abc", U"日本"}},
        {U"한국어 문장", 40, {U"한국어", U"문장"}},  // Korean breaks at spaces only
        {U"e\u0301e\u0301e\u0301", 20, {U"e\u0301e\u0301", U"e\u0301"}},
    };
    // Ten pixels a character; marks that join the one before take no room.
    const MeasureText measure = [](std::u32string_view s) {
        int w = 0;
        for (char32_t c : s) w += attachesToPrevious(c) ? 0 : 10;
        return w;
    };
    for (const Case& c : cases) EXPECT_EQ(breakLines(c.text, c.width, measure), c.lines) << encodeUtf8(c.text) << " in " << c.width;
}

// Work is counted as characters measured, so the test holds on any machine: breaking a text
// measures each character about as many times as a line holds characters, however long its words are.
TEST(LineBreak, MeasuresEachCharacterABoundedNumberOfTimes) {
    const std::size_t length = 64000, kPerLine = 30;
    const std::vector<std::pair<const char*, std::u32string>> texts = {
        {"one unbroken word", std::u32string(length, U'x')},
        {"a word with marks", [&] {
             std::u32string s;
             while (s.size() < length) s += U"e\u0301";
             return s;
         }()},
        {"words", [&] {
             std::u32string s;
             while (s.size() < length) s += U"word ";
             return s;
         }()},
        {"CJK", std::u32string(length, U'日')},
        {"a word then spaces", std::u32string(length / 2, U'x') + std::u32string(length / 2, U' ')},
    };
    for (const auto& [what, text] : texts) {
        std::size_t measured = 0;
        const MeasureText measure = [&](std::u32string_view s) {
            measured += s.size();
            return static_cast<int>(s.size()) * 10;
        };
        const std::vector<std::u32string> lines = breakLines(text, 10 * kPerLine, measure);
        const auto letters = [](std::u32string_view s) { return std::count_if(s.begin(), s.end(), [](char32_t c) { return c != U' '; }); };
        std::ptrdiff_t kept = 0;
        for (const std::u32string& l : lines) kept += letters(l);
        EXPECT_EQ(kept, letters(text)) << what;
        EXPECT_LT(measured, 4 * kPerLine * text.size()) << what;
    }
}

TEST(LineBreak, Utf8DecodesAndMarksMalformedBytes) {
    const std::vector<std::pair<std::string, std::u32string>> cases = {
        {"a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80", U"aé日😀"},
        {"a\xffz", U"a\uFFFDz"},
        {"\xe6\x97", U"\uFFFD"},          // cut short
        {"\xe6\x97z", U"\uFFFDz"},
        {"\xc0\xaf", U"\uFFFD"},          // overlong '/'
        {"\xed\xa0\x80", U"\uFFFD"},      // a surrogate half
        {"\xf4\x90\x80\x80", U"\uFFFD"},  // past U+10FFFF
        {"\x80x", U"\uFFFDx"},
    };
    for (auto& [bytes, codes] : cases) EXPECT_EQ(decodeUtf8(bytes), codes) << bytes;
    EXPECT_EQ(encodeUtf8(U"aé日😀"), "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80");
}

TEST(LineBreak, DrawnCharactersKeepNewlinesAndTurnTabsToSpaces) {
    EXPECT_EQ(drawnCharacters("a\tb\nc\x01\x7f" "d"), U"a b\nc\x7f" "d");
    EXPECT_EQ(trimEnd(U"a \u3000 "), U"a");
    EXPECT_EQ(trimEnd(U"a\n"), U"a\n");  // a newline is not a space a line drops
}

}  // namespace
}  // namespace vorn::text
