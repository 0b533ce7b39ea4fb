#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/Script.h"

namespace vorn::game {

// The one-instance base: Instance() finds the one object of class T among the loaded scenes
// on first use and remembers it; a remembered object that has been destroyed counts as none,
// so the next access searches again. T names its registered class in T::kClassName.
template <class T>
class SceneSingleton : public engine::Script {
public:
    // The shared object, or null after logging "<class>is nothing".
    static T* Instance() {
        if (T* t = _instance.get()) return t;
        engine::Engine* e = engine::Engine::active();
        T* found = e ? e->findFirst<T>() : nullptr;
        _instance = found;
        if (!found && e) e->log(engine::LogLevel::Error, std::string(T::kClassName) + "is nothing");
        return found;
    }
    // The shared object; without one the calling operation stops (the error is logged first).
    static T& Require() {
        if (T* t = Instance()) return *t;
        throw engine::OperationStopped(std::string(T::kClassName) + " is not in any loaded scene");
    }

protected:
    // The first copy survives scene loads; a later one removes itself: its whole object, or
    // with wholeObject false only this script.
    void keepOrRemove(bool wholeObject) {
        if (Instance() == this) {
            engine().keepAcrossLoads(object());
        } else if (wholeObject) {
            engine().destroy(object());
        } else {
            engine().destroy(*this);
        }
    }

private:
    static inline engine::Handle<T> _instance;
};

}  // namespace vorn::game
