#include "FontSet.h"

#include "Unicode.h"

namespace vorn::render {

namespace {

// Sizes change only with the screen, so a few dozen covers every text; beyond that, start over.
constexpr std::size_t kMaxOpenFonts = 32;

bool hasPrefixTag(std::string_view language, std::string_view tag) {
    return language.substr(0, tag.size()) == tag && (language.size() == tag.size() || language[tag.size()] == '-');
}

}  // namespace

FontSet::FontSet(FontFiles files, std::string_view language, engine::Logger& log) : _files(std::move(files)), _log(log) {
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) _log.log(engine::LogLevel::Error, std::string("the font library cannot start, no text is drawn: ") + TTF_GetError());
    setLanguage(language);
}

FontSet::~FontSet() {
    for (auto& [key, font] : _fonts) TTF_CloseFont(font);
    if (_ttfReady) TTF_Quit();
}

void FontSet::setLanguage(std::string_view language) {
    if (hasPrefixTag(language, "ja")) _primary = FontFace::Cjk, _cjkIndex = 0;
    else if (hasPrefixTag(language, "ko")) _primary = FontFace::Cjk, _cjkIndex = 1;
    else if (hasPrefixTag(language, "zh-Hant")) _primary = FontFace::Cjk, _cjkIndex = 3;
    else _primary = FontFace::Latin, _cjkIndex = 0;
}

TTF_Font* FontSet::font(FontFace face, int pixelSize) {
    if (!_ttfReady) return nullptr;
    const std::string& file = fileOf(face);
    if (_failedFiles.count(file)) return nullptr;
    const int index = face == FontFace::Cjk ? _cjkIndex : 0;
    const auto key = std::make_tuple(face, index, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;

    if (_fonts.size() >= kMaxOpenFonts) {
        // Keep this size's fonts: the caller may hold the other face's pointer for the same text.
        for (auto it = _fonts.begin(); it != _fonts.end();) {
            if (std::get<2>(it->first) == pixelSize) {
                ++it;
            } else {
                TTF_CloseFont(it->second);
                it = _fonts.erase(it);
            }
        }
    }
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), pixelSize, index);
    if (!f) {
        _failedFiles.insert(file);
        _log.log(engine::LogLevel::Error, "font " + file + " cannot be opened, its texts are not drawn: " + TTF_GetError());
        return nullptr;
    }
    _fonts.emplace(key, f);
    return f;
}

std::vector<FontRun> FontSet::runs(std::u32string_view text, int pixelSize) {
    const FontFace second = _primary == FontFace::Latin ? FontFace::Cjk : FontFace::Latin;
    TTF_Font* firstFont = font(_primary, pixelSize);
    TTF_Font* secondFont = font(second, pixelSize);
    if (!firstFont && !secondFont) return {};

    std::vector<FontRun> out;
    for (char32_t c : text) {
        FontFace face;
        if (!out.empty() && (isBreakSpace(c) || attachesToPrevious(c))) face = out.back().face;  // fewer, unbroken runs
        else if (firstFont && TTF_GlyphIsProvided32(firstFont, c)) face = _primary;
        else if (secondFont && TTF_GlyphIsProvided32(secondFont, c)) face = second;
        else face = firstFont ? _primary : second;  // neither has it: the missing-glyph box shows
        if (out.empty() || out.back().face != face) out.push_back({face, {}});
        out.back().text.push_back(c);
    }
    return out;
}

}  // namespace vorn::render
