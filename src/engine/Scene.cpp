/*
 * Owns the tree of game objects and finds them by path; an object belongs to its parent's child
 * list or, without a parent, to the scene's roots.
 */
#include "Scene.h"

#include "Engine.h"

namespace vorn::engine {

Scene::Scene(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name), parent);
    // Taken before the move below empties `o`; the object keeps its address.
    GameObject& ref = *o;
    if (parent)
        parent->_children.push_back(std::move(o));
    else
        _roots.push_back(std::move(o));
    return ref;
}

GameObject* Scene::find(std::string_view path) const {
    GameObject* at = nullptr;
    std::size_t start = 0;
    // With `<=` an empty last part is looked up too: "A/" asks A for a child named "" and does not
    // return A.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        GameObject* next = nullptr;
        if (!at) {
            for (auto& r : _roots)
                if (!r->isDestroyed() && r->name() == part) {
                    next = r.get();
                    break;
                }
        } else {
            next = at->child(part);
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return at;
}

}  // namespace vorn::engine
