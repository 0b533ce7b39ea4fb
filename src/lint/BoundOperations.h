#pragma once

#include "lint/LintScene.h"

namespace vorn::lint {

// Every operation of the game's classes that a control is meant to call is bound by at least
// one control of the scene: for each component of a game class, each of its operations without
// an argument that its registration marks as reached by a control (engine::Reach).
void checkBoundOperations(const LintScene& scene, ProblemList& problems);

}  // namespace vorn::lint
