/*
 * Turns the progress flags into one hint on a label. onCreated loads the table and notes the
 * label's own font size; Open and ShowAnswer both go through show, which looks the step up afresh,
 * shows or hides the parts of the window and then writes the label. The step of an earlier nudge
 * is not kept, so an answer belongs to the flags at the moment it is asked for.
 */
#include "game/interface/ProgressHint.h"

#include "engine/Engine.h"
#include "game/DeviceAccess.h"
#include "game/interface/SoundEffects.h"
#include "game/interface/vornAudioManager.h"
#include "game/state/FlagStore.h"
#include "platform/Services.h"

namespace vorn::game {

namespace {
// Does nothing when the handle leads to no object, so optional parts need no test at the call.
void setActive(const engine::Handle<engine::GameObject>& o, bool active) {
    if (engine::GameObject* object = o.get()) object->setActive(active);
}

// The table as last read, with the text it was read from: the room is entered again and again
// in a session (and built thousands of times by the solver), the file mostly the same each time.
std::shared_ptr<const HintTable> readTable(const std::string& text, std::string& problem) {
    // Both change together and only after a good read, so broken text never replaces the kept
    // table. A controller still holding an older table keeps it alive through its own pointer.
    static std::string keptText;
    static std::shared_ptr<const HintTable> kept;
    if (kept && keptText == text) return kept;
    auto table = std::make_shared<HintTable>();
    if (!table->read(text, problem)) return nullptr;
    keptText = text;
    kept = table;
    return kept;
}
}  // namespace

void ProgressHint::onCreated() {
    // Noted before show overwrites the label's size; read later, it could be the size set for some
    // language.
    if (const engine::Text* label = hintText.get()) _labelFontSize = label->fontSize;
    const std::string prefix = "[" + std::string(kClassName) + "] ";
    const platform::ContentFiles* files = platform::services().content;
    std::string text, problem;
    if (!files) {
        engine().log(engine::LogLevel::Error, prefix + "no hint table: the content folder cannot be read");
    } else if (!files->readText(kTableFile, text, problem)) {
        engine().log(engine::LogLevel::Error, prefix + "no hint table: " + problem);
    } else if (auto table = readTable(text, problem); !table) {
        engine().log(engine::LogLevel::Error, prefix + "the hint table " + kTableFile + " is broken at " + problem);
    } else {
        _table = std::move(table);
        _tableRead = true;
    }
}

void ProgressHint::Open() { show(false); }

void ProgressHint::ShowAnswer() {
    playSoundEffect(kWindowSound);
    show(true);
}

void ProgressHint::show(bool answer) {
    engine::Text& label = hintText.required();
    // The flag manager is asked for only when there is a table, so the window can show noTable
    // without it.
    const HintTable::Step* step = _tableRead ? _table->stepFor(vornFlagManager::Require().flags) : nullptr;
    setActive(noTable, !_tableRead);
    // No table, no step left and a step found exclude one another. Every part is set on each call,
    // so nothing stays from the last opening.
    setActive(pastLast, _tableRead && !step);
    label.object().setActive(step != nullptr);
    setActive(answerButton, step && !answer);
    if (!step) return;
    const std::string language = deviceLanguage();
    const HintTable::Hint& hint = HintTable::hintIn(*step, language);
    label.text = answer ? hint.answer : hint.nudge;
    label.fontSize = fontSizeIn(language);
}

int ProgressHint::fontSizeIn(std::string_view language) const {
    int size = 0;
    if (isLanguage(language, "ja")) size = JapaneseFontSize;
    else if (isLanguage(language, "ko")) size = koreanFontSize;
    else if (isLanguage(language, "zh-Hant")) size = ChineseFontSize;
    // Korean with koreanFontSize 0 gets the label's own size, with 30 it gets 30. English has no
    // field, so it takes the label's size, which also undoes an earlier change.
    return size != 0 ? size : _labelFontSize;
}

void ProgressHint::reflect(engine::ClassBuilder<ProgressHint>& c) {
    c.field("hintText", &ProgressHint::hintText)
        .field("answerButton", &ProgressHint::answerButton)
        .field("pastLast", &ProgressHint::pastLast)
        .field("noTable", &ProgressHint::noTable)
        .field("JapaneseFontSize", &ProgressHint::JapaneseFontSize)
        .field("koreanFontSize", &ProgressHint::koreanFontSize)
        .field("ChineseFontSize", &ProgressHint::ChineseFontSize)
        .op("Open", &ProgressHint::Open)
        .op("ShowAnswer", &ProgressHint::ShowAnswer);
}

}  // namespace vorn::game
