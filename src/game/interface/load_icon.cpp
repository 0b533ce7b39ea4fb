/*
 * Spins the script's object at a steady on-screen rate, whatever its parents' rotation. Each frame
 * adds elapsed time times speed to a running angle.
 */
#include "game/interface/load_icon.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace vorn::game {

namespace {
// Rotations about the screen's normal add up from the root down.
void setWorldRotation(engine::GameObject& o, float degrees) {
    float parents = 0;
    for (const engine::GameObject* p = o.parent(); p; p = p->parent()) parents += p->rotation();
    // With parents turned 30 and 10 degrees, a target of 100 needs a local rotation of 60.
    o.setRotation(degrees - parents);
}
}  // namespace

void load_icon::onStart() {
    rotateAngle = 0;
    rotateSpeed = kSpeed;
}

void load_icon::onFrame() {
    rotateAngle += static_cast<float>(engine().time().deltaTime * rotateSpeed);
    setWorldRotation(object(), rotateAngle);
}

void load_icon::reflect(engine::ClassBuilder<load_icon>& c) {
    c.field("rotateAngle", &load_icon::rotateAngle).field("rotateSpeed", &load_icon::rotateSpeed);
}

}  // namespace vorn::game
