#pragma once

#include <string>
#include <string_view>

namespace vorn::game {

// Whether a device language tag ("ja", "ja-JP", "zh-Hant") is the given language.
inline bool isLanguage(std::string_view tag, std::string_view language) {
    return tag == language || (tag.size() > language.size() && tag.substr(0, language.size()) == language &&
                               tag[language.size()] == '-');
}

// The device's language tag, "en" when no device is set.
std::string deviceLanguage();
// Opens an address in the system browser; nothing happens without a device.
void openAddress(const std::string& url);

}  // namespace vorn::game
