#pragma once

#include <string_view>

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"
#include "game/DeviceAccess.h"

namespace vorn::game {

// Window moves: a window opens at the middle of the screen, slides over this time or moves at once.
constexpr engine::Vec3 kWindowOpen{0, 0, 0};
constexpr double kWindowSlide = 0.8;
constexpr double kAtOnce = 0;

// Moves the window's local position with the default easing. A move at once also ends a slide
// that is still running, which would otherwise carry the window away again.
void moveWindow(const engine::Handle<engine::Rect>& window, engine::Vec3 to, double seconds);

// Switches the picture of the active object of that name, in any loaded scene, between drawn
// and not drawn; the object stays active. A stop when there is no such object or it has no picture.
void switchPictureOf(const engine::Engine& engine, std::string_view name);

// Whether game time `now` is past `mark`, beyond the rounding of summed frame steps, so that a
// mark a whole number of frames ahead is passed on the same frame in every run.
inline bool isPast(double now, double mark) { return now > mark + engine::Time::kEpsilon; }

}  // namespace vorn::game
