#pragma once

#include <array>
#include <string_view>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/Script.h"
#include "game/room/HandlerSteps.h"
#include "game/state/Flags.h"

namespace vorn::game {

// The room's controller: shows views and close-ups by moving the two strips, runs the
// flag-dependent arrows and the item hot spots (rows of HandlerTables.cpp) and saves silently.
// The strip positions are the only record of what is shown.
class MovesVorn : public engine::Script {
public:
    static constexpr std::string_view kClassName = "MovesVorn";

    engine::Handle<engine::GameObject> PanelRooms;
    engine::Handle<engine::GameObject> PanelItems;
    std::array<engine::Handle<engine::GameObject>, flag::kItemCount> waku;  // fields Waku1 … Waku10: the selection frames

    // The original's start hook under its own name; it does nothing.
    void Start() {}
    // Writes every progress flag to the preference store; no sound, no notice.
    void Save();
    // Leave the room for an ending: sound 18, a 3-second transition on the fader, then this
    // controller removes itself so nothing of the room runs while the screen darkens.
    void GameEnding1() { endGame("vornending1"); }
    void GameEnding2() { endGame("vornending2"); }

    // STAGE001…STAGE210, ITEM1_1…ITEM10_12 and the handlers are registered from their tables.
    static void reflect(engine::ClassBuilder<MovesVorn>& c);

private:
    void endGame(const char* scene);
    void showView(int view);
    void showCloseUp(int index);
    void hideFrame(int item);
    void run(const HandlerRow& row);
    void apply(const Step& step);
};

}  // namespace vorn::game
