/*
 * Sends each queued tap to a button: hit test, climb to the button, check that it may be pressed,
 * move a slider on the way, press.
 */
#include "TapRouter.h"

#include "Engine.h"
#include "ui/Button.h"
#include "ui/Slider.h"
#include "ui/UiGroup.h"

namespace vorn::engine {

void TapRouter::deliverQueued() {
    // The queue is emptied first, so a tap queued by a press handler waits for the next call.
    std::vector<Vec2> taps = std::move(_queued);
    _queued.clear();
    for (Vec2 p : taps) deliver(p);
}

// Hit testing asks what would be drawn now, not what the last frame drew: the tree may have
// changed since (a scene switched in at the start of this frame).
GameObject* TapRouter::targetAt(Vec2 point) const { return _engine.tapTargetAt(point); }

std::vector<Button*> TapRouter::buttonsAt(std::span<const Vec2> points) const {
    std::vector<Button*> out;
    out.reserve(points.size());
    // A point without a button gives null, so results line up with `points`.
    for (GameObject* hit : _engine.tapTargetsAt(points)) out.push_back(buttonAbove(hit));
    return out;
}

void TapRouter::deliver(Vec2 point) {
    GameObject* hit = targetAt(point);
    Button* button = buttonAbove(hit);
    if (!button || !interactable(*button)) return;
    // Before the press, so the button's handler sees the slider's new value.
    moveSlider(*hit, *button, point);
    button->markPressed(_engine.time().unscaledTime);
    _engine.guarded(button, "tap", [&] { button->press(); });
}

Button* TapRouter::buttonAbove(GameObject* hit) {
    // A disabled button is passed over and the climb goes on.
    for (GameObject* o = hit; o; o = o->parent())
        if (auto* b = o->getComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}

bool TapRouter::interactable(const Button& button) {
    if (!button.interactable) return false;
    for (GameObject* o = &button.object(); o; o = o->parent())
        if (auto* g = o->getComponent<UiGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

void TapRouter::moveSlider(GameObject& hit, const Button& button, Vec2 point) const {
    for (GameObject* o = &hit; o; o = o->parent()) {
        if (auto* slider = o->getComponent<Slider>(); slider && slider->enabled()) {
            // A box at x 100, 200 wide, tapped at 150 gives 0.25; a zero width would divide by
            // zero.
            if (auto box = _engine.screenBox(*o); box && box->w > 0) slider->setNormalized((point.x - box->x) / box->w);
            return;
        }
        // Checked after the slider test, so a slider on the button's own object still counts.
        if (o == &button.object()) return;
    }
}

}  // namespace vorn::engine
