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

// A scene file's text parsed, for a caller that builds the same scene many times: parse it once
// the text has loaded with no problem, then build from it. Null if the text does not parse.
struct ParsedScene;
std::shared_ptr<const ParsedScene> parseSceneText(std::string_view text);
std::unique_ptr<Scene> loadParsedScene(Engine& engine, std::string_view sceneName, const ParsedScene& parsed,
                                       const std::string& file, std::vector<LoadError>& errors,
                                       const std::function<bool(AssetKind, std::string_view)>& assetExists = {});

}  // namespace vorn::engine
