#pragma once

#include "lint/LintScene.h"
#include "lint/ProblemList.h"

namespace vorn::lint {

// What the game needs of a scene at run time that loading alone does not check: objects at all,
// flag stores with every flag the game reads, a sound-effect player with every clip it plays.
void checkRunTimeNeeds(const LintScene& scene, ProblemList& problems);

}  // namespace vorn::lint
