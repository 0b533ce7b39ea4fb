/*
 * Turns scene JSON into a detached scene, collecting as many problems as it can rather than
 * stopping at the first. Text is checked for nesting, parsed and checked at the top level; a
 * document parsed earlier goes straight to building. Building makes the objects and components in
 * file order, recording each object by path and each component's JSON entry, and then reads the
 * component fields with that path index in place. Success is judged by whether the error list
 * grew, so a step that reports a problem can let the rest go on.
 */
#include "SceneLoader.h"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "Engine.h"

namespace vorn::engine {

using nlohmann::json;

namespace {

// A component's own braces are already at depth 5 (file, objects, object, components, component),
// which leaves 59 levels for a field's value.
constexpr std::size_t kMaxNesting = 64;

// The parser recurses once per level; refuse absurd nesting before it can exhaust the stack.
bool nestingWithin(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so \" does not end the string and
            // brackets inside strings are not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // The 64th open bracket passes and the 65th is refused. Mismatched brackets are left
            // for the parser to report; a stray closing one at depth 0 is ignored, as the unsigned
            // count would wrap.
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return true;
}

// The place of an object in messages, as a JSON pointer: index 3 gives "/objects/3".
std::string pointer(std::size_t i) { return "/objects/" + std::to_string(i); }

// A key as one JSON pointer step: '~' and '/' are escaped (RFC 6901).
void appendStep(std::string& out, const std::string& key) {
    out += '/';
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
}

std::string step(const std::string& key) {
    std::string out;
    appendStep(out, key);
    return out;
}

const std::vector<std::string> kTopKeys = {"scene", "objects"};
const std::vector<std::string> kObjectKeys = {"name", "parent", "active", "position", "rotation", "components"};

// One load of one file. Pass 1 makes the objects and components, so that pass 2 can resolve
// every reference while it reads the field values. The scene is built detached and handed out
// only when no problem was found, so a failed load leaves nothing behind.
class TextLoader {
public:
    TextLoader(Engine& engine, std::string_view sceneName, const std::string& file, std::vector<LoadError>& errors,
               const std::function<bool(AssetKind, std::string_view)>& assetExists)
        : _engine(engine), _registry(engine.registry()), _sceneName(sceneName), _file(file), _errors(errors),
          _assetExists(assetExists) {}

    std::unique_ptr<Scene> load(std::string_view text) {
        json doc;
        // Counted before the document is read: an unknown top-level key or a wrong scene name does
        // not stop the load, but must still make the result null at the end.
        const std::size_t errorsBefore = _errors.size();
        if (!readDocument(text, doc)) return nullptr;
        return build(doc, errorsBefore);
    }

    // From a document read by readDocument with no problem.
    std::unique_ptr<Scene> build(const json& doc, std::size_t errorsBefore) {
        // Needs `doc` to be an object with an "objects" array, as the const lookup below does not
        // cope with a missing key. `errorsBefore` is the size of the error list before this load,
        // so older entries do not make it fail.
        _scene = std::make_unique<Scene>(_engine, std::string(_sceneName));
        // One context serves every field of the file: only where it is changes.
        FieldContext ctx(_file, *_scene, _registry, _errors);
        // `ctx` lives on this stack frame, so the pointer is valid only until it is cleared below.
        _ctx = &ctx;
        const json& objects = doc["objects"];
        // Transforms are read in this pass already, before the index and the asset check are set;
        // component fields wait for both.
        for (std::size_t i = 0; i < objects.size(); ++i) readObject(objects[i], pointer(i));
        // Set only now that every object has been placed, so a field can refer to an object that
        // comes later in the file.
        ctx.index = &_byPath;
        ctx.assetExists = _assetExists;
        for (auto& p : _pending) readFields(p);
        _ctx = nullptr;
        // On failure `_scene` still owns what was built and destroys it together with the loader.
        if (_errors.size() != errorsBefore) return nullptr;
        return std::move(_scene);
    }

private:
    // A component waiting for its field values. `source` points into the parsed document, which
    // therefore has to outlive the second pass and stay unchanged.
    struct PendingFields {
        Component* component;
        const json* source;  // the component's entry in the file
        std::string where;
    };

    void fail(std::string where, std::string message) {
        _errors.push_back({_file, std::move(where), std::move(message)});
    }

