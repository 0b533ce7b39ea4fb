/*
 * Turns a scene name into a newly built scene, from a builder function or from the text of a scene
 * file. Registering only stores an entry; a file's source is read again at each build, so changed
 * text takes effect at the next one. If a cache was handed over, text equal to the kept text is
 * built without parsing.
 */
#include "SceneLibrary.h"

#include "Engine.h"
#include "SceneLoader.h"

namespace vorn::engine {

void SceneLibrary::add(std::string name, Builder builder) {
    Entry e;
    e.builder = std::move(builder);
    e.label = name;
    // A name registered again replaces its earlier entry.
    _entries[std::move(name)] = std::move(e);
}

void SceneLibrary::addFile(std::string name, std::string label, TextSource source) {
    Entry e;
    e.label = std::move(label);
    e.source = std::move(source);
    _entries[std::move(name)] = std::move(e);
}

void SceneLibrary::addText(std::string name, std::string label, std::string text) {
    addFile(std::move(name), std::move(label), [text = std::move(text)](std::string& out, std::string&) {
        out = text;
        return true;
    });
}

bool SceneLibrary::has(std::string_view name) const { return _entries.find(name) != _entries.end(); }

std::vector<std::string> SceneLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : _entries) out.push_back(n);
    return out;
}

std::unique_ptr<Scene> SceneLibrary::build(Engine& engine, std::string_view name, std::vector<LoadError>& errors) const {
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        errors.push_back({std::string(name), "", "no scene of this name" + nearestHint(name, names())});
        return nullptr;
    }
    const Entry& e = it->second;
    if (e.builder) {
        auto scene = std::make_unique<Scene>(engine, std::string(name));
        try {
            e.builder(*scene);
        } catch (const std::exception& ex) {
            // The half-filled scene is destroyed with `scene` on this return.
            errors.push_back({e.label, "", std::string("building the scene failed: ") + ex.what()});
            return nullptr;
        }
        return scene;
    }
    std::string text, problem;
    if (!e.source(text, problem)) {
        errors.push_back({e.label, "", problem.empty() ? "cannot be read" : problem});
        return nullptr;
    }
    if (_kept)
        if (auto k = _kept->byName.find(name); k != _kept->byName.end() && k->second.first == text)
            return loadParsedScene(engine, name, *k->second.second, e.label, errors, assetExists);
    // `errors` may hold problems from before this call, so only growth counts. The text is parsed
    // once more for the cache, then moved into it.
    const std::size_t errorsBefore = errors.size();
    auto scene = loadSceneText(engine, name, text, e.label, errors, assetExists);
    if (_kept && scene && errors.size() == errorsBefore)
        if (auto parsed = parseSceneText(text)) _kept->byName[std::string(name)] = {std::move(text), std::move(parsed)};
    return scene;
}

}  // namespace vorn::engine
