#pragma once

#include <string>

#include "engine/Log.h"
#include "platform/Device.h"

namespace vorn::frontends {

// The browser as the game's device: the page's preferred language, addresses opened in a new
// tab (http and https only, without a way back to this page), a cache folder in memory, and a
// quit that the page shows as the game having ended.
class WebDevice : public platform::Device {
public:
    WebDevice(std::string language, platform::Platform platform, std::string cacheFolder, engine::Logger& log)
        : _language(std::move(language)), _platform(platform), _cache(std::move(cacheFolder)), _log(log) {}

    std::string language() const override { return _language; }
    platform::Platform platform() const override { return _platform; }
    void quit() override { _quit = true; }
    bool quitRequested() const override { return _quit; }
    void clearQuit() { _quit = false; }
    bool openUrl(const std::string& url) override;
    std::string cacheFolder() const override { return _cache; }
    bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
    // The canvas as the page has drawn the frame's display list, opaque; empty without a page.
    platform::Picture captureScreen() const override;

    // The browser's preferred languages, the first one as a phone reports it ("zh-TW" → "zh-Hant").
    static std::string browserLanguage();
    // Android or iOS by the browser's user agent, else the desktop: the back key counts on Android.
    static platform::Platform browserPlatform();

private:
    std::string _language;
    platform::Platform _platform;
    std::string _cache;
    engine::Logger& _log;
    bool _quit = false;
};

}  // namespace vorn::frontends