    void reportUnknownKeys(const json& o, const std::string& at, const std::vector<std::string>& known) {
        // An unknown key is an error, not a warning: it makes the whole load fail, though reading
        // goes on to find further problems.
        for (auto& [key, _] : o.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                fail(at + step(key), "unknown key \"" + key + "\"" + nearestHint(key, known));
    }

    // Parses the text and checks the top level; false when there are no objects to go on with.
    bool readDocument(std::string_view text, json& doc) {
        // Has to come before the parse, which is what the limit protects.
        if (!nestingWithin(text, kMaxNesting)) {
            fail("", "nested deeper than " + std::to_string(kMaxNesting) + " levels");
            return false;
        }
        try {
            doc = json::parse(text);
        } catch (const json::parse_error& e) {
            // parse_error derives from json::exception, so its handler has to stand first to be
            // reached.
            fail("", std::string("not valid JSON: ") + e.what());
            return false;
        } catch (const json::exception& e) {
            // Valid syntax the parser still refuses, such as a number beyond a double's range.
            fail("", std::string("cannot be read: ") + e.what());
            return false;
        }
        if (!doc.is_object()) {
            fail("", "expected an object with \"objects\", got " + jsonTypeName(doc));
            return false;
        }
        reportUnknownKeys(doc, "", kTopKeys);
        // "scene" may be left out; if present it must be a string equal to the name the scene is
        // loaded under. A mismatch is reported but does not end the reading.
        if (doc.contains("scene") && (!doc["scene"].is_string() || doc["scene"].get<std::string>() != _sceneName))
            fail("/scene",
                 "names scene " + doc["scene"].dump() + " but is loaded as \"" + std::string(_sceneName) + "\"");
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            fail("/objects",
                 doc.contains("objects") ? "expected an array, got " + jsonTypeName(doc["objects"]) : "missing");
            return false;
        }
        return true;
    }

    // Reads one entry of "objects". An entry that cannot be placed is dropped with its components
    // unchecked, and since its path is not recorded, children that name it as parent are reported
    // too.
    void readObject(const json& o, const std::string& at) {
        if (!o.is_object()) {
            fail(at, "expected an object, got " + jsonTypeName(o));
            return;
        }
        reportUnknownKeys(o, at, kObjectKeys);
        GameObject* obj = placeObject(o, at);
        if (!obj) return;
        readTransform(*obj, o, at);
        if (!o.contains("components")) return;
        const json& comps = o["components"];
        if (!comps.is_array()) {
            fail(at + "/components", "expected an array, got " + jsonTypeName(comps));
            return;
        }
        for (std::size_t k = 0; k < comps.size(); ++k)
            addComponent(*obj, comps[k], at + "/components/" + std::to_string(k));
    }

    // Makes the object under its parent, if its name, parent and path are sound.
    GameObject* placeObject(const json& o, const std::string& at) {
        // The order of the tests matters: get<std::string>() throws on a value that is not a
        // string.
        if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty()) {
            fail(at + "/name", "expected a non-empty name");
            return nullptr;
        }
        const std::string name = o["name"].get<std::string>();
        // Paths are joined with '/', so a root named "A/B" could not be told from B under A.
        if (name.find('/') != std::string::npos) {
            fail(at + "/name", "a name may not contain '/': \"" + name + "\"");
            return nullptr;
        }
        GameObject* parent = nullptr;
        std::string parentPath;
        // A parent that is missing, null or "" makes a root object.
        if (o.contains("parent") && !o["parent"].is_null()) {
            if (!o["parent"].is_string()) {
                fail(at + "/parent", "expected a path, got " + jsonTypeName(o["parent"]));
                return nullptr;
            }
            parentPath = o["parent"].get<std::string>();
            if (!parentPath.empty()) {
                // Only objects already placed are in the map, so the parent has to come earlier in
                // the file; this also rules out cycles.
                auto it = _byPath.find(parentPath);
                if (it == _byPath.end()) {
                    fail(at + "/parent",
                         "no earlier object at path \"" + parentPath + "\" (a parent comes before its children)");
                    return nullptr;
                }
                parent = it->second;
            }
        }
        // Parent "Canvas/Panel" and name "Title" give "Canvas/Panel/Title", the key that later
        // children and references use.
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // A path must stand for one object only, so siblings cannot share a name; the same name
        // under different parents is fine.
        if (_byPath.count(path)) {
            fail(at + "/name", "another object already has the path \"" + path + "\"");
            return nullptr;
        }
        GameObject& obj = _scene->createObject(name, parent);
        // The pointer stays good while the scene lives, because objects are held by unique_ptr and
        // do not move when the lists grow.
        _byPath[path] = &obj;
        return &obj;
    }

    // Applies the optional keys. Where a codec returns false the setter is not called, and the
    // object keeps the value it was created with.
    void readTransform(GameObject& obj, const json& o, const std::string& at) {
        FieldContext& ctx = *_ctx;
        if (o.contains("active")) {
            // The place is set before each read, so that an error raised through the context
            // points at this key.
            ctx.setWhere(at + "/active");
            bool active = true;
            if (FieldCodec<bool>::read(o["active"], active, ctx)) obj.setActive(active);
        }
        if (o.contains("position")) {
            ctx.setWhere(at + "/position");
            Vec3 p;
            if (FieldCodec<Vec3>::read(o["position"], p, ctx)) obj.setLocalPosition(p);
        }
        if (o.contains("rotation")) {
            ctx.setWhere(at + "/rotation");
            float r = 0;
            if (FieldCodec<float>::read(o["rotation"], r, ctx)) obj.setRotation(r);
        }
    }

