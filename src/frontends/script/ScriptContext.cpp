/*
 * Connects the words of a script with the running game: class names, object names, paths and field
 * references become live components and objects, and field values travel as JSON. Lookups by name
 * begin at engine(), which throws Stopped while no app is running. object and fieldObject build on
 * component and fieldValue, because a field that refers to an object reads as text that findAny
 * can resolve. A lookup that fails throws, whereas check hands its outcome to the report.
 */
#include "ScriptContext.h"

#include <optional>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace vorn::frontends {

using engine::Component;
using engine::GameObject;
using nlohmann::json;

// A mismatch is filed under the current _line and throws nothing itself, unlike the lookups below.
void ScriptContext::check(bool ok, const std::string& expected, const std::string& got) {
    if (ok) _report.pass();
    else _report.fail(_line, "expected " + expected + ", got " + got);
}

engine::Engine& ScriptContext::engine() {
    if (!_app.started()) throw Stopped{"the app is not running: start it first"};
    return _app.engine();
}

Component& ScriptContext::component(const std::string& className) {
    engine::Engine& e = engine();
    const engine::ClassInfo* cls = e.registry().find(className);
    if (!cls) throw Stopped{"no class named " + inQuotes(className) + engine::nearestHint(className, e.registry().classNames())};
    if (Component* c = e.findFirst(*cls)) return *c;
    Component* any = nullptr;
    // Second try when findFirst has nothing: walks the objects and stops at the first that carries
    // the class, as returning true ends the walk.
    e.forEachObject([&](GameObject& o) { return (any = o.getComponent(*cls)) != nullptr; });
    if (!any) throw Stopped{"no object carries " + className};
    return *any;
}

json ScriptContext::fieldValue(Component& c, const std::string& field) {
    const engine::FieldInfo* f = c.classInfo() ? c.classInfo()->findField(field) : nullptr;
    if (!f) throw Stopped{std::string(c.className()) + " has no field " + inQuotes(field)};
    // The names are seen from the field's side: its write produces the JSON returned here, and its
    // read takes JSON into the component in setFieldValue.
    return f->write(c);
}

void ScriptContext::setFieldValue(Component& c, const std::string& field, const json& value) {
    const engine::FieldInfo* f = c.classInfo()->findField(field);
    if (!f) throw Stopped{std::string(c.className()) + " has no field " + inQuotes(field)};
    // Reading a value collects its problems here; the first one becomes the message that stops the
    // script.
    std::vector<engine::LoadError> errors;
    engine::FieldContext ctx(_report.file(), c.object().scene(), engine().registry(), errors);
    f->read(c, value, ctx);
    if (!errors.empty()) throw Stopped{errors.front().message};
}

GameObject& ScriptContext::object(const std::string& spec) {
    engine::Engine& e = engine();
    const auto dot = spec.find('.');
    // A dot alone does not make a field reference, the part before it must be a registered class.
    // An object named "v1.2" is therefore still found by name as long as no class is called "v1".
    if (dot != std::string::npos && e.registry().find(spec.substr(0, dot))) return fieldObject(spec, dot);
    if (spec.find('/') != std::string::npos) {
        GameObject* o = e.findAny(spec);
        if (!o) throw Stopped{"no object at path " + inQuotes(spec)};
        return *o;
    }
    std::vector<GameObject*> named;
    e.forEachObject([&](GameObject& o) {
        if (o.name() == spec) named.push_back(&o);
        // Keeps the walk going to the last object, so that namesakes are counted; a name shared by
        // several is refused, not settled by their order.
        return false;
    });
    if (named.empty()) throw Stopped{"no object named " + inQuotes(spec)};
    if (named.size() > 1)
        throw Stopped{std::to_string(named.size()) + " objects are named " + inQuotes(spec) + "; name one by its path"};
    return *named.front();
}

// CLASS.FIELD or CLASS.FIELD[i]: the object that the field names.
GameObject& ScriptContext::fieldObject(const std::string& spec, std::size_t dot) {
    std::string field = spec.substr(dot + 1);
    std::optional<long long> index;
    if (auto open = field.find('['); open != std::string::npos) {
        if (field.back() != ']') throw Malformed{"expected CLASS.FIELD[i], got " + inQuotes(spec)};
        // Takes the text between the brackets: "slots[2]" has 8 characters and `open` is 5, so one
        // character from position 6 is read, "2". Empty brackets fail in intArg.
        index = intArg(field.substr(open + 1, field.size() - open - 2), "the index");
        if (*index < 0) throw Malformed{"expected the index as 0 or more, got " + std::to_string(*index) + " in " + inQuotes(spec)};
        field = field.substr(0, open);
    }
    json v = fieldValue(component(spec.substr(0, dot)), field);
    if (index) {
        if (!v.is_array() || static_cast<std::size_t>(*index) >= v.size())
            throw Stopped{spec + " is outside the field (" + std::to_string(v.is_array() ? v.size() : 0) + " elements)"};
        // The assignment takes its value by copy, so the element is copied out before the array
        // that holds it is let go.
        v = v[static_cast<std::size_t>(*index)];
    }
    // Also catches a list field named without an index, whose value is an array and not a text.
    if (!v.is_string()) throw Stopped{spec + " refers to no object"};
    GameObject* o = engine().findAny(v.get<std::string>());
    if (!o) throw Stopped{spec + " refers to " + inQuotes(v.get<std::string>()) + ", which is gone"};
    return *o;
}

bool ScriptContext::flagValue(const std::string& store, long long n) {
    json flags = fieldValue(component(store), names().flagsField);
    // The sign is tested before the cast, which would turn -1 into a huge index. A table of 8
    // flags takes 0 to 7, and a field that is no array counts as having none.
    if (!flags.is_array() || n < 0 || static_cast<std::size_t>(n) >= flags.size())
        throw Stopped{store + " flag " + std::to_string(n) + " is outside the table (" +
                      std::to_string(flags.is_array() ? flags.size() : 0) + " flags)"};
    return flags[static_cast<std::size_t>(n)].get<bool>();
}

}  // namespace vorn::frontends
