#pragma once

#include <span>
#include <vector>

#include "Math.h"

namespace vorn::engine {

class Button;
class Engine;
class GameObject;

// Taps from a point on screen to a control. A tap goes to the topmost tap target drawn under
// it, then up the parents to the first enabled Button; the button is pressed when it and every
// group above it are interactable. A Slider between the target and the button first moves to
// the point.
class TapRouter {
public:
    explicit TapRouter(Engine& engine) : _engine(engine) {}

    // Held until the input step of the next frame.
    void queue(Vec2 screenPoint) { _queued.push_back(screenPoint); }
    // The input step: every tap queued so far, in order. Taps queued meanwhile wait a frame.
    void deliverQueued();
    // The object whose tap target is topmost at `point`, if any.
    GameObject* targetAt(Vec2 point) const;
    // The button a tap at `point` goes to (pressed only when interactable), if any.
    Button* buttonAt(Vec2 point) const { return buttonAbove(targetAt(point)); }
    // The same for several points at once, in their order, found by one hit-test walk.
    std::vector<Button*> buttonsAt(std::span<const Vec2> points) const;

private:
    void deliver(Vec2 point);
    static Button* buttonAbove(GameObject* hit);
    static bool interactable(const Button& button);
    void moveSlider(GameObject& hit, const Button& button, Vec2 point) const;

    Engine& _engine;
    std::vector<Vec2> _queued;
};

}  // namespace vorn::engine
