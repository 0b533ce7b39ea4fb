#include "PresentedScreen.h"

namespace vorn::frontends {

void PresentedScreen::presented(const engine::DisplayList& list, const WindowStamp& window) {
    _list = list;  // assigned in place: the items' storage is kept from frame to frame
    _window = window;
    _known = true;
}

}  // namespace vorn::frontends
