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

private:
    struct Entry {
        Builder builder;
        std::string label;
        TextSource source;
    };
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace vorn::engine
