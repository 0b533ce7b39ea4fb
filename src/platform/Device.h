#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Picture.h"

namespace vorn::platform {

enum class Platform { Android, Ios, Desktop };

std::string_view platformName(Platform p);
// "android", "ios" or "desktop"; false for anything else.
bool parsePlatform(std::string_view name, Platform& out);

// What the game asks of the device and the app. Keys and the screen size come from the engine.
class Device {
public:
    virtual ~Device() = default;
    // A language tag: "ja", "ko", "zh-Hant", "zh-Hans", "en", ...
    virtual std::string language() const = 0;
    virtual Platform platform() const = 0;
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    // Opens an http or https address in the system browser; anything else is refused (false).
    virtual bool openUrl(const std::string& url) = 0;
    // The app's temporary cache folder (created when missing).
    virtual std::string cacheFolder() const = 0;
    // Writes `bytes` to `path` whole (through a temporary file and a rename); false on failure.
    virtual bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
    // The current screen as the player sees it.
    virtual Picture captureScreen() const = 0;
};

// Turns a locale ("ja_JP.UTF-8", "zh_TW", "zh-Hant-HK", "C") into a language tag.
std::string languageFromLocale(std::string_view locale);

// Only http and https addresses (the scheme in any case) that name a host, in valid UTF-8
// without spaces, control characters or marks that change the direction of text, go to the
// browser. The problem says why one is refused; empty when it is not.
std::string browsableUrlProblem(std::string_view url);
bool isBrowsableUrl(std::string_view url);

}  // namespace vorn::platform
