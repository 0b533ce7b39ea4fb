#pragma once

#include <string>
#include <string_view>

#include "platform/Device.h"

namespace vorn::game {

// The device the frontend set; without one the calling operation stops.
platform::Device& requireDevice();

// Whether a device language tag ("ja", "ja-JP", "zh-Hant") is the given language.
inline bool isLanguage(std::string_view tag, std::string_view language) {
    return tag == language || (tag.size() > language.size() && tag.substr(0, language.size()) == language &&
                               tag[language.size()] == '-');
}

// The device's language tag.
inline std::string deviceLanguage() { return requireDevice().language(); }
// Opens an address in the system browser.
inline void openAddress(const std::string& url) { requireDevice().openUrl(url); }

}  // namespace vorn::game
