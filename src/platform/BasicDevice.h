#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Device.h"
#include "engine/Log.h"

namespace vorn::platform {

// What every frontend's device does alike: a language and platform fixed at launch (changed
// only by tests and play scripts), a quit that is recorded for the frontend to act on, a cache
// folder made when asked for, and files written whole. A frontend adds the browser, the screen
// and whatever else it has.
class BasicDevice : public Device {
public:
    BasicDevice(std::string language, Platform platform, std::string cacheFolder, engine::Logger& log)
        : _language(std::move(language)), _platform(platform), _cache(std::move(cacheFolder)), _log(log) {}

    std::string language() const override { return _language; }
    Platform platform() const override { return _platform; }
    void quit() override { _quit = true; }
    bool quitRequested() const override { return _quit; }
    // Made when missing; a folder that cannot be made is logged, and its path given all the same.
    std::string cacheFolder() const override;
    // Through a temporary file and a rename; a failure is logged.
    bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;

    void setLanguage(std::string language) { _language = std::move(language); }
    void setPlatform(Platform platform) { _platform = platform; }
    // A new launch of the app: the quit asked by the last one is forgotten.
    void clearQuit() { _quit = false; }

protected:
    engine::Logger& log() const { return _log; }

private:
    std::string _language;
    Platform _platform;
    std::string _cache;
    engine::Logger& _log;
    bool _quit = false;
};

}  // namespace vorn::platform
