/*
 * Registers the script that fades the screen between scene loads.
 */
#include "engine/ClassBuilder.h"
#include "game/screens/ScreenFader.h"

namespace vorn::game {

void registerScreenClasses(engine::Registry& r) { r.add<ScreenFader>(); }

}  // namespace vorn::game
