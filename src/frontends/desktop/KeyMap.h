#pragma once

#include <optional>

#include <SDL_keycode.h>

#include "engine/Input.h"

namespace vorn::frontends {

// The keys the window knows: Escape (and a keyboard's own back key) is the phone's back key,
// F11 switches fullscreen, F12 saves a screenshot. Each also reaches the engine as its key.
std::optional<engine::Key> keyFor(SDL_Keycode key);

}  // namespace vorn::frontends
