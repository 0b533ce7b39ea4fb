#pragma once

#include <string_view>

#include "Handle.h"

namespace vorn::engine {

class ClassInfo;
class Engine;
class GameObject;

// Anything attached to a scene object: scripts and the UI model's parts.
class Component : public EngineObject {
public:
    ~Component() override = default;

    GameObject& object() const { return *_object; }
    Engine& engine() const;
    const ClassInfo* classInfo() const { return _class; }
    std::string_view className() const;

    // For images this is the drawn switch; for scripts it gates every hook but creation.
    bool enabled() const { return _enabled; }
    void setEnabled(bool on) { _enabled = on; }

    // Whether the creation step has run (at the first moment the object was active in an attached scene).
    bool isCreated() const { return _created; }

protected:
    // Engine-side creation and destruction steps; scripts turn them into their hooks.
    virtual void created() {}
    virtual void destroyed() {}

private:
    friend class GameObject;
    friend class Engine;
    bool _created = false;
    GameObject* _object = nullptr;
    const ClassInfo* _class = nullptr;
    bool _enabled = true;
};

}  // namespace vorn::engine
