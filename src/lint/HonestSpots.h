#pragma once

#include "content/ContentFolder.h"
#include "lint/LintScene.h"
#include "lint/ProblemList.h"

namespace vorn::lint {

// On the room's views and close-ups, what acts when tapped is marked, and nothing else is: a
// hot spot (a see-through tap target with a Button) lies exactly on a golden mark of the
// picture it lies on, a progress picture that lets taps through carries the mark of each hot
// spot under it, and every mark of those pictures has its hot spot. The marks are read from
// the pictures' manifests (docs/room.md, "Honest hot spots").
void checkHonestSpots(const LintScene& scene, const content::ContentFolder& content, ProblemList& problems);

}  // namespace vorn::lint
