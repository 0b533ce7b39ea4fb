#pragma once

#include "lint/LintScene.h"

namespace vorn::lint {

// The smallest tap area a control may have, in canvas units.
constexpr float kMinTapSize = 88;

// Every control can be tapped and is big enough to tap. A control's tap area is the rectangle
// of its Button's object when that object is a tap target itself (an Image with tapTarget, or a
// Text with tapTarget, outside any UiGroup with blocksTaps off); otherwise each tap target under
// it (up to the next Button down) is a tap area of its own. Each tap area must be at least
// kMinTapSize × kMinTapSize; a Button with no tap target at all, or outside every canvas, can
// never be tapped.
void checkTapTargets(const LintScene& scene, ProblemList& problems);

}  // namespace vorn::lint
