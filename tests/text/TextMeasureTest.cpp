/*
 * Tests text measuring without font files, on faces made up from small maps of advances. A measure
 * takes two faces, splits a text into runs by which face has a character, adds up the advances in
 * 1/64 pixel and builds lines as high as their highest face. The later tests cover the parts
 * around it: the rounding of font units to pixels, the choice of faces for a language, and the
 * reading of an advance table from JSON with its error messages.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "text/AdvanceTable.h"
#include "text/FaceScale.h"
#include "text/TextFaces.h"
#include "text/TextMeasure.h"
#include "text/Unicode.h"

namespace vorn::text {
namespace {

// A face of 1000 units per em whose glyphs are the listed characters.
class FakeFace : public FaceMetrics {
public:
    // The default units are, in order, units per em, ascender, descender, line height and the
    // advance of a missing glyph. With 500 for the last, an unlisted character is half an em wide.
    FakeFace(std::map<char32_t, int> advances, FaceUnits units = {1000, 800, -200, 1200, 500})
        : _units(units), _advances(std::move(advances)) {}
    const FaceUnits& units() const override { return _units; }
    // No value means that the face lacks the character, which sends the measure on to the other
    // face; an advance of 0 would count as having it.
    std::optional<int> advance(char32_t c) const override {
        const auto it = _advances.find(c);
        return it == _advances.end() ? std::nullopt : std::optional<int>(it->second);
    }

private:
    FaceUnits _units;
    std::map<char32_t, int> _advances;
};

TEST(TextMeasure, RunsFollowTheFaceThatHasEachCharacter) {
    const FakeFace latin({{U'a', 500}, {U'b', 500}, {U' ', 250}});
    // Also has an a, with another advance, to show that the order of the faces decides: the a
    // after 日 goes back to face 0.
    const FakeFace cjk({{U'日', 1000}, {U'a', 600}, {U' ', 300}, {U'\u3000', 1000}});
    struct Case {
        std::u32string text;
        std::vector<std::pair<int, std::u32string>> runs;
    };
    const std::vector<Case> cases = {
        {U"ab日a", {{0, U"ab"}, {1, U"日"}, {0, U"a"}}},
        {U"日 a", {{1, U"日 "}, {0, U"a"}}},            // a space stays with the run before it
        {U"a\u3000日", {{0, U"a\u3000"}, {1, U"日"}}},  // even one its face lacks
        {U"e\u0301", {{0, U"e\u0301"}}},                // neither has it: the first face's box
        {U"", {}},
    };
    const TextMeasure measure(&latin, &cjk);
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::u32string>> got;
        for (const TextRun& r : measure.runs(c.text)) got.emplace_back(r.face, r.text);
        EXPECT_EQ(got, c.runs) << encodeUtf8(c.text);
    }
    // With no face at all there is nothing to assign characters to, so the result is empty. With
    // one face, its index stays 1 even though it is the only one.
    EXPECT_TRUE(TextMeasure(nullptr, nullptr).runs(U"ab").empty());
    EXPECT_EQ(TextMeasure(nullptr, &cjk).runs(U"b").front().face, 1);  // a missing first face has nothing
}

// Advances are added up across runs and faces before the one rounding up. For a日 at size 30 the
// first face gives 15 pixels and the second 30, so 45.
TEST(TextMeasure, WidthsAddAdvancesAndRoundUpOnce) {
    const FakeFace latin({{U'a', 500}, {U'i', 333}, {U' ', 250}});
    const FakeFace cjk({{U'日', 1000}});
    const TextMeasure measure(&latin, &cjk);
    struct Case {
        std::u32string text;
        int pixelSize, width;
    };
    const std::vector<Case> cases = {
        {U"aa", 40, 40},
        {U"i", 40, 14},     // 13.32 takes 14 pixels
        {U"iii", 40, 40},   // 39.96, not 3 × 14
        {U"a日", 30, 45},
        {U"x", 40, 20},     // a missing glyph's box advances too
        {U"", 40, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(measure.width(c.text, c.pixelSize), c.width) << encodeUtf8(c.text);
}

// Height is settled line by line: at size 20 the first face gives 1000 units, or 20 pixels, and
// the second 1500, or 30, so only the line with 日 grows.
TEST(TextMeasure, LinesAreAsHighAsTheirHighestFace) {
    const FakeFace latin({{U'a', 500}}, {1000, 800, -200, 1000, 0});
    const FakeFace cjk({{U'日', 1000}}, {1000, 880, -120, 1500, 0});
    const TextBlock block = TextMeasure(&latin, &cjk).layout(U"aa\n\naa日", 20, 1000);
    ASSERT_EQ(block.lines.size(), 3u);
    EXPECT_EQ(block.lines[0].height, 20);
    EXPECT_EQ(block.lines[0].ascent, 16);
    EXPECT_EQ(block.lines[1].height, 20);  // an empty line is a line of the first face
    EXPECT_EQ(block.lines[2].height, 30);
    EXPECT_EQ(block.lines[2].ascent, 18);  // 17.6 rounded up
    // The second run starts after two a's of 10 pixels, held in 1/64 pixel.
    EXPECT_EQ(block.lines[2].runs[1].x64, 20 * 64);
    // The widest line sets the width, 20 for aa and 20 for 日; the height is the sum 20 + 20 + 30.
    EXPECT_EQ(block.width, 40);
    EXPECT_EQ(block.height, 70);
}

TEST(TextMeasure, FaceScaleRoundsAsFreeType) {
    const FaceScale dejaVu({2048, 1901, -483, 2384, 1229}, 48);
    // 651 × 48 × 64 / 2048 is 976.5, which goes up to 977. The ascent is 44.55 pixels and the line
    // skip 55.875, both taken to whole pixels below.
    EXPECT_EQ(dejaVu.toPixels64(651), 977);  // 15.27 pixels in 1/64
    EXPECT_EQ(dejaVu.ascent(), 45);
    EXPECT_EQ(dejaVu.lineSkip(), 56);
    // Negative values show the direction: -65/64 is just under -1 and its ceiling is -1, while
    // -33/64 is nearer to -1 than to 0.
    EXPECT_EQ(FaceScale::ceilPixels(-65), -1);
    EXPECT_EQ(FaceScale::roundPixels(-33), -1);
}

// A language matches by its whole first subtag, so ja-JP counts as Japanese but jav does not. Tags
// that match nothing, the empty one included, get the Latin face with the Japanese one behind it.
TEST(TextFaces, LanguagePicksTheFaces) {
    const std::vector<std::pair<std::string, FacePair>> cases = {
        {"en", {Face::Latin, Face::Japanese}},      {"ja", {Face::Japanese, Face::Latin}},
        {"ja-JP", {Face::Japanese, Face::Latin}},   {"ko", {Face::Korean, Face::Latin}},
        {"zh-Hant", {Face::TraditionalChinese, Face::Latin}}, {"zh-Hans", {Face::Latin, Face::Japanese}},
        {"jav", {Face::Latin, Face::Japanese}},     {"", {Face::Latin, Face::Japanese}},
    };
    for (const auto& [language, faces] : cases) EXPECT_EQ(facesForLanguage(language), faces) << language;
    for (Face f : {Face::Latin, Face::Japanese, Face::Korean, Face::TraditionalChinese}) EXPECT_EQ(faceNamed(faceName(f)), f);
    EXPECT_FALSE(faceNamed("zh"));
}

TEST(AdvanceTable, ReadsFacesAndSaysWhatIsWrong) {
    AdvanceTable table;
    std::string problem;
    ASSERT_TRUE(table.read(R"({"format": 1, "faces": {"ko": {"unitsPerEm": 1000, "ascender": 1160, "descender": -288,
        "lineHeight": 1448, "missingAdvance": 1000, "font": "ko.woff2", "advances": [[32, 224], [44032, 920]]}}})",
                           problem))
        << problem;
    // A table may hold fewer than all faces: reading succeeds, and a face that is not listed comes
    // back as missing.
    ASSERT_TRUE(table.face(Face::Korean));
    EXPECT_FALSE(table.face(Face::Latin));
    EXPECT_EQ(table.face(Face::Korean)->advance(U'가'), 920);
    EXPECT_FALSE(table.face(Face::Korean)->advance(U'a'));
    EXPECT_EQ(table.fontFile(Face::Korean), "ko.woff2");
    // 920 + 224 + 920 is 2064 units, which is 20.64 pixels at size 10, rounded up to 21.
    EXPECT_EQ(table.measure("ko").width(U"가 가", 10), 21);

    const std::vector<std::pair<std::string, std::string>> broken = {
        {"[1", "the advance table is not JSON"},
        {R"({"format": 2, "faces": {}})", "the advance table is not of format 1"},
        {R"({"format": 1})", "the advance table has no faces"},
        {R"({"format": 1, "faces": {"zh": {}}})", "the advance table has an unknown face \"zh\""},
        {R"({"format": 1, "faces": {"ja": {"unitsPerEm": 1000}}})", "the advance table's face ja has no whole number \"ascender\""},
        {R"({"format": 1, "faces": {"ja": {"unitsPerEm": 0, "ascender": 1, "descender": 0, "lineHeight": 1, "missingAdvance": 1,
            "advances": []}}})",
         "the advance table's face ja has units per em that are not positive"},
        {R"({"format": 1, "faces": {"ja": {"unitsPerEm": 1000, "ascender": 1, "descender": 0, "lineHeight": 1,
            "missingAdvance": 1, "advances": [[-3, 5]]}}})",
         "the advance table's face ja has an advance that is not [code point, font units]"},
    };
    for (const auto& [json, message] : broken) {
        // A fresh table for each case, so that no face from an earlier read can affect the result.
        // The message is compared whole, so rewording one means changing it here too.
        AdvanceTable t;
        EXPECT_FALSE(t.read(json, problem)) << json;
        EXPECT_EQ(problem, message);
    }
}

}  // namespace
}  // namespace vorn::text
