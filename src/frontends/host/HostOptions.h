#pragma once

#include <functional>
#include <string>

#include "game/interface/vornAudioManager.h"
#include "game/state/FlagStore.h"
#include "platform/Device.h"
#include "platform/LocalAdsService.h"
#include "platform/LocalConsentService.h"

namespace vorn::engine {
class Registry;
}

namespace vorn::frontends {

// The game's classes and fields that play scripts and tools read by name (flags, sounds).
struct GameClassNames {
    std::string flagStore{game::vornFlagManager::kClassName};       // progress flags
    std::string adFlagStore{game::GdManager::kClassName};           // ad-state flags
    std::string flagsField{game::vornFlagManager::kFlagsField};     // the flag table of either store
    std::string soundEffects{game::vornAudioManager::kClassName};   // the sound-effect player
    std::string clipField{game::vornAudioManager::kClipField};      // its clip table: sound effect N is entry N
};

// What every frontend is started with: the command line's options.
struct HostOptions {
    std::string contentFolder;  // holds scenes/, pictures/ and sounds/
    std::string dataFolder;     // preferences and log; empty: the player's own (scripts: a fresh temporary one)
    std::string language = "en";
    platform::Platform platform = platform::Platform::Desktop;
    int width = 1080;
    int height = 1920;
    std::string firstScene = "startup";
    bool logToStderr = false;
    // How the local ads and consent services answer (`--ads`, `--ads-latency`, `--consent`).
    platform::LocalAdsSettings ads;
    platform::LocalConsentSettings consent;
    // Registers the classes that scene files may name, besides the engine's own.
    std::function<void(engine::Registry&)> registerClasses;
    GameClassNames gameClasses;
};

}  // namespace vorn::frontends
