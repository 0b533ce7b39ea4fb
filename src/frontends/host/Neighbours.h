#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/DisplayList.h"
#include "engine/Engine.h"

namespace vorn::frontends {

// How far around the screen prefetching looks, in screens (in the window and in the page the
// game's screen is the canvas's letterbox, so a screen is a canvas). The room lays its views side
// by side on a strip 2500 canvas units apart, on a canvas 1080 wide: the views either side of the
// one shown begin 1.3 screens beyond its edges, the next ones 3.6 screens, so 2 takes in exactly
// the neighbours. Close-ups lie on a strip of their own at the same pitch. The desktop and the
// browser build share this rule.
constexpr float kNeighbourReach = 2.0f;

// The pictures of active, drawn images within `reach` screens of the screen, the nearest first,
// each once. The display list holds only what is on screen; this asks the scene for what lies
// beside it. It walks every active object, so it is for when the screen changes, not every frame.
std::vector<std::string> picturesNearScreen(const engine::Engine& engine, float reach = kNeighbourReach);

// A fingerprint of the pictures a display list shows, to notice when the screen changed.
std::size_t pictureFingerprint(const engine::DisplayList& list);

}  // namespace vorn::frontends
