#pragma once

#include <vector>

#include "Handle.h"
#include "Math.h"

namespace vorn::engine {

class Engine;
class GameObject;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad };

float applyEase(Ease ease, float t);

// Moves of an object's local position over time (scaled frame time). A new move of an object
// replaces the move it already has, starting from where the object is at that moment.
// A move advances from the frame after the one that started it.
class Tweener {
public:
    explicit Tweener(Engine& engine) : _engine(engine) {}

    void moveLocal(GameObject& target, Vec3 to, double duration, Ease ease = Ease::OutQuad);
    void kill(const GameObject& target);
    bool isMoving(const GameObject& target) const;
    void step();
    std::size_t running() const { return _moves.size(); }

private:
    struct Move {
        Handle<GameObject> target;
        Vec3 from, to;
        double duration, elapsed;
        Ease ease;
        std::uint64_t startFrame;
    };
    Engine& _engine;
    std::vector<Move> _moves;
};

}  // namespace vorn::engine
