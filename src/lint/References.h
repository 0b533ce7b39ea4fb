#pragma once

#include <string>
#include <vector>

#include "content/ContentFolder.h"
#include "lint/LintScene.h"

namespace vorn::lint {

// References the loader cannot see, because the game makes them in code or in fields of its own:
// - the scenes the game's classes load by name exist in the content folder;
// - the objects the game's classes find by name exist in their scene (and have what is needed);
// - a screen fader's overlay lies under the fader's root, which is what survives scene loads;
// - sound-effect tables name sounds in sounds/, dial locks' pictures name pictures (unless
//   `checkPictures` is off).
void checkReferences(const LintScene& scene, const content::ContentFolder& content, bool checkPictures, ProblemList& problems);

}  // namespace vorn::lint
