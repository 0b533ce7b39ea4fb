#pragma once

#include <string>
#include <vector>

#include "../ClassBuilder.h"
#include "../Component.h"

namespace vorn::engine {

// One bound operation: written in scene files as "object path, Class, Operation".
struct Binding {
    Handle<GameObject> target;
    const ClassInfo* cls = nullptr;
    const OperationInfo* op = nullptr;
    std::string text;  // as written, for messages and dumps
};

template <>
struct FieldCodec<Binding> {
    static std::string typeName() { return "\"object path, Class, Operation\""; }
    static bool read(const nlohmann::json& j, Binding& out, FieldContext& ctx);
    static nlohmann::json write(const Binding& b) { return b.text; }
};

// Runs its bound operations in order when a tap lands on it (or on a tap target below it).
class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> onTap;

    // Runs the bindings in order; the first one that stops ends the tap (logged by the caller).
    // A binding whose target object or component is gone is skipped.
    void press();

    static void reflect(ClassBuilder<Button>& c) {
        c.field("interactable", &Button::interactable).field("onTap", &Button::onTap);
    }
};

}  // namespace vorn::engine
