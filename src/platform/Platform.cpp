#include "Device.h"

#include <cctype>

namespace vorn::platform {

std::string_view platformName(Platform p) {
    switch (p) {
        case Platform::Android: return "android";
        case Platform::Ios: return "ios";
        case Platform::Desktop: return "desktop";
    }
    return "desktop";
}

bool parsePlatform(std::string_view name, Platform& out) {
    for (Platform p : {Platform::Android, Platform::Ios, Platform::Desktop})
        if (name == platformName(p)) return out = p, true;
    return false;
}

std::string languageFromLocale(std::string_view locale) {
    // "ja_JP.UTF-8@euro" → language "ja", region "JP"; "zh-Hant-TW" → script "Hant".
    std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    std::string lang, second, third;
    std::size_t i = 0;
    auto part = [&](std::string& out) {
        out.clear();
        while (i < base.size() && base[i] != '_' && base[i] != '-') out += base[i++];
        if (i < base.size()) ++i;
    };
    part(lang);
    part(second);
    part(third);
    for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lang.empty() || lang == "c" || lang == "posix") return "en";
    if (lang != "zh") return lang;
    auto upper = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string s2 = upper(second), s3 = upper(third);
    if (s2 == "HANT" || s3 == "HANT") return "zh-Hant";
    if (s2 == "HANS" || s3 == "HANS") return "zh-Hans";
    if (s2 == "TW" || s2 == "HK" || s2 == "MO") return "zh-Hant";
    return "zh-Hans";
}

bool isBrowsableUrl(std::string_view url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() <= 8) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace vorn::platform
