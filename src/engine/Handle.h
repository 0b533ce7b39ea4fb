#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "OperationStopped.h"

namespace vorn::engine {

using ObjectId = std::uint64_t;

// Common base of scene objects and components: an id that is never reused and a liveness
// token that weak handles observe. Destroying clears the token at once, so every handle
// reads as none from that moment, even though the memory is freed later.
class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    ObjectId id() const { return _id; }
    bool isDestroyed() const { return *_token == nullptr; }

protected:
    void markDestroyed() { *_token = nullptr; }

private:
    friend class Engine;
    template <class T> friend class Handle;
    ObjectId _id;
    std::shared_ptr<EngineObject*> _token;
};

// A weak reference to a scene object or a component. Reads as none once the target is destroyed.
// It shares the target's liveness slot (cleared on destruction) rather than observing it, so a
// read is a plain load: handles are read every frame, on one thread.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            _token = static_cast<const EngineObject*>(target)->_token;
            _set = true;
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : _token(other._token), _set(other._set) {}

    T* get() const { return _token && *_token ? static_cast<T*>(*_token) : nullptr; }
    // The target, or OperationStopped when there is none.
    T& required() const {
        if (T* t = get()) return *t;
        throw OperationStopped(_set ? "the referenced object has been destroyed" : "a reference is not set");
    }
    T* operator->() const { return &required(); }
    T& operator*() const { return required(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }

private:
    template <class U> friend class Handle;
    std::shared_ptr<EngineObject*> _token;
    bool _set = false;
};

}  // namespace vorn::engine
