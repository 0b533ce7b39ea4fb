#include "SceneLoader.h"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "Engine.h"

namespace vorn::engine {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxNesting = 64;

// The parser recurses once per level; refuse absurd nesting before it can exhaust the stack.
bool nestingWithin(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return true;
}

std::string pointer(std::size_t i) { return "/objects/" + std::to_string(i); }

// A key as one JSON pointer step: '~' and '/' are escaped (RFC 6901).
std::string step(const std::string& key) {
    std::string out = "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

const std::vector<std::string> kTopKeys = {"scene", "objects"};
const std::vector<std::string> kObjectKeys = {"name", "parent", "active", "position", "rotation", "components"};

}  // namespace

std::unique_ptr<Scene> loadSceneText(Engine& engine, std::string_view sceneName, std::string_view text,
                                     const std::string& file, std::vector<LoadError>& errors,
                                     const std::function<bool(AssetKind, std::string_view)>& assetExists) {
    const std::size_t errorsBefore = errors.size();
    auto fail = [&](std::string where, std::string message) { errors.push_back({file, std::move(where), std::move(message)}); };

    if (!nestingWithin(text, kMaxNesting)) {
        fail("", "nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return nullptr;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        fail("", std::string("not valid JSON: ") + e.what());
        return nullptr;
    } catch (const json::exception& e) {
        // Valid syntax the parser still refuses, such as a number beyond a double's range.
        fail("", std::string("cannot be read: ") + e.what());
        return nullptr;
    }
    if (!doc.is_object()) {
        fail("", "expected an object with \"objects\", got " + jsonTypeName(doc));
        return nullptr;
    }
    for (auto& [key, _] : doc.items())
        if (std::find(kTopKeys.begin(), kTopKeys.end(), key) == kTopKeys.end())
            fail(step(key), "unknown key \"" + key + "\"" + nearestHint(key, kTopKeys));
    if (doc.contains("scene") && (!doc["scene"].is_string() || doc["scene"].get<std::string>() != sceneName))
        fail("/scene", "names scene " + doc["scene"].dump() + " but is loaded as \"" + std::string(sceneName) + "\"");
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        fail("/objects", doc.contains("objects") ? "expected an array, got " + jsonTypeName(doc["objects"]) : "missing");
        return nullptr;
    }

    auto scene = std::make_unique<Scene>(engine, std::string(sceneName));
    const Registry& registry = engine.registry();
    std::unordered_map<std::string, GameObject*> byPath;
    struct PendingFields {
        Component* component;
        const json* source;  // the component's entry in the file
        std::string where;
    };
    std::vector<PendingFields> pending;

    // Pass 1: objects and components, so that every reference can be resolved in pass 2.
    const json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const json& o = objects[i];
        const std::string at = pointer(i);
        if (!o.is_object()) {
            fail(at, "expected an object, got " + jsonTypeName(o));
            continue;
        }
        for (auto& [key, _] : o.items())
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
                fail(at + step(key), "unknown key \"" + key + "\"" + nearestHint(key, kObjectKeys));
        if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty()) {
            fail(at + "/name", "expected a non-empty name");
            continue;
        }
        const std::string name = o["name"].get<std::string>();
        if (name.find('/') != std::string::npos) {
            fail(at + "/name", "a name may not contain '/': \"" + name + "\"");
            continue;
        }
        GameObject* parent = nullptr;
        std::string parentPath;
        if (o.contains("parent") && !o["parent"].is_null()) {
            if (!o["parent"].is_string()) {
                fail(at + "/parent", "expected a path, got " + jsonTypeName(o["parent"]));
                continue;
            }
            parentPath = o["parent"].get<std::string>();
            if (!parentPath.empty()) {
                auto it = byPath.find(parentPath);
                if (it == byPath.end()) {
                    fail(at + "/parent", "no earlier object at path \"" + parentPath + "\" (a parent comes before its children)");
                    continue;
                }
                parent = it->second;
            }
        }
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (byPath.count(path)) {
            fail(at + "/name", "another object already has the path \"" + path + "\"");
            continue;
        }
        GameObject& obj = scene->createObject(name, parent);
        byPath[path] = &obj;

        FieldContext ctx(file, *scene, registry, errors);
        if (o.contains("active")) {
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
        if (!o.contains("components")) continue;
        const json& comps = o["components"];
        if (!comps.is_array()) {
            fail(at + "/components", "expected an array, got " + jsonTypeName(comps));
            continue;
        }
        for (std::size_t k = 0; k < comps.size(); ++k) {
            const json& c = comps[k];
            const std::string cat = at + "/components/" + std::to_string(k);
            if (!c.is_object()) {
                fail(cat, "expected an object, got " + jsonTypeName(c));
                continue;
            }
            if (!c.contains("class") || !c["class"].is_string()) {
                fail(cat + "/class", "expected the class name as a string");
                continue;
            }
            const std::string cls = c["class"].get<std::string>();
            const ClassInfo* info = registry.find(cls);
            if (!info) {
                fail(cat + "/class", "unknown class \"" + cls + "\"" + nearestHint(cls, registry.classNames()));
                continue;
            }
            if (!info->creatable()) {
                fail(cat + "/class", "class \"" + cls + "\" cannot be placed in a scene");
                continue;
            }
            Component& comp = obj.addComponent(*info);
            pending.push_back({&comp, &c, cat});
        }
    }

    // Pass 2: field values, references included.
    for (auto& p : pending) {
        FieldContext ctx(file, *scene, registry, errors);
        ctx.index = &byPath;
        ctx.assetExists = assetExists;
        const ClassInfo& info = *p.component->classInfo();
        for (auto& [key, value] : p.source->items()) {
            if (key == "class") continue;
            ctx.setWhere(p.where + step(key));
            if (key == "enabled") {
                bool on = true;
                if (FieldCodec<bool>::read(value, on, ctx)) p.component->setEnabled(on);
                continue;
            }
            const FieldInfo* field = info.findField(key);
            if (!field) {
                auto names = info.fieldNames();
                names.push_back("enabled");
                ctx.error(info.name() + " has no field \"" + key + "\"" + nearestHint(key, names));
                continue;
            }
            field->read(*p.component, value, ctx);
        }
    }

    if (errors.size() != errorsBefore) return nullptr;
    return scene;
}

}  // namespace vorn::engine
