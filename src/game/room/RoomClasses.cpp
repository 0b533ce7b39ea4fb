#include "engine/ClassBuilder.h"

namespace vorn::game {

void registerRoomClasses(engine::Registry&) {}

}  // namespace vorn::game
