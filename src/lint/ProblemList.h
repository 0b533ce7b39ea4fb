#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldContext.h"

namespace vorn::lint {

// The problems found, one line each, in the order found: "SCENE: OBJECT PATH: what is wrong",
// or a scene file's load errors as the loader words them.
class ProblemList {
public:
    void add(std::string_view scene, std::string_view object, std::string_view message) {
        _lines.push_back(std::string(scene) + ": " + std::string(object.empty() ? "/" : object) + ": " + std::string(message));
    }
    void addLoadError(const engine::LoadError& error) { _lines.push_back(error.text()); }
    // A problem of the content folder itself, not of one scene.
    void addLine(std::string line) { _lines.push_back(std::move(line)); }

    const std::vector<std::string>& lines() const { return _lines; }
    bool empty() const { return _lines.empty(); }

private:
    std::vector<std::string> _lines;
};

}  // namespace vorn::lint
