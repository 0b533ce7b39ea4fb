/*
 * Moves objects to a local position over game time, with at most one move per object. A move is
 * stored when requested, advanced by each step and removed once finished or its target is gone.
 */
#include "Tweener.h"

#include <algorithm>

#include "Engine.h"

namespace vorn::engine {

float applyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InQuad: return t * t;
        // Both halves meet at t = 0.5, where each gives 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

void Tweener::moveLocal(GameObject& target, Vec3 to, double duration, Ease ease) {
    kill(target);
    if (duration <= 0) {
        target.setLocalPosition(to);
        return;
    }
    // The frame number makes step() skip the move in the frame it was made.
    _moves.push_back({Handle<GameObject>(&target), target.localPosition(), to, duration, 0, ease, _engine.time().frame});
}

void Tweener::kill(const GameObject& target) {
    std::erase_if(_moves, [&](const Move& m) { return m.target.get() == &target || !m.target.get(); });
}

bool Tweener::isMoving(const GameObject& target) const {
    return std::any_of(_moves.begin(), _moves.end(), [&](const Move& m) { return m.target.get() == &target; });
}

void Tweener::step() {
    const double dt = _engine.time().deltaTime;
    const auto frame = _engine.time().frame;
    for (auto& m : _moves) {
        GameObject* o = m.target.get();
        if (!o || m.startFrame == frame) continue;
        m.elapsed += dt;
        // Capped at 1 so a long frame cannot overshoot. Halfway, OutQuad gives 0.5 * 1.5 = 0.75.
        const float t = m.elapsed >= m.duration ? 1.0f : static_cast<float>(m.elapsed / m.duration);
        const float e = applyEase(m.ease, t);
        o->setLocalPosition({m.from.x + (m.to.x - m.from.x) * e, m.from.y + (m.to.y - m.from.y) * e,
                             m.from.z + (m.to.z - m.from.z) * e});
    }
    // Done after the loop, so the final position is set first.
    std::erase_if(_moves, [](const Move& m) { return !m.target.get() || m.elapsed >= m.duration; });
}

}  // namespace vorn::engine
