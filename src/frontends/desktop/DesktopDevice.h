#pragma once

#include <functional>
#include <string>

#include "engine/Log.h"
#include "platform/Device.h"

namespace vorn::frontends {

// The device of the desktop window: the browser and the file manager are the system's, files go
// to disk, the screen is the window's.
class DesktopDevice : public platform::Device {
public:
    DesktopDevice(std::string language, platform::Platform platform, std::string cacheFolder, engine::Logger& log)
        : _language(std::move(language)), _platform(platform), _cache(std::move(cacheFolder)), _log(log) {}

    std::string language() const override { return _language; }
    platform::Platform platform() const override { return _platform; }
    void quit() override { _quit = true; }
    bool quitRequested() const override { return _quit; }
    bool openUrl(const std::string& url) override;
    std::string cacheFolder() const override;
    bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
    platform::Picture captureScreen() const override { return capture ? capture() : platform::Picture{}; }

    // Shows a folder in the file manager (xdg-open, without a shell).
    void openFolder(const std::string& folder);

    std::function<platform::Picture()> capture;

private:
    std::string _language;
    platform::Platform _platform;
    std::string _cache;
    engine::Logger& _log;
    bool _quit = false;
};

}  // namespace vorn::frontends
