#pragma once

#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"
#include "engine/ui/Rect.h"

namespace vorn::game {

// The room's interface windows: opens and closes them by moving them (the rows of
// MovesWindowVorn.cpp), saves with a notice, and opens the outside pages of the link buttons.
// Which windows are open is nothing but their positions; the scene content parks every window
// at its closed position.
class MovesWindowVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "MovesWindowVorn";

    engine::Handle<engine::Rect> storywindow;
    engine::Handle<engine::GameObject> seikou;
    // The notice that progress could not be saved; optional.
    engine::Handle<engine::GameObject> shippai;
    engine::Handle<engine::Rect> Howto;
    engine::Handle<engine::Rect> Menuwindow;
    engine::Handle<engine::Rect> SNSwindow;
    engine::Handle<engine::Rect> HINTwindow;
    engine::Handle<engine::Rect> TITLEBACKWINDOW;

    // Hides the notices and greets a game that has not yet closed the story and
    // how-to-play windows.
    void onStart() override;

    // Writes every progress flag, then plays the saved sound and shows `seikou`; while the store
    // cannot save, plays the window sound and shows `shippai` instead: a failure is never
    // reported as success.
    void Save();

    // Hides `seikou` and `shippai`.
    void hideNotices();

    // The window moves and link operations are registered from their tables.
    static void reflect(engine::ClassBuilder<MovesWindowVorn>& c);
};

}  // namespace vorn::game
