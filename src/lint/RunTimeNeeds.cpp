/*
 * Reports scenes that would load but then lack something the running game reads. A first pass over
 * the objects checks the flag stores and raises highestSound to the largest sound effect number
 * found; a second pass holds the clip list of each sound player against that number. A scene with
 * no objects gets one problem and no further checks.
 */
#include "lint/RunTimeNeeds.h"

#include <algorithm>
#include <string>

#include "game/GameTables.h"
#include "game/interface/vornAudioManager.h"
#include "game/room/MovesVorn.h"
#include "game/state/FlagStore.h"

namespace vorn::lint {

namespace {

// Serves both flag managers through the constants they share. A list longer than kCount passes;
// only a shorter one is reported.
template <class Store>
void checkFlags(const LintScene& scene, const engine::GameObject& object, ProblemList& problems) {
    for (const Store* store : componentsOf<Store>(object))
        if (store->flags.size() < Store::kCount)
            scene.report(problems, object,
                         std::string(Store::kClassName) + "." + std::string(Store::kFlagsField) + " holds " +
                             std::to_string(store->flags.size()) + " flags; the game reads " + std::to_string(Store::kCount));
}

}  // namespace

void checkRunTimeNeeds(const LintScene& scene, ProblemList& problems) {
    if (scene.objects().empty()) {
        scene.report(problems, "the scene has no objects: it would load as an empty screen");
        return;
    }
    // The sounds this scene can play: its buttons' hooks, and all the room's code plays where
    // the room is (only the room's controllers play sounds of their own).
    int highestSound = -1;
    for (const engine::GameObject* object : scene.objects()) {
        checkFlags<game::vornFlagManager>(scene, *object, problems);
        checkFlags<game::GdManager>(scene, *object, problems);
        for (const auto* hook : componentsOf<game::Se_goVorn>(*object)) highestSound = std::max(highestSound, hook->noSE);
        for (const auto* hook : componentsOf<game::Se_go2Vorn>(*object)) highestSound = std::max(highestSound, hook->noSE);
        if (!componentsOf<game::MovesVorn>(*object).empty()) highestSound = std::max(highestSound, game::highestSoundEffectPlayed());
    }
    // A player may come before a button in object order, so highestSound must be final here. Sound
    // 12 needs 13 clips: with 12 clips, 12 <= 12 is reported. The cast to int matters when no
    // sound was found: compared as unsigned, -1 would become huge and fail each player.
    for (const engine::GameObject* object : scene.objects())
        for (const game::vornAudioManager* player : componentsOf<game::vornAudioManager>(*object))
            if (static_cast<int>(player->clip.size()) <= highestSound)
                scene.report(problems, *object,
                             std::string(game::vornAudioManager::kClassName) + "." + std::string(game::vornAudioManager::kClipField) +
                                 " holds " + std::to_string(player->clip.size()) + " clips; the scene plays sound effect " +
                                 std::to_string(highestSound));
}

}  // namespace vorn::lint
