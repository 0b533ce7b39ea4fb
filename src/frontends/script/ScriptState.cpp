/*
 * Gathers the running game into one JSON value: the engine's scene and clock, a record for each
 * object it visits, then what the app has recorded. Rotation and enabled appear only when they
 * differ from 0 and true, so a reader must take a missing key as that default.
 */
#include "ScriptState.h"

#include "ScriptContext.h"
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace vorn::frontends {

using engine::Component;
using engine::GameObject;
using nlohmann::json;

namespace {

// Yields null when the class is not registered or no object carries it, so a game without ad flags
// can still be dumped; ScriptContext::component would stop the script.
json flagsOf(ScriptContext& c, const std::string& store) {
    engine::Engine& e = c.engine();
    const engine::ClassInfo* info = e.registry().find(store);
    Component* first = info ? e.findFirst(*info) : nullptr;
    return first ? c.fieldValue(*first, c.names().flagsField) : json(nullptr);
}

json objectState(GameObject& o) {
    json j;
    j["path"] = o.path();
    j["active"] = o.activeSelf();
    const engine::Vec3 p = o.localPosition();
    j["position"] = {p.x, p.y, p.z};
    if (o.rotation() != 0) j["rotation"] = o.rotation();
    json comps = json::array();
    for (auto& c : o.components()) {
        // A destroyed component can still be in the object's list and must not show up as live.
        if (c->isDestroyed()) continue;
        json cj;
        cj["class"] = std::string(c->className());
        if (!c->enabled()) cj["enabled"] = false;
        if (c->classInfo())
            for (auto* f : c->classInfo()->allFields()) cj[f->name] = f->write(*c);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    return j;
}

}  // namespace

json scriptState(ScriptContext& c) {
    engine::Engine& e = c.engine();
    json d;
    d["scene"] = e.currentScene() ? json(e.currentScene()->name()) : json(nullptr);
    d["time"] = e.time().time;
    d["frame"] = e.time().frame;
    d["flags"] = flagsOf(c, c.names().flagStore);
    d["adflags"] = flagsOf(c, c.names().adFlagStore);
    json objects = json::array();
    e.forEachObject([&](GameObject& o) {
        objects.push_back(objectState(o));
        return false;
    });
    d["objects"] = std::move(objects);
    d["sounds"] = c.app().audio().onceClips;
    json log = json::array();
    for (auto& l : c.app().log().lines) log.push_back({std::string(engine::logLevelName(l.level)), l.text});
    d["log"] = std::move(log);
    d["prefs"] = c.app().prefs().all();
    return d;
}

}  // namespace vorn::frontends
