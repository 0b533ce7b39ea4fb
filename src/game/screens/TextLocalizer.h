#pragma once

#include <string>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace vorn::game {

// Puts the label's Japanese, Korean or Traditional Chinese text in place, once, by device
// language; every other language keeps the scene's text. A font size of 0 keeps the label's.
class TextLocalizer : public engine::Script {
public:
    static constexpr std::string_view kClassName = "TextLocalizer";

    std::string JapaneseText;
    int JapaneseFontSize = 0;
    std::string koreanText;
    int koreanFontSize = 0;
    std::string ChineseText;
    int ChineseFontSize = 0;

    void onStart() override;

    static void reflect(engine::ClassBuilder<TextLocalizer>& c);
};

}  // namespace vorn::game
