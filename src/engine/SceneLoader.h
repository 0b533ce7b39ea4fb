#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FieldContext.h"

namespace vorn::engine {

class Engine;
class Scene;

// Builds a scene from a scene file's JSON text (docs/scene-format.md). Everything is checked;
// on any problem the result is null, every problem is in `errors`, and nothing is left built.
std::unique_ptr<Scene> loadSceneText(Engine& engine, std::string_view sceneName, std::string_view text,
                                     const std::string& file, std::vector<LoadError>& errors,
                                     const std::function<bool(AssetKind, std::string_view)>& assetExists = {});

}  // namespace vorn::engine
