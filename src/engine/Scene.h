#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameObject.h"

namespace vorn::engine {

// A set of root objects. A scene is built detached (no hooks run), then attached to the engine
// when it becomes the current scene; its scripts' creation hooks run at that moment.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    Engine& engine() const { return *_engine; }
    bool isAttached() const { return _attached; }

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
    // Live object at a path of names from a root ("Canvas/PanelRooms"), active or not; null if none.
    GameObject* find(std::string_view path) const;

private:
    friend class Engine;
    friend class GameObject;

    Engine* _engine;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    // Components added while detached, in creation order; created when the scene is attached.
    std::vector<Component*> _pending;
    bool _attached = false;
};

}  // namespace vorn::engine
