/*
 * Measures label texts with the renderer's own fonts and layout and reports those that overflow,
 * are never drawn or split a word. check walks the scene's objects and passes scene texts,
 * translations and, through checkHints, hint texts to checkText, which does the measuring. The
 * font set is shared state: checkText switches it to the text's language first, and measureBlock,
 * widestWord and lineWidth rely on that. If the constructor could not open a font, check does
 * nothing and fontProblem tells why.
 */
#include "lint/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"
#include "render/TextLayout.h"
#include "text/Unicode.h"
#include "game/interface/ProgressHint.h"
#include "game/screens/TextLocalizer.h"

namespace vorn::lint {

namespace {

using render::FontFace;

// The renderer's limit on font sizes, in pixels.
constexpr int kMaxPixelSize = 1000;

// text and fontSize are pointers to members, so one loop in check can read each translation of
// whichever localizer it is given.
struct Translation {
    const char* language;  // the device language tag that picks it
    const char* name;
    std::string game::TextLocalizer::*text;
    int game::TextLocalizer::*fontSize;
};

constexpr Translation kTranslations[] = {
    {"ja", "Japanese", &game::TextLocalizer::JapaneseText, &game::TextLocalizer::JapaneseFontSize},
    {"ko", "Korean", &game::TextLocalizer::koreanText, &game::TextLocalizer::koreanFontSize},
    {"zh-Hant", "Traditional Chinese", &game::TextLocalizer::ChineseText, &game::TextLocalizer::ChineseFontSize},
};

// language is used twice: it picks the fonts and is the key to a step's hints.
struct HintLanguage {
    const char* language;
    const char* name;
    int game::ProgressHint::*fontSize;  // null: the label's own
};

constexpr HintLanguage kHintLanguages[] = {
    {"en", "English", nullptr},
    {"ja", "Japanese", &game::ProgressHint::JapaneseFontSize},
    {"ko", "Korean", &game::ProgressHint::koreanFontSize},
    {"zh-Hant", "Traditional Chinese", &game::ProgressHint::ChineseFontSize},
};

// The characters the renderer lays out: tabs as spaces, other control characters left out.
std::u32string drawnCharacters(std::string_view utf8) {
    std::u32string out;
    for (char32_t c : text::decodeUtf8(utf8)) {
        // "A", tab, "B", carriage return, newline comes out as "A B" and a newline.
        if (c == U'\t') out.push_back(U' ');
        else if (c == U'\n' || c >= 0x20) out.push_back(c);
    }
    return out;
}

// A font size of 0 or less is measured at 1 pixel, and one of 1200 at 1000.
int pixelSizeOf(int fontSize) { return std::clamp(fontSize, 1, kMaxPixelSize); }

// Whole pixels, as the renderer rounds a box at one pixel per unit.
int wholeUnits(float v) { return static_cast<int>(std::floor(v + 0.001f)); }

}  // namespace

TextFit::TextFit() : _fonts(render::FontFiles{}, "en", _log) {
    // Each language's first font; the other one only fills in characters the first lacks.
    for (const char* language : {"en", "ja", "ko", "zh-Hant"}) {
        _fonts.setLanguage(language);
        // The first language whose font fails ends the loop. The newest log line becomes the
        // reason, with a general message when nothing was logged.
        if (!_fonts.font(_fonts.primary(), 40)) {
            _fontProblem = _log.lines.empty() ? std::string("the fonts cannot be opened") : _log.lines.back();
            return;
        }
    }
}

void TextFit::setHintTable(const game::HintTable* table, std::string problem) {
    // Only the pointer is kept, so the table must outlive the checks that use it.
    _hints = table;
    _hintProblem = std::move(problem);
}

void TextFit::check(const LintScene& scene, ProblemList& problems) {
    if (!_fontProblem.empty()) return;
    for (const engine::GameObject* o : scene.objects()) {
        checkHints(scene, problems, *o);
        // A localizer fills in the object's first label.
        const auto* label = o->getComponent<engine::Text>();
        if (!label) continue;
        const auto box = canvasSize(*o);
        if (!box) continue;
        checkText(scene, problems, *o, "en", "English", label->text, label->fontSize, *box);
        for (const game::TextLocalizer* localizer : componentsOf<game::TextLocalizer>(*o)) {
            for (const Translation& t : kTranslations) {
                const std::string& text = localizer->*t.text;
                if (text.empty()) {
                    // A missing translation matters only where there is scene text to lose; an
                    // empty label with an empty translation passes.
                    if (!label->text.empty())
                        scene.report(problems, *o,
                                     "has a " + std::string(game::TextLocalizer::kClassName) + " without " + t.name + " text: the label is blank in " + t.name);
                    continue;
                }
                // Zero means the translation has no size of its own: on a label of size 40, a
                // Korean size of 0 is measured at 40 and one of 32 at 32.
                const int size = localizer->*t.fontSize != 0 ? localizer->*t.fontSize : label->fontSize;
                checkText(scene, problems, *o, t.language, t.name, text, size, *box);
            }
        }
    }
}

void TextFit::checkHints(const LintScene& scene, ProblemList& problems, const engine::GameObject& object) {
    for (const game::ProgressHint* hint : componentsOf<game::ProgressHint>(object)) {
        const std::string cls(game::ProgressHint::kClassName);
        const engine::Text* label = hint->hintText.get();
        if (!label) {
            scene.report(problems, object, cls + " has no hintText label to show its hints on");
            continue;
        }
        if (!_hints) {
            scene.report(problems, object, cls + " has no hint table to show: " + _hintProblem);
            continue;
        }
        // The label may sit on another object than the ProgressHint, so the box is the label's,
        // and text problems are reported on the label's object.
        const auto box = canvasSize(label->object());
        if (!box) continue;
        for (const game::HintTable::Step& step : _hints->steps()) {
            for (const HintLanguage& l : kHintLanguages) {
                // English has no size field, so own stays 0 and the label's size is used below.
                const int own = l.fontSize ? hint->*l.fontSize : 0;
                const game::HintTable::Hint& texts = step.hints.at(l.language);
                for (const std::string* text : {&texts.nudge, &texts.answer})
                    checkText(scene, problems, label->object(), l.language, l.name, *text, own != 0 ? own : label->fontSize, *box);
            }
        }
    }
}

void TextFit::checkText(const LintScene& scene, ProblemList& problems, const engine::GameObject& label, const char* language,
                        const char* languageName, const std::string& text, int fontSize, engine::Vec2 box) {
    const std::u32string drawn = drawnCharacters(text);
    // This holds for an empty text too, so a blank one is no problem even in a rectangle without
    // size.
    if (std::all_of(drawn.begin(), drawn.end(), [](char32_t c) { return c == U'\n' || text::isBreakSpace(c); })) return;
    const std::string what = std::string("the ") + languageName + " text " + inQuotes(text) + " at font size " + std::to_string(fontSize);
    // The small allowance in wholeUnits absorbs float error: 299.9995 counts as 300, but 299.9 as
    // 299. A side shorter than one unit becomes 0, which leaves no room to draw.
    const int width = wholeUnits(box.x), height = wholeUnits(box.y);
    if (width <= 0 || height <= 0) {
        scene.report(problems, label, what + " is never drawn: its rectangle is " + formatSize(box));
        return;
    }
    _fonts.setLanguage(language);
    const int pixels = pixelSizeOf(fontSize);
    const Block block = measureBlock(text, pixels, width);
    // This test returns when it reports, so a text gives at most one problem per call.
    if (block.width > width || block.height > height) {
        scene.report(problems, label,
                     what + " takes " + formatSize({static_cast<float>(block.width), static_cast<float>(block.height)}) +
                         "; its rectangle is " + formatSize(box));
        return;
    }
    // The block test cannot see a split word, because the pieces fit the width once wrapped. A
    // word 320 wide in a rectangle 300 wide can pass above and is caught only here.
    const Word word = widestWord(drawn, pixels);
    if (word.width > width)
        scene.report(problems, label,
                     what + " breaks inside " + inQuotes(text::encodeUtf8(word.text)) + ", which is " +
                         std::to_string(word.width) + " wide; its rectangle is " + formatNumber(box.x) + " wide");
}

// The block the renderer draws: its lines wrapped at `width`, as wide as the widest, as high as all.
TextFit::Block TextFit::measureBlock(std::string_view text, int pixelSize, int width) {
    render::SurfacePtr block = render::renderTextBlock(_fonts, text, pixelSize, width, engine::TextAlign::TopLeft);
    if (!block) return {};
    return {block->w, block->h};
}

// Lines break after spaces and between the characters of Chinese and Japanese; anything else
// kept together is a word, and a word wider than the line is broken between its characters.
TextFit::Word TextFit::widestWord(std::u32string_view text, int pixelSize) {
    Word widest;
    std::size_t start = 0;
    // Measures the span from start up to, but not including, end. An empty span, as between two
    // spaces, is skipped, and the earlier of two equally wide words is kept.
    auto measure = [&](std::size_t end) {
        if (end > start) {
            const std::u32string_view word = text.substr(start, end - start);
            const int w = lineWidth(word, pixelSize);
            if (w > widest.width) widest = {std::u32string(word), w};
        }
    };
    // For "go home" the space at index 2 measures "go" and moves start to 3; the call after the
    // loop measures "home", which no separator ends.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n' || text::isBreakSpace(c)) {
            measure(i);
            start = i + 1;
        } else if (i > start && text::mayBreakBetween(text[i - 1], c)) {
            measure(i);
            // Unlike a space, c is drawn and belongs to the next word, so start is i and not i +
            // 1.
            start = i;
        }
    }
    measure(text.size());
    return widest;
}

// A line's width as the renderer measures it: each run in the font that has its characters.
int TextFit::lineWidth(std::u32string_view line, int pixelSize) { return _fonts.measure().width(line, pixelSize); }

}  // namespace vorn::lint
