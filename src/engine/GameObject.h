/*
 * Declares the node of the scene tree, which owns its child nodes and components and holds a local
 * position, a rotation and an active flag. The typed lookup relies on dynamic_cast, the other two
 * on the registered ClassInfo chain. Engine and Scene are friends, so they can reach the lists and
 * the scene pointer directly.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Component.h"
#include "Math.h"

namespace vorn::engine {

class ClassInfo;
class Scene;

class GameObject : public EngineObject {
public:
    GameObject(Scene& scene, std::string name, GameObject* parent);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    std::string path() const;
    Scene& scene() const { return *_scene; }
    Engine& engine() const;

    // This object's own flag only; an inactive or destroyed ancestor shows in activeInHierarchy().
    bool activeSelf() const { return _active; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    GameObject* parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    // Live child by name, or null.
    GameObject* child(std::string_view name) const;
    GameObject& createChild(std::string name);

    Vec3 localPosition() const { return _position; }
    void setLocalPosition(Vec3 p) { _position = p; }
    // Rotation about the screen's normal, degrees, counter-clockwise.
    float rotation() const { return _rotation; }
    void setRotation(float degrees) { _rotation = degrees; }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Finds unregistered classes too, since it tests the C++ type and not _class.
    template <class T>
    T* getComponent() const {
        for (auto& c : _components)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first live component of this class or of a class derived from it.
    Component* getComponent(const ClassInfo& cls) const;
    Component* getComponent(std::string_view className) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        // The null class makes attachComponent look it up by runtime type.
        attachComponent(std::move(owned), nullptr);
        return ref;
    }
    Component& addComponent(const ClassInfo& cls);

private:
    friend class Engine;
    friend class Scene;
    void attachComponent(std::unique_ptr<Component> c, const ClassInfo* cls);
    void setSceneRecursive(Scene* scene);

    // Not owned. It must point to a scene whenever scene() or engine() is called, as both
    // dereference it.
    Scene* _scene;
    std::string _name;
    // Null for a root. Not owned, since ownership runs from parent to child.
    GameObject* _parent;
    // Growing the vector moves the pointers and not the objects, so references to a child stay
    // valid.
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vec3 _position;
    float _rotation = 0;
    bool _active = true;
};

}  // namespace vorn::engine
