#include "engine/ClassBuilder.h"
#include "game/screens/SceneFlow.h"
#include "game/screens/Share.h"
#include "game/screens/TextLocalizer.h"

namespace vorn::game {

void registerFlowClasses(engine::Registry& r) {
    r.add<IniMove>("IniMove");
    r.add<splashMove>("splashMove");
    r.add<MovesTitleVorn>("MovesTitleVorn");
    r.add<MoveEndVorn>("MoveEndVorn");
    r.add<GoodendReview>("GoodendReview");
    r.add<Share>("Share");
    r.add<TextLocalizer>("TextLocalizer");
}

}  // namespace vorn::game
