#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "lint/ProblemList.h"

namespace vorn::lint {

// One scene that has loaded, as the checks see it: built detached, so no script has run.
class LintScene {
public:
    LintScene(std::string name, const engine::Scene& scene, const std::set<std::string, std::less<>>& gameClasses);

    const std::string& name() const { return _name; }
    const engine::Scene& scene() const { return _scene; }
    // Every object, hidden ones too, depth first in file order.
    const std::vector<engine::GameObject*>& objects() const { return _objects; }
    // Whether the component's class is one of the game's (not the engine's).
    bool isGameClass(const engine::Component& component) const;

    void report(ProblemList& problems, const engine::GameObject& object, std::string_view message) const {
        problems.add(_name, object.path(), message);
    }
    void report(ProblemList& problems, std::string_view message) const { problems.add(_name, "/", message); }

private:
    std::string _name;
    const engine::Scene& _scene;
    const std::set<std::string, std::less<>>& _gameClasses;
    std::vector<engine::GameObject*> _objects;
};

// Every live component of class T on the object, in order.
template <class T>
std::vector<T*> componentsOf(const engine::GameObject& object) {
    std::vector<T*> out;
    for (auto& c : object.components())
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// The size of the object's rectangle in its canvas's units, resolved through the parents as
// the display list lays it out; none when its root carries no canvas (it is never drawn).
std::optional<engine::Vec2> canvasSize(const engine::GameObject& object);

// "88", "87.96"; sizes as "80 × 120".
std::string formatNumber(double value);
std::string formatSize(engine::Vec2 size);
// A text for a message, cut short when long.
std::string inQuotes(std::string_view text);

}  // namespace vorn::lint
