/*
 * Finds Buttons that cannot be tapped or are too small to tap. Each tap target is first assigned
 * to the nearest Button at or above it, then each Button is looked up in that map and its areas
 * are measured. A Button that is unreachable gets one problem, while one with several small
 * targets under it gets a problem for each.
 */
#include "lint/TapTargets.h"

#include <map>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"

namespace vorn::lint {

namespace {

using engine::GameObject;

// Walks from the object up through its ancestors, so a single enabled group high above with
// blocksTaps off is enough to answer false. A disabled group changes nothing.
bool blocksTaps(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        // The display list reads the first group of an object only.
        const auto* group = o->getComponent<engine::UiGroup>();
        if (group && group->enabled() && !group->blocksTaps) return false;
    }
    return true;
}

bool isTapTarget(const GameObject& o) {
    bool target = false;
    for (const engine::Image* image : componentsOf<engine::Image>(o)) target = target || image->tapTarget;
    for (const engine::Text* text : componentsOf<engine::Text>(o)) target = target || text->tapTarget;
    return target && blocksTaps(o);
}

// The search starts at the object itself, so an Image inside a Button nested in another Button
// counts for the inner one only.
const GameObject* nearestButton(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->getComponent<engine::Button>()) return o;
    return nullptr;
}

void checkArea(const LintScene& scene, const GameObject& area, ProblemList& problems) {
    const auto size = canvasSize(area);
    if (!size) return;
    // Both sides must pass: 88 × 88 is accepted, 200 × 80 is reported.
    if (size->x >= kMinTapSize && size->y >= kMinTapSize) return;
    scene.report(problems, area,
                 "tap area is " + formatSize(*size) + "; a control needs at least " + formatSize({kMinTapSize, kMinTapSize}));
}

}  // namespace

void checkTapTargets(const LintScene& scene, ProblemList& problems) {
    // The tap targets that pass their taps to each button.
    std::map<const GameObject*, std::vector<const GameObject*>> targetsOf;
    for (const GameObject* o : scene.objects())
        if (isTapTarget(*o))
            if (const GameObject* button = nearestButton(*o)) targetsOf[button].push_back(o);

    for (const GameObject* o : scene.objects()) {
        if (!o->getComponent<engine::Button>()) continue;
        if (!canvasSize(*o)) {
            scene.report(problems, *o, "has a Button but is under no canvas, so it can never be tapped");
            continue;
        }
        const auto it = targetsOf.find(o);
        if (it == targetsOf.end()) {
            scene.report(problems, *o,
                         "has a Button but neither it nor anything under it is a tap target, so it can never be tapped");
            continue;
        }
        // The Button's own rectangle is then the only area measured, so a small icon inside a
        // large tappable button is no problem.
        if (isTapTarget(*o)) {
            checkArea(scene, *o, problems);
            continue;
        }
        for (const GameObject* target : it->second) checkArea(scene, *target, problems);
    }
}

}  // namespace vorn::lint
