#pragma once

#include "Letterbox.h"
#include "engine/DisplayList.h"

namespace vorn::frontends {

// What the window's picture depends on besides the display list: the drawable area (its black
// bars) and the game's screen in it.
struct WindowStamp {
    int drawableWidth = 0, drawableHeight = 0;
    Viewport viewport;
    friend bool operator==(const WindowStamp&, const WindowStamp&) = default;
};

// The screen last presented in the window: a frame whose display list and window are the same
// shows the same pixels, so it need not be drawn or presented again. Comparing the list costs a
// walk of some tens of items; drawing it, several full-screen fills.
class PresentedScreen {
public:
    bool shows(const engine::DisplayList& list, const WindowStamp& window) const {
        return _known && window == _window && list == _list;
    }
    void presented(const engine::DisplayList& list, const WindowStamp& window);
    // The window's pixels can no longer be trusted (uncovered, its renderer's targets reset).
    void forget() { _known = false; }

private:
    bool _known = false;
    engine::DisplayList _list;
    WindowStamp _window;
};

}  // namespace vorn::frontends
