/*
 * Registers the script classes of the start-up, splash, title and ending scenes, with sharing and
 * text localisation, in one call.
 */
#include "engine/ClassBuilder.h"
#include "game/screens/SceneFlow.h"
#include "game/screens/Share.h"
#include "game/screens/TextLocalizer.h"

namespace vorn::game {

void registerFlowClasses(engine::Registry& r) {
    r.add<IniMove>();
    r.add<splashMove>();
    r.add<MovesTitleVorn>();
    r.add<MoveEndVorn>();
    r.add<GoodendReview>();
    r.add<Share>();
    r.add<TextLocalizer>();
}

}  // namespace vorn::game
