/*
 * Translates SDL key codes into the engine's window-level keys; a key with no meaning here gives
 * nullopt.
 */
#include "KeyMap.h"

namespace vorn::frontends {

std::optional<engine::Key> keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return engine::Key::Back;
        case SDLK_F11: return engine::Key::Fullscreen;
        case SDLK_F12: return engine::Key::Screenshot;
        default: return std::nullopt;
    }
}

}  // namespace vorn::frontends
