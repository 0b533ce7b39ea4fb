#include "engine/ClassBuilder.h"

namespace vorn::game {

void registerInventoryClasses(engine::Registry&) {}

}  // namespace vorn::game