    // Adds the component of a known, placeable class; its fields wait for pass 2.
    void addComponent(GameObject& obj, const json& c, const std::string& at) {
        if (!c.is_object()) {
            fail(at, "expected an object, got " + jsonTypeName(c));
            return;
        }
        if (!c.contains("class") || !c["class"].is_string()) {
            fail(at + "/class", "expected the class name as a string");
            return;
        }
        const std::string cls = c["class"].get<std::string>();
        const ClassInfo* info = _registry.find(cls);
        if (!info) {
            fail(at + "/class", "unknown class \"" + cls + "\"" + nearestHint(cls, _registry.classNames()));
            return;
        }
        if (!info->creatable()) {
            fail(at + "/class", "class \"" + cls + "\" cannot be placed in a scene");
            return;
        }
        // Added at once, not in the second pass, so that a reference can find this component
        // whatever the file order.
        Component& comp = obj.addComponent(*info);
        _pending.push_back({&comp, &c, at});
    }

    void readFields(const PendingFields& p) {
        FieldContext& ctx = *_ctx;
        for (auto& [key, value] : p.source->items()) {
            // Already used by addComponent to choose the class; it is not a field.
            if (key == "class") continue;
            // Gives, for example, "/objects/3/components/0/speed". Reusing one string saves an
            // allocation for most fields once its buffer has grown.
            _where.assign(p.where);
            appendStep(_where, key);
            ctx.setWhere(_where);
            readField(*p.component, key, value, ctx);
        }
    }

    // `enabled` belongs to every component; the rest are the class's registered fields.
    static void readField(Component& component, const std::string& key, const json& value, FieldContext& ctx) {
        // Tested before the class's own fields, so a registered field of this name would not be
        // reached.
        if (key == "enabled") {
            bool on = true;
            if (FieldCodec<bool>::read(value, on, ctx)) component.setEnabled(on);
            return;
        }
        const ClassInfo& info = *component.classInfo();
        const FieldInfo* field = info.findField(key);
        if (!field) {
            // "enabled" is not among the registered names, so it is added for the hint to be able
            // to suggest it.
            auto names = info.fieldNames();
            names.push_back("enabled");
            ctx.error(info.name() + " has no field \"" + key + "\"" + nearestHint(key, names));
            return;
        }
        field->read(component, value, ctx);
    }

    // The engine, file name, error list and asset check are held by reference, and the scene name
    // as a view: they must outlive the loader.
    Engine& _engine;
    const Registry& _registry;
    std::string_view _sceneName;
    const std::string& _file;
    std::vector<LoadError>& _errors;
    const std::function<bool(AssetKind, std::string_view)>& _assetExists;
    std::unique_ptr<Scene> _scene;
    FieldContext* _ctx = nullptr;  // while building
    std::string _where;            // a field's place, made anew for each field
    std::unordered_map<std::string, GameObject*> _byPath;
    std::vector<PendingFields> _pending;
};

}  // namespace

std::unique_ptr<Scene> loadSceneText(Engine& engine, std::string_view sceneName, std::string_view text,
                                     const std::string& file, std::vector<LoadError>& errors,
                                     const std::function<bool(AssetKind, std::string_view)>& assetExists) {
    // A loader serves one load: its path map and pending list are filled but not cleared.
    return TextLoader(engine, sceneName, file, errors, assetExists).load(text);
}

// Defined here and only declared in the header, so callers do not need the JSON library.
struct ParsedScene {
    json doc;
};

// Applies neither the nesting limit nor the top-level checks, and so relies on the text having
// passed loadSceneText.
std::shared_ptr<const ParsedScene> parseSceneText(std::string_view text) {
    auto parsed = std::make_shared<ParsedScene>();
    try {
        parsed->doc = json::parse(text);
    } catch (const json::exception&) {
        return nullptr;
    }
    return parsed;
}

// Goes straight to building, so "scene" is not compared with `sceneName` again: use the name the
// text was first loaded under. The document is only read, so one can serve many builds.
std::unique_ptr<Scene> loadParsedScene(Engine& engine, std::string_view sceneName, const ParsedScene& parsed,
                                       const std::string& file, std::vector<LoadError>& errors,
                                       const std::function<bool(AssetKind, std::string_view)>& assetExists) {
    return TextLoader(engine, sceneName, file, errors, assetExists).build(parsed.doc, errors.size());
}

}  // namespace vorn::engine
