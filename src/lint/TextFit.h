#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "game/interface/HintTable.h"
#include "render/FontSet.h"
#include "lint/LintScene.h"

namespace vorn::lint {

// Every label's text fits its rectangle in each language, measured with the renderer's fonts,
// font sizes and line breaking at a scale of one pixel per canvas unit: the scene's text (the
// English one, shown for every language without a translation) and the Japanese, Korean and
// Traditional Chinese texts of a TextLocalizer on the label's object, each at its own font size
// when it gives one. A text fits when its lines, wrapped at the rectangle's width, are no wider
// and no higher than the rectangle, and no word had to be broken to fit the width.
//
// A ProgressHint's label shows the hint table's texts, set from code: each step's nudge and
// answer in each of the four languages is measured on it, at the controller's font size for
// that language.
class TextFit {
public:
    TextFit();

    // Empty when the fonts open; otherwise why no text can be measured.
    const std::string& fontProblem() const { return _fontProblem; }
    void check(const LintScene& scene, ProblemList& problems);
    // The hint table that hint labels show; without one (`problem` says why) a scene's hint
    // window is reported.
    void setHintTable(const game::HintTable* table, std::string problem);

private:
    class Lines : public engine::Logger {
    public:
        void log(engine::LogLevel, std::string_view text) override { lines.emplace_back(text); }
        std::vector<std::string> lines;
    };
    struct Block {
        int width = 0, height = 0;
    };
    struct Word {
        std::u32string text;
        int width = 0;
    };

    void checkText(const LintScene& scene, ProblemList& problems, const engine::GameObject& label, const char* language,
                   const char* languageName, const std::string& text, int fontSize, engine::Vec2 box);
    void checkHints(const LintScene& scene, ProblemList& problems, const engine::GameObject& object);
    Block measureBlock(std::string_view text, int pixelSize, int width);
    Word widestWord(std::u32string_view text, int pixelSize);
    int lineWidth(std::u32string_view line, int pixelSize);

    Lines _log;
    render::FontSet _fonts;
    std::string _fontProblem;
    const game::HintTable* _hints = nullptr;
    std::string _hintProblem;
};

}  // namespace vorn::lint
