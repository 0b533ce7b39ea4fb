#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FieldContext.h"

namespace vorn::engine {

class Engine;
class Scene;
struct ParsedScene;

// Scenes by name: either built by code (fixtures, tools) or read from scene files.
class SceneLibrary {
public:
    using Builder = std::function<void(Scene&)>;
    // Returns the text of a scene file, or nothing when it cannot be read (with the reason).
    using TextSource = std::function<bool(std::string& text, std::string& problem)>;

    void add(std::string name, Builder builder);
    // A scene file: `label` names it in messages (its path), `source` reads it at each load.
    void addFile(std::string name, std::string label, TextSource source);
    // A scene file given as text.
    void addText(std::string name, std::string label, std::string text);

    bool has(std::string_view name) const;
    std::vector<std::string> names() const;

    // Builds the scene detached. On any problem returns null and fills `errors`; nothing is half-built.
    std::unique_ptr<Scene> build(Engine& engine, std::string_view name, std::vector<LoadError>& errors) const;

    // Checks asset names in scene files when set.
    std::function<bool(AssetKind, std::string_view)> assetExists;

    // Scene files kept parsed, by scene name: the text each was parsed from, and the result.
    struct Parsed {
        std::map<std::string, std::pair<std::string, std::shared_ptr<const ParsedScene>>, std::less<>> byName;
    };
    // Keep each scene file parsed in `kept` once it has loaded with no problem, and build it
    // again from that while its text stays the same: for a tool that loads one scene thousands
    // of times, across engines. The game does not (the parsed files would stay in memory).
    void keepParsed(std::shared_ptr<Parsed> kept) { _kept = std::move(kept); }

private:
    struct Entry {
        Builder builder;
        std::string label;
        TextSource source;
    };
    std::shared_ptr<Parsed> _kept;
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace vorn::engine
