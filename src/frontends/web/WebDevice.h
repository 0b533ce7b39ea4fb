#pragma once

#include <string>

#include "engine/Log.h"
#include "platform/BasicDevice.h"

namespace vorn::frontends {

// The browser as the game's device: the page's preferred language, addresses opened in a new
// tab (http and https only, without a way back to this page), a cache folder in memory, and a
// quit that the page shows as the game having ended.
class WebDevice : public platform::BasicDevice {
public:
    using BasicDevice::BasicDevice;

    bool openUrl(const std::string& url) override;
    // The canvas as the page has drawn the frame's display list, opaque; empty without a page.
    platform::Picture captureScreen() const override;

    // The browser's preferred languages, the first one as a phone reports it ("zh-TW" → "zh-Hant").
    static std::string browserLanguage();
    // Android or iOS by the browser's user agent, else the desktop: the back key counts on Android.
    static platform::Platform browserPlatform();
};

}  // namespace vorn::frontends
