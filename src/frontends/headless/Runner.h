#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/LocalAdsService.h"
#include "platform/LocalConsentService.h"

namespace vorn::engine {
class Registry;
}

namespace vorn::frontends {

// The game's classes and fields that play scripts read by name (`flag`, `adflag`, `sounds`, `dump`).
struct GameClassNames {
    std::string flagStore = "vornFlagManager";    // progress flags
    std::string adFlagStore = "GdManager";        // ad-state flags
    std::string flagsField = "flags";             // the flag table of either store
    std::string soundEffects = "vornAudioManager";  // the sound-effect player
    std::string clipField = "clip";               // its clip table: sound effect N is entry N
};

struct RunnerOptions {
    std::string contentFolder;       // holds scenes/*.json and pictures/*.png
    std::string dataFolder;          // empty: a fresh temporary folder for each script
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

struct RunResult {
    int passed = 0;
    int failed = 0;
};

// Runs play scripts (docs/play-scripts.md) headless at a fixed 1/60 s step. Prints one line
// per failed expectation or stopped script to `out`, then "N passed, M failed".
RunResult runPlayScripts(const std::vector<std::string>& files, const RunnerOptions& options, std::ostream& out);

}  // namespace vorn::frontends
