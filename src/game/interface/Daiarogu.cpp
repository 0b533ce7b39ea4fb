#include "game/interface/Daiarogu.h"

#include "game/interface/InterfaceHelpers.h"

namespace vorn::game {

namespace {
constexpr engine::Vec3 kParked{4500, 0, 0};
}

// The key is asked first: without device services a frame without the key stops nothing.
void Daiarogu::onFrame() {
    if (engine().keyDown(engine::Key::Back) && requireDevice().platform() == platform::Platform::Android)
        moveWindow(End1, kWindowOpen, kAtOnce);
}

void Daiarogu::PushYes() { requireDevice().quit(); }

void Daiarogu::PushNo() { moveWindow(End1, kParked, kAtOnce); }

void Daiarogu::reflect(engine::ClassBuilder<Daiarogu>& c) {
    c.field("End1", &Daiarogu::End1).op("PushYes", &Daiarogu::PushYes).op("PushNo", &Daiarogu::PushNo);
}

}  // namespace vorn::game
