/*
 * Builds and tears down nodes of the scene tree and tells the engine when a node or component
 * comes into play. Ownership runs downwards through unique pointers, while parent and scene are
 * plain back pointers. Both ways of adding a component end in attachComponent, which links it to
 * its object and class before the engine hears of it. Lookups skip destroyed entries, because
 * these can still sit in the lists.
 */
#include "GameObject.h"

#include "Engine.h"
#include "Registry.h"
#include "Scene.h"

namespace vorn::engine {

GameObject::GameObject(Scene& scene, std::string name, GameObject* parent)
    : _scene(&scene), _name(std::move(name)), _parent(parent) {}

GameObject::~GameObject() {
    // Handles to this object must already read as none while the destructors of its children and
    // components run.
    markDestroyed();
    // Children and components go before the object's own fields.
    _children.clear();
    _components.clear();
}

Engine& GameObject::engine() const { return _scene->engine(); }

std::string GameObject::path() const {
    return _parent ? _parent->path() + "/" + _name : _name;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_active || o->isDestroyed()) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (_active == active || isDestroyed()) return;
    _active = active;
    // Under an inactive ancestor only the flag changes and nothing is announced. Switching off is
    // not announced here either.
    if (active && _scene->isAttached() && activeInHierarchy()) engine().objectActivated(*this);
}

GameObject* GameObject::child(std::string_view name) const {
    for (auto& c : _children)
        if (!c->isDestroyed() && c->_name == name) return c.get();
    return nullptr;
}

GameObject& GameObject::createChild(std::string name) { return _scene->createObject(std::move(name), this); }

Component* GameObject::getComponent(const ClassInfo& cls) const {
    for (auto& c : _components)
        if (!c->isDestroyed() && c->_class && c->_class->isA(cls)) return c.get();
    return nullptr;
}

Component* GameObject::getComponent(std::string_view className) const {
    for (auto& c : _components)
        if (!c->isDestroyed() && c->_class) {
            for (const ClassInfo* k = c->_class; k; k = k->base())
                if (k->name() == className) return c.get();
        }
    return nullptr;
}

// The class must be creatable(): calling an empty factory throws std::bad_function_call.
Component& GameObject::addComponent(const ClassInfo& cls) {
    auto c = cls.create();
    Component& ref = *c;
    attachComponent(std::move(c), &cls);
    return ref;
}

void GameObject::attachComponent(std::unique_ptr<Component> c, const ClassInfo* cls) {
    Component& ref = *c;
    ref._object = this;
    // typeid on the reference gives the runtime type. An unregistered type leaves _class null, and
    // both class lookups then pass over the component.
    ref._class = cls ? cls : engine().registry().find(std::type_index(typeid(ref)));
    _components.push_back(std::move(c));
    engine().componentAdded(ref);
}

void GameObject::setSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->setSceneRecursive(scene);
}

}  // namespace vorn::engine
