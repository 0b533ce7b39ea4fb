#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/SoundSource.h"
#include "game/Game.h"
#include "game/interface/vornAudioManager.h"
#include "platform/RecordingAudio.h"
#include "../engine/TestSupport.h"

namespace vorn::game::testing {

inline std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// A sound-effect player on `object` with its own sound source and `clips` clips named by `name`.
inline vornAudioManager& addSoundPlayer(engine::GameObject& object, int clips,
                                        const std::function<std::string(int)>& name = [](int n) { return numbered("se", n); }) {
    auto& source = object.addComponent<engine::SoundSource>();
    auto& player = object.addComponent<vornAudioManager>();
    player.SoundSource_SE = &source;
    for (int n = 0; n < clips; ++n) player.clip.push_back(name(n));
    return player;
}

// An engine with the game's classes, a captured log and recorded sound.
struct GameTestEngine {
    engine::testing::CapturingLogger log;  // outlives the engine, which logs while it shuts down
    platform::RecordingAudio audio;
    engine::Engine engine;

    GameTestEngine() {
        engine.setLogger(&log);
        engine.setAudio(&audio);
        registerGameClasses(engine.registry());
    }
};

}  // namespace vorn::game::testing
