#include "engine/ClassBuilder.h"

namespace vorn::game {

void registerScreenClasses(engine::Registry&) {}

}  // namespace vorn::game
