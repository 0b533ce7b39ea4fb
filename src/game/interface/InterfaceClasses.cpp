#include "engine/ClassBuilder.h"

namespace vorn::game {

void registerInterfaceClasses(engine::Registry&) {}

}  // namespace vorn::game
