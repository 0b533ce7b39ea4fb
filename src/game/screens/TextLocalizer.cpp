/*
 * Picks a replacement text by device language when the script starts and writes it over the label
 * on the same object.
 */
#include "game/screens/TextLocalizer.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/DeviceAccess.h"

namespace vorn::game {

void TextLocalizer::onStart() {
    const std::string lang = deviceLanguage();
    const std::string* text = nullptr;
    int size = 0;
    // "zh-Hant" and "zh-Hant-TW" both match the second case, while plain "zh" or "zh-TW" matches
    // none.
    if (isLanguage(lang, "ko")) text = &koreanText, size = koreanFontSize;
    else if (isLanguage(lang, "zh-Hant")) text = &ChineseText, size = ChineseFontSize;
    else if (isLanguage(lang, "ja")) text = &JapaneseText, size = JapaneseFontSize;
    // Leaving before the lookup means that a label is required only for the three languages
    // handled here.
    if (!text) return;
    engine::Text* label = object().getComponent<engine::Text>();
    if (!label) throw engine::OperationStopped("no text label on " + object().path());
    // An empty text is written as it stands; only the size has a value meaning "keep".
    label->text = *text;
    if (size != 0) label->fontSize = size;
}

void TextLocalizer::reflect(engine::ClassBuilder<TextLocalizer>& c) {
    c.field("JapaneseText", &TextLocalizer::JapaneseText)
        .field("JapaneseFontSize", &TextLocalizer::JapaneseFontSize)
        .field("koreanText", &TextLocalizer::koreanText)
        .field("koreanFontSize", &TextLocalizer::koreanFontSize)
        .field("ChineseText", &TextLocalizer::ChineseText)
        .field("ChineseFontSize", &TextLocalizer::ChineseFontSize);
}

}  // namespace vorn::game
