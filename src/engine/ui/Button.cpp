/*
 * Turns a scene file's binding string into a resolved target, class and operation, and runs those
 * bindings on a press. Reading does the name lookups and rejects what cannot be called, so a press
 * only has to find the target and its component again. The text kept with each binding labels
 * errors raised while it runs.
 */
#include "Button.h"

#include "../Engine.h"
#include "../Scene.h"

namespace vorn::engine {

namespace {
std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}
}  // namespace

bool FieldCodec<Binding>::read(const nlohmann::json& j, Binding& out, FieldContext& ctx) {
    if (!j.is_string()) return ctx.error("expected \"object path, Class, Operation\", got " + jsonTypeName(j)), false;
    const std::string text = j.get<std::string>();
    const auto c1 = text.find(',');
    const auto c2 = c1 == std::string::npos ? std::string::npos : text.find(',', c1 + 1);
    // Exactly two commas are required: "a, B, C" has them at 1 and 4, so the middle part is " B",
    // trimmed to "B".
    if (c2 == std::string::npos || text.find(',', c2 + 1) != std::string::npos)
        return ctx.error("expected \"object path, Class, Operation\", got \"" + text + "\""), false;
    const std::string path = trim(std::string_view(text).substr(0, c1));
    const std::string cls = trim(std::string_view(text).substr(c1 + 1, c2 - c1 - 1));
    const std::string op = trim(std::string_view(text).substr(c2 + 1));

    GameObject* target = ctx.resolve(path);
    if (!target) return false;
    const ClassInfo* info = ctx.registry().find(cls);
    if (!info) return ctx.error("unknown class \"" + cls + "\"" + nearestHint(cls, ctx.registry().classNames())), false;
    if (!target->getComponent(*info))
        return ctx.error("object \"" + path + "\" has no " + cls + " component"), false;
    const OperationInfo* opInfo = info->findOperation(op);
    if (!opInfo)
        return ctx.error(cls + " has no operation \"" + op + "\"" + nearestHint(op, info->operationNames())), false;
    // press() calls every operation with an empty argument.
    if (opInfo->arg != ArgKind::None)
        return ctx.error(cls + "." + op + " takes an argument; a control can bind only operations without one"), false;
    // Written only after every check has passed, so a failed read leaves out unchanged.
    out = Binding{Handle<GameObject>(target), info, opInfo, path + ", " + cls + ", " + op};
    return true;
}

void Button::press() {
    // Copied: an operation may change this button's bindings or destroy it.
    const std::vector<Binding> bindings = onTap;
    for (const Binding& b : bindings) {
        // A control bound to a controller that has removed itself does nothing, silently.
        GameObject* target = b.target.get();
        // Looked up for each binding in turn, since an earlier one may have removed the component.
        Component* c = target ? target->getComponent(*b.cls) : nullptr;
        if (!c) continue;
        try {
            b.op->call(*c, {});
        } catch (const OperationStopped& e) {
            // Rethrowing leaves the loop, so later bindings do not run.
            throw OperationStopped(b.text + ": " + e.what());
        }
    }
}

}  // namespace vorn::engine
