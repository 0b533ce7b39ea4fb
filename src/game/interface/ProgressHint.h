#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"
#include "engine/ui/Text.h"
#include "game/interface/HintTable.h"

namespace vorn::game {

// The hint window's hint for where the player stands. Each time the window opens, it looks up
// the step that the solver's table gives for the progress flags set now and shows its nudge in
// the device language; ShowAnswer shows that step's answer. A TextLocalizer acts once, before
// the label's first frame, so this controller sets the label's text and font size itself.
//
// The table is read once, from the content folder, when the controller is created. Without a
// table that can be read the window says so in a log line and shows `noTable` (the links' own
// text) instead of a hint; once every step is done it shows `pastLast`.
class ProgressHint : public engine::Script {
public:
    static constexpr std::string_view kClassName = "ProgressHint";
    // Where the table lies in the content folder.
    static constexpr const char* kTableFile = "solve/hints.json";

    engine::Handle<engine::Text> hintText;
    engine::Handle<engine::GameObject> answerButton;  // shown with a nudge
    engine::Handle<engine::GameObject> pastLast;      // optional
    engine::Handle<engine::GameObject> noTable;       // optional
    // The hint's font size in Japanese, Korean and Traditional Chinese; 0 keeps the label's own.
    int JapaneseFontSize = 0;
    int koreanFontSize = 0;
    int ChineseFontSize = 0;

    void onCreated() override;

    // The nudge of the step for the flags set now.
    void Open();
    // The answer of the step for the flags set now.
    void ShowAnswer();

    const HintTable& table() const { return *_table; }

    static void reflect(engine::ClassBuilder<ProgressHint>& c);

private:
    void show(bool answer);
    int fontSizeIn(std::string_view language) const;

    std::shared_ptr<const HintTable> _table = std::make_shared<const HintTable>();
    bool _tableRead = false;
    int _labelFontSize = 0;
};

}  // namespace vorn::game
