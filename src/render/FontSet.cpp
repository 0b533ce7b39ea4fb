#include "FontSet.h"

#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "text/FaceMetrics.h"

namespace vorn::render {

namespace {

// Sizes change only with the screen, so a few dozen covers every text; beyond that, start over.
constexpr std::size_t kMaxOpenFonts = 32;

// The collection index of a CJK face (NotoSansCJK-Regular.ttc).
int cjkIndexOf(text::Face face) {
    switch (face) {
        case text::Face::Korean: return 1;
        case text::Face::TraditionalChinese: return 3;
        default: return 0;
    }
}

// One face of a font file as the measure reads it: advances in font units, never scaled.
class FileFace : public text::FaceMetrics {
public:
    explicit FileFace(FT_Face face) : _face(face) {
        _units = {face->units_per_EM, face->ascender, face->descender, face->height, advanceOf(0).value_or(0)};
    }
    ~FileFace() override { FT_Done_Face(_face); }
    FileFace(const FileFace&) = delete;
    FileFace& operator=(const FileFace&) = delete;

    const text::FaceUnits& units() const override { return _units; }

    std::optional<int> advance(char32_t c) const override {
        if (const auto it = _advances.find(c); it != _advances.end()) return it->second;
        const FT_UInt glyph = FT_Get_Char_Index(_face, c);
        const std::optional<int> a = glyph == 0 ? std::nullopt : advanceOf(glyph);
        _advances.emplace(c, a);
        return a;
    }

private:
    std::optional<int> advanceOf(FT_UInt glyph) const {
        FT_Fixed a = 0;
        if (FT_Get_Advance(_face, glyph, FT_LOAD_NO_SCALE, &a) != 0) return std::nullopt;
        return static_cast<int>(a);
    }

    FT_Face _face;
    text::FaceUnits _units;
    mutable std::unordered_map<char32_t, std::optional<int>> _advances;
};

}  // namespace

// The faces' metrics, read with FreeType, opened once per file and collection index.
class FontSet::Metrics {
public:
    Metrics() { _ready = FT_Init_FreeType(&_library) == 0; }
    ~Metrics() {
        _faces.clear();
        if (_ready) FT_Done_FreeType(_library);
    }
    Metrics(const Metrics&) = delete;
    Metrics& operator=(const Metrics&) = delete;

    // Null when the file cannot be read.
    const text::FaceMetrics* face(const std::string& file, int index) {
        const auto key = std::make_pair(file, index);
        if (const auto it = _faces.find(key); it != _faces.end()) return it->second.get();
        std::unique_ptr<FileFace> made;
        FT_Face face = nullptr;
        if (_ready && FT_New_Face(_library, file.c_str(), index, &face) == 0) made = std::make_unique<FileFace>(face);
        return _faces.emplace(key, std::move(made)).first->second.get();
    }

private:
    bool _ready = false;
    FT_Library _library = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<FileFace>> _faces;
};

FontSet::FontSet(FontFiles files, std::string_view language, engine::Logger& log)
    : _files(std::move(files)), _log(log), _metrics(std::make_unique<Metrics>()) {
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) _log.log(engine::LogLevel::Error, std::string("the font library cannot start, no text is drawn: ") + TTF_GetError());
    setLanguage(language);
}

FontSet::~FontSet() {
    for (auto& [key, font] : _fonts) TTF_CloseFont(font);
    if (_ttfReady) TTF_Quit();
}

void FontSet::setLanguage(std::string_view language) {
    const text::FacePair faces = text::facesForLanguage(language);
    _primary = faces.first == text::Face::Latin ? FontFace::Latin : FontFace::Cjk;
    _cjkIndex = cjkIndexOf(faces.first == text::Face::Latin ? faces.second : faces.first);
}

TTF_Font* FontSet::font(FontFace face, int pixelSize) {
    if (!_ttfReady) return nullptr;
    const std::string& file = fileOf(face);
    if (_failedFiles.count(file)) return nullptr;
    const int index = indexOf(face);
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
    // Hinting would round each advance to whole pixels and kerning move pairs: neither is in
    // the measure, which the browser build shares.
    TTF_SetFontHinting(f, TTF_HINTING_NONE);
    TTF_SetFontKerning(f, 0);
    _fonts.emplace(key, f);
    return f;
}

text::TextMeasure FontSet::measure() {
    const auto metricsOf = [&](FontFace face) -> const text::FaceMetrics* {
        const std::string& file = fileOf(face);
        if (!_ttfReady || _failedFiles.count(file)) return nullptr;
        const text::FaceMetrics* metrics = _metrics->face(file, indexOf(face));
        if (!metrics) {
            // As when SDL_ttf cannot open it: reported once, its texts left out.
            _failedFiles.insert(file);
            _log.log(engine::LogLevel::Error, "font " + file + " cannot be opened, its texts are not drawn");
        }
        return metrics;
    };
    return text::TextMeasure(metricsOf(_primary), metricsOf(secondary()));
}

std::vector<FontRun> FontSet::runs(std::u32string_view text, int pixelSize) {
    if (!font(_primary, pixelSize) && !font(secondary(), pixelSize)) return {};
    std::vector<FontRun> out;
    for (text::TextRun& run : measure().runs(text)) out.push_back({fontOf(run.face), std::move(run.text)});
    return out;
}

}  // namespace vorn::render
