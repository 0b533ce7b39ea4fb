/*
 * Converts platform names, locale strings and web addresses into checked values, keeping no state
 * between calls. Parsing a platform name goes through the naming function, so both directions
 * share one spelling. A locale is cut into up to three parts, and only Chinese looks beyond the
 * first. An address has its scheme and host tested first, then is decoded one code point at a time
 * until one is refused; an empty reason means it passed.
 */
#include "Device.h"

#include <cctype>
#include <string>
#include <utility>

namespace vorn::platform {

std::string_view platformName(Platform p) {
    switch (p) {
        case Platform::Android: return "android";
        case Platform::Ios: return "ios";
        case Platform::Desktop: return "desktop";
    }
    return "desktop";
}

// The match is exact and case-sensitive; on failure `out` keeps its old value.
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
    // Takes one part and the separator after it, so parts the locale lacks come out empty: "ja"
    // gives "ja", "" and "".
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
    // The script is tested before the region, so "zh-Hans-HK" gives "zh-Hans" although "zh-HK"
    // gives "zh-Hant".
    if (s2 == "HANT" || s3 == "HANT") return "zh-Hant";
    if (s2 == "HANS" || s3 == "HANS") return "zh-Hans";
    if (s2 == "TW" || s2 == "HK" || s2 == "MO") return "zh-Hant";
    return "zh-Hans";
}

namespace {

// Only `s` is folded, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The code point of the UTF-8 sequence at `at` and its length; length 0 when it is not one.
std::pair<char32_t, std::size_t> codePointAt(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || at + length > s.size()) return {0, 0};
    // The mask keeps the lead byte's payload: for e2 80 ae it is 0x0f, leaving 2, and the two
    // later bytes make that 0x80, then 0x202e.
    char32_t c = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(at + i) & 0x3f);
    }
    // The least code point that needs each length, which rules out overlong forms: e0 80 af
    // decodes to 0x2f, below 0x800.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return {0, 0};
    return {c, length};
}

// Marks and overrides that change the order text is shown in: an address holding one can look
// like another.
bool changesDirection(char32_t c) {
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string browsableUrlProblem(std::string_view url) {
    std::size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://")) schemeLength = 8;
    else if (startsWithNoCase(url, "http://")) schemeLength = 7;
    else return "only http and https addresses are opened";
    const std::string_view rest = url.substr(schemeLength);
    if (rest.empty() || rest.find_first_of("/?#") == 0) return "the address names no host";
    for (std::size_t i = 0; i < url.size();) {
        const auto [c, length] = codePointAt(url, i);
        // Must come before the tests on `c`: a failed decode also gives c = 0, and a zero length
        // would never advance the loop.
        if (length == 0) return "the address is not valid UTF-8";
        if (c == U' ') return "the address holds a space";
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return "the address holds a control character";
        if (changesDirection(c)) return "the address holds a character that changes the direction of text";
        i += length;
    }
    return {};
}

bool isBrowsableUrl(std::string_view url) { return browsableUrlProblem(url).empty(); }

}  // namespace vorn::platform
