/*
 * Maps each key to a fixed lowercase name, and an unlisted value to "?".
 */
#include "Input.h"

namespace vorn::engine {

std::string_view keyName(Key key) {
    switch (key) {
        case Key::Back: return "back";
        case Key::Fullscreen: return "fullscreen";
        case Key::Screenshot: return "screenshot";
    }
    return "?";
}

}  // namespace vorn::engine
