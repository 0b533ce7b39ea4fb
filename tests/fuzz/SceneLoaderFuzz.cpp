// libFuzzer target: a scene file's text, as the content folder would hand it to the loader.
// Every class of the game is registered, so that the fields of each kind are read; whatever the
// text, the loader builds a scene or lists problems, and never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "game/Game.h"

namespace {

class SilentLogger : public vorn::engine::Logger {
public:
    void log(vorn::engine::LogLevel, std::string_view) override {}
};

vorn::engine::Engine& engine() {
    static vorn::engine::Engine* made = [] {
        auto* e = new vorn::engine::Engine;
        vorn::game::registerGameClasses(e->registry());
        return e;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<vorn::engine::LoadError> errors;
    // Names that start with "r" exist, so both answers of the asset check are reached.
    auto assets = [](vorn::engine::AssetKind, std::string_view name) { return !name.empty() && name[0] == 'r'; };
    auto scene = vorn::engine::loadSceneText(engine(), "fuzz", std::string_view(reinterpret_cast<const char*>(data), size),
                                             "fuzz.json", errors, assets);
    if (!scene && errors.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
