/*
 * Fills one registry with the game's classes: a few are added here directly, the rest through one
 * function per subsystem, declared here so that no subsystem header is needed. A new subsystem
 * takes both a declaration and a call in registerGameClasses.
 */
#include "Game.h"

#include "engine/ClassBuilder.h"
#include "game/interface/vornAudioManager.h"
#include "game/state/FlagStore.h"

namespace vorn::game {

// Each subsystem registers its own classes.
void registerRoomClasses(engine::Registry& r);
void registerInventoryClasses(engine::Registry& r);
void registerScreenClasses(engine::Registry& r);
void registerPuzzleClasses(engine::Registry& r);
void registerInterfaceClasses(engine::Registry& r);
void registerFlowClasses(engine::Registry& r);
void registerAdsClasses(engine::Registry& r);

void registerGameClasses(engine::Registry& r) {
    r.add<vornFlagManager>();
    r.add<GdManager>();
    r.add<vornAudioManager>();
    r.add<Se_goVorn>();
    r.add<Se_go2Vorn>();
    registerScreenClasses(r);
    registerRoomClasses(r);
    registerInventoryClasses(r);
    registerPuzzleClasses(r);
    registerInterfaceClasses(r);
    registerFlowClasses(r);
    registerAdsClasses(r);
}

}  // namespace vorn::game
