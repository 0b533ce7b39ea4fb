#include "lint/BoundOperations.h"

#include <set>
#include <string>
#include <utility>

#include "engine/Registry.h"
#include "engine/ui/Button.h"
#include "game/ads/AdmobOP.h"
#include "game/screens/SceneFlow.h"

namespace vorn::lint {

void checkBoundOperations(const LintScene& scene, ProblemList& problems) {
    // What the controls call: the component each binding reaches, with the operation's name.
    std::set<std::pair<const engine::Component*, std::string>> bound;
    for (engine::GameObject* o : scene.objects()) {
        for (engine::Button* button : componentsOf<engine::Button>(*o)) {
            for (const engine::Binding& b : button->onTap) {
                engine::GameObject* target = b.target.get();
                if (!target || !b.cls || !b.op) continue;
                if (const engine::Component* c = target->getComponent(*b.cls)) bound.emplace(c, b.op->name);
            }
        }
    }

    // A bound operation that calls another component's through a field: the ending's OnTitle
    // shows the advert its `advert` names.
    for (engine::GameObject* o : scene.objects())
        for (game::MoveEndVorn* end : componentsOf<game::MoveEndVorn>(*o))
            if (game::AdmobOP* advert = end->advert.get(); advert && bound.count({end, "OnTitle"})) bound.emplace(advert, "ShowOrGo");

    for (engine::GameObject* o : scene.objects()) {
        for (auto& c : o->components()) {
            if (c->isDestroyed() || !scene.isGameClass(*c)) continue;
            const engine::ClassInfo& info = *c->classInfo();
            std::set<std::string> seen;
            for (const std::string& op : info.operationNames()) {
                if (!seen.insert(op).second) continue;
                const engine::OperationInfo* opInfo = info.findOperation(op);
                // Operations with an argument are for play scripts and tools; no control can bind them.
                if (!opInfo || opInfo->arg != engine::ArgKind::None) continue;
                if (opInfo->reach != engine::Reach::Control || bound.count({c.get(), op})) continue;
                scene.report(problems, *o, info.name() + "." + op + " is bound to no control");
            }
        }
    }
}

}  // namespace vorn::lint
