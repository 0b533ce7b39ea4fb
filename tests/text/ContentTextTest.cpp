/*
 * Checks the label texts of the built game along two paths: measured from the advance table, and
 * laid out and drawn with the desktop's fonts. The scenes are loaded into an engine, a label with
 * a canvas size becomes one entry per language with its font size and box width, and the tests
 * send those entries through the two paths. They compare lines, block sizes, glyph positions,
 * character coverage and face units. The font set works for one current language, so a test sets
 * the language before it lays out an entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/screens/TextLocalizer.h"
#include "lint/LintScene.h"
#include "platform/Files.h"
#include "render/FontSet.h"
#include "render/TextLayout.h"
#include "text/AdvanceTable.h"
#include "text/FaceScale.h"
#include "text/LineBreak.h"
#include "text/Unicode.h"

// The game's own texts (as the build assembles them in <build>/content) break into the same
// lines with the build's advance table, which the browser measures with, as on the desktop.
namespace vorn::text {
namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(VORN_BINARY_DIR) + "/content";
// The localizer branch of contentTexts and the last test spell these tags out again, and the first
// test expects four of them, so a language added here must be added there too.
const char* const kLanguages[] = {"en", "ja", "ko", "zh-Hant"};

// Swallows what the engine says while scenes load; a scene that fails to load is still reported,
// by the expectation in contentTexts.
class Quiet : public engine::Logger {
public:
    void log(engine::LogLevel, std::string_view) override {}
};

// Keeps what the font set logs so that a test can require silence. The view is copied into a
// string because it need not outlive the call.
class Lines : public engine::Logger {
public:
    void log(engine::LogLevel, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// One text as a label shows it in one language.
struct Shown {
    std::string where;  // scene: object path, language
    std::string language;
    std::string text;
    int pixelSize;
    int width;
};

// Every label text in every language: a label without a localizer shows its own text in all
// four, one with a localizer its translation (none when that is empty: the label is blank).
std::vector<Shown> contentTexts() {
    // Declared before the engine, which holds a pointer to it, so it is destroyed after the
    // engine.
    Quiet quiet;
    engine::Engine engine;
    engine.setLogger(&quiet);
    game::registerGameClasses(engine.registry());
    const std::set<std::string, std::less<>> noClasses;
    std::vector<Shown> out;
    for (const auto& entry : fs::directory_iterator(kContent + "/scenes")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string(), path = entry.path().string();
        // The reader captures the path by value, so it does not depend on this turn of the loop
        // still running when the library calls it.
        engine.library().addFile(name, path, [path](std::string& text, std::string& problem) {
            return platform::readTextFile(path, text, problem);
        });
        std::vector<engine::LoadError> errors;
        const auto scene = engine.library().build(engine, name, errors);
        EXPECT_TRUE(scene) << name << " does not load";
        // A scene that fails to build has already failed the test; going on lets the other scenes
        // still be gathered.
        if (!scene) continue;
        const lint::LintScene lintScene(name, *scene, noClasses);
        for (const engine::GameObject* o : lintScene.objects()) {
            const auto* label = o->getComponent<engine::Text>();
            const auto box = lint::canvasSize(*o);
            if (!label || !box) continue;
            // Rounds down to whole pixels, but forgives float error just below one: 199.9995 gives
            // 200, while 199.5 gives 199.
            const int width = static_cast<int>(std::floor(box->x + 0.001f));
            // An empty text adds no entry, and the font size is held within 1 to 1000 so that
            // nothing is laid out at size zero or below.
            const auto add = [&](const char* language, const std::string& text, int fontSize) {
                if (!text.empty())
                    out.push_back({name + ": " + o->path() + " in " + language, language, text, std::clamp(fontSize, 1, 1000), width});
            };
            const auto localizers = lint::componentsOf<game::TextLocalizer>(*o);
            if (localizers.empty()) {
                for (const char* language : kLanguages) add(language, label->text, label->fontSize);
                continue;
            }
            // With a localizer, the label's own text stands for English alone; the other three
            // languages come from the localizer's fields.
            add("en", label->text, label->fontSize);
            for (const game::TextLocalizer* l : localizers) {
                // A localizer's font size of 0 means the label's own: 0 on a label of size 24
                // gives 24, and 30 gives 30.
                const auto size = [&](int own) { return own != 0 ? own : label->fontSize; };
                add("ja", l->JapaneseText, size(l->JapaneseFontSize));
                add("ko", l->koreanText, size(l->koreanFontSize));
                add("zh-Hant", l->ChineseText, size(l->ChineseFontSize));
            }
        }
    }
    return out;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If reading fails,
// the test is marked failed and goes on with whatever the table holds.
AdvanceTable contentTable() {
    AdvanceTable table;
    std::string json, problem;
    EXPECT_TRUE(platform::readTextFile(kContent + "/fonts/advances.json", json, problem)) << problem;
    EXPECT_TRUE(table.read(json, problem)) << problem;
    return table;
}

// Reduces a block to its characters line by line, so a comparison shows where the breaks fall and
// ignores how a line is split into runs.
std::vector<std::u32string> linesOf(const TextBlock& block) {
    std::vector<std::u32string> out;
    for (const TextLine& l : block.lines) out.push_back(l.text);
    return out;
}

TEST(ContentText, BreaksAlikeFromTheTableAndOnTheDesktopInEveryLanguage) {
    const AdvanceTable table = contentTable();
    const std::vector<Shown> texts = contentTexts();
    // Without this floor the loop below would pass on an empty list, for instance if no label were
    // found in the scenes.
    ASSERT_GT(texts.size(), 200u) << "the content's labels are not found";
    Lines log;
    render::FontSet fonts({}, "en", log);
    std::set<std::string> languagesSeen;
    for (const Shown& s : texts) {
        fonts.setLanguage(s.language);
        const TextBlock desktop = render::layoutTextBlock(fonts, s.text, s.pixelSize, s.width);
        // The table's layout takes decoded characters, so the text goes through drawnCharacters
        // first; the desktop call above takes the UTF-8 text as it is.
        const TextBlock web = table.measure(s.language).layout(drawnCharacters(s.text), s.pixelSize, s.width);
        EXPECT_EQ(linesOf(web), linesOf(desktop)) << s.where;
        EXPECT_EQ(web.width, desktop.width) << s.where;
        EXPECT_EQ(web.height, desktop.height) << s.where;
        // What the desktop draws is the block it laid out.
        if (render::SurfacePtr drawn = render::renderTextBlock(fonts, s.text, s.pixelSize, s.width, engine::TextAlign::Center)) {
            EXPECT_EQ(drawn->w, desktop.width) << s.where;
            EXPECT_EQ(drawn->h, desktop.height) << s.where;
        }
        languagesSeen.insert(s.language);
    }
    EXPECT_EQ(languagesSeen.size(), 4u);
    // Anything the font set logged on the way fails the test, even where the two blocks agreed.
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}

// Every line's last glyph is drawn whole where the measure puts its pen: SDL_ttf's own pen
// moves by whole pixels, so a run drawn at once drifted (a Korean line by 21 pixels, its full
// stop cut off at the block's edge).
TEST(ContentText, EveryLinesLastGlyphIsDrawnWhereTheMeasurePutsIt) {
    const std::vector<Shown> texts = contentTexts();
    Lines log;
    render::FontSet fonts({}, "en", log);
    int checked = 0;
    for (const Shown& s : texts) {
        fonts.setLanguage(s.language);
        const TextBlock block = render::layoutTextBlock(fonts, s.text, s.pixelSize, s.width);
        // Aligned left, so that a run's x64 counts from the left edge of the surface and needs no
        // offset for centring.
        render::SurfacePtr drawn = render::renderTextBlock(fonts, s.text, s.pixelSize, s.width, engine::TextAlign::Left);
        if (!drawn) continue;
        const text::TextMeasure measure = fonts.measure();
        int top = 0;
        for (const TextLine& line : block.lines) {
            const int lineTop = top;
            // Moved on before the lines that are skipped below, since a line without runs still
            // takes up its height.
            top += line.height;
            if (line.runs.empty()) continue;
            const auto& run = line.runs.back();
            // The pen is kept in 1/64 pixel and rounded once, at the glyph that is checked.
            // Rounding at each step would let the error grow along the line.
            std::int64_t pen64 = run.x64;
            char32_t last = 0;
            std::int64_t lastPen64 = 0;
            const FaceScale scale(measure.face(run.face)->units(), s.pixelSize);
            for (char32_t c : run.text) {
                // Trailing spaces leave no ink, so the last character that is not a break space is
                // remembered together with the pen before its own advance.
                if (!isBreakSpace(c)) last = c, lastPen64 = pen64;
                pen64 += scale.toPixels64(measure.face(run.face)->advance(c).value_or(measure.face(run.face)->units().missingAdvance));
            }
            if (!last) continue;
            TTF_Font* font = fonts.font(fonts.fontOf(run.face), s.pixelSize);
            render::SurfacePtr glyph(TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(last), SDL_Color{255, 255, 255, 255}));
            ASSERT_TRUE(glyph);
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            TTF_GlyphMetrics32(font, static_cast<Uint32>(last), &minx, &maxx, &miny, &maxy, &advance);
            // A glyph with a negative minx starts left of its pen: with minx -2, x0 is the rounded
            // pen less 2. Vertically the baselines are matched: a line ascent of 18 over a font
            // ascent of 16 puts the glyph 2 pixels below the line's top.
            const int x0 = FaceScale::roundPixels(lastPen64) + std::min(0, minx), y0 = lineTop + line.ascent - TTF_FontAscent(font);
            int missing = 0;
            for (int gy = 0; gy < glyph->h; ++gy)
                for (int gx = 0; gx < glyph->w; ++gx) {
                    // The pitch is in bytes and a pixel is four of them, hence the division. The
                    // top byte is the alpha.
                    const Uint32 g = static_cast<const Uint32*>(glyph->pixels)[gy * glyph->pitch / 4 + gx];
                    // Compares fully opaque pixels alone; a half-covered edge pixel says little
                    // about where the glyph was placed.
                    if ((g >> 24) != 255) continue;
                    const int x = x0 + gx, y = y0 + gy;
                    // Ink past the glyph's advance at the block's edge (an f's hook) is lost.
                    if (x < 0 || y < 0 || x >= drawn->w || y >= drawn->h) continue;
                    if ((static_cast<const Uint32*>(drawn->pixels)[y * drawn->pitch / 4 + x] >> 24) != 255) ++missing;
                }
            EXPECT_EQ(missing, 0) << s.where << " (" << s.language << "): the last glyph of \"" << encodeUtf8(line.text) << "\"";
            ++checked;
        }
    }
    // Lines without runs or ink are skipped above, so this makes sure that plenty of glyphs were
    // really compared.
    EXPECT_GT(checked, 500);
}

// Picks the runs as the table's measure does, then asks the chosen face for an advance for each
// character. A character that neither face has still lands in a run, with the box for missing
// glyphs, and is caught here. Newlines are exempt, as they break lines and are not drawn.
TEST(ContentText, EveryCharacterIsInTheWebFontOfTheFaceThatDrawsIt) {
    const AdvanceTable table = contentTable();
    for (const Shown& s : contentTexts()) {
        const TextMeasure measure = table.measure(s.language);
        for (const TextRun& run : measure.runs(drawnCharacters(s.text))) {
            const FaceMetrics* face = measure.face(run.face);
            ASSERT_TRUE(face) << s.where;
            for (char32_t c : run.text) {
                if (c != U'\n') {
                    EXPECT_TRUE(face->advance(c)) << s.where << ": " << encodeUtf8(std::u32string(1, c)) << " is not in its face";
                }
            }
        }
    }
}

// The table's faces are the font files' faces, and their line heights those SDL_ttf draws with
// at every size a label can have.
TEST(ContentText, TableFacesMatchTheFontFiles) {
    const AdvanceTable table = contentTable();
    Lines log;
    render::FontSet fonts({}, "en", log);
    for (const char* language : {"en", "ja", "ko", "zh-Hant"}) {
        fonts.setLanguage(language);
        const TextMeasure desktop = fonts.measure();
        const TextMeasure web = table.measure(language);
        // A language has two faces, the first choice at 0 and the fallback at 1; both must exist
        // before their units are compared.
        for (int face = 0; face < 2; ++face) {
            ASSERT_TRUE(desktop.face(face) && web.face(face)) << language;
            EXPECT_EQ(web.face(face)->units(), desktop.face(face)->units()) << language << " face " << face;
        }
        const FaceUnits& first = web.face(0)->units();
        for (int size = 1; size <= 200; ++size) {
            TTF_Font* font = fonts.font(fonts.primary(), size);
            ASSERT_TRUE(font);
            // Heights are worked out from the first face's units alone, so they are compared with
            // the primary font at the same size.
            const FaceScale scale(first, size);
            EXPECT_EQ(scale.ascent(), TTF_FontAscent(font)) << language << " at " << size;
            EXPECT_EQ(scale.lineSkip(), TTF_FontLineSkip(font)) << language << " at " << size;
        }
    }
}

}  // namespace
}  // namespace vorn::text
