#include "engine/ClassBuilder.h"

namespace vorn::game {

void registerPuzzleClasses(engine::Registry&) {}

}  // namespace vorn::game
