#include "Game.h"

#include "engine/ClassBuilder.h"
#include "game/interface/vornAudioManager.h"
#include "game/state/FlagStore.h"

namespace vorn::game {

void registerGameClasses(engine::Registry& r) {
    r.add<vornFlagManager>("vornFlagManager");
    r.add<GdManager>("GdManager");
    r.add<vornAudioManager>("vornAudioManager");
    r.add<Se_goVorn>("Se_goVorn");
    r.add<Se_go2Vorn>("Se_go2Vorn");
}

}  // namespace vorn::game
