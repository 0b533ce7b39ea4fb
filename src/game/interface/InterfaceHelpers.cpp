/*
 * Two stateless steps shared by the interface scripts: starting a tween on a window and flipping a
 * named object's picture. The flip starts from the present setting, so two calls cancel out, and a
 * missing object or picture throws before anything changes.
 */
#include "game/interface/InterfaceHelpers.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "platform/Services.h"

namespace vorn::game {

void moveWindow(const engine::Handle<engine::Rect>& window, engine::Vec3 to, double seconds) {
    engine::GameObject& o = window.required().object();
    o.engine().tweens().moveLocal(o, to, seconds);
}

void switchPictureOf(const engine::Engine& engine, std::string_view name) {
    engine::GameObject* o = engine.findByName(name);
    if (!o) throw engine::OperationStopped("no active object named \"" + std::string(name) + "\"");
    engine::Image* picture = o->getComponent<engine::Image>();
    if (!picture) throw engine::OperationStopped(o->path() + " has no picture");
    picture->setEnabled(!picture->enabled());
}

}  // namespace vorn::game
