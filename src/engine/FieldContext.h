#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorn::engine {

class GameObject;
class Registry;
class Scene;

enum class AssetKind { Picture, Sound };

// One problem in a scene file: which file, where in it (a JSON pointer) and what.
struct LoadError {
    std::string file;
    std::string where;
    std::string message;
    std::string text() const { return file + ": " + (where.empty() ? "/" : where) + ": " + message; }
};

// What a field reader needs: where it is in the file, how to report, how to resolve references.
class FieldContext {
public:
    FieldContext(std::string file, Scene& scene, const Registry& registry, std::vector<LoadError>& errors)
        : _file(std::move(file)), _scene(scene), _registry(registry), _errors(errors) {}

    void error(std::string message) { _errors.push_back({_file, _where, std::move(message)}); }
    const std::string& where() const { return _where; }
    void setWhere(std::string_view where) { _where.assign(where.data(), where.size()); }

    // Live object at `path` in the scene being loaded; reports a dangling reference when there is none.
    GameObject* resolve(std::string_view path);
    const Registry& registry() const { return _registry; }
    Scene& scene() const { return _scene; }

    // Objects by path, when the loader has indexed them (otherwise the scene is searched).
    const std::unordered_map<std::string, GameObject*>* index = nullptr;

    // Tells whether an asset exists; when no checker is set every name is accepted.
    std::function<bool(AssetKind, std::string_view)> assetExists;

private:
    friend class WherePart;
    std::string _file;
    std::string _where;
    Scene& _scene;
    const Registry& _registry;
    std::vector<LoadError>& _errors;
};

// Scoped extension of the JSON path, for elements of arrays and objects.
class WherePart {
public:
    WherePart(FieldContext& ctx, std::string_view part) : _ctx(ctx), _saved(ctx.where()) {
        std::string& w = ctx._where;
        w += '/';
        w += part;
    }
    ~WherePart() { _ctx.setWhere(_saved); }
    WherePart(const WherePart&) = delete;
    WherePart& operator=(const WherePart&) = delete;

private:
    FieldContext& _ctx;
    std::string _saved;
};

}  // namespace vorn::engine
