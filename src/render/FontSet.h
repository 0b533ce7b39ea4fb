#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>

#include "FontFiles.h"
#include "engine/Log.h"
#include "text/TextFaces.h"
#include "text/TextMeasure.h"

namespace vorn::render {

enum class FontFace { Latin, Cjk };

// A stretch of text drawn in one font.
struct FontRun {
    FontFace face;
    std::u32string text;
    friend bool operator==(const FontRun&, const FontRun&) = default;
};

// The two text fonts, opened per pixel size on first use. The device language picks which one
// comes first and which face of the CJK collection is used; a character the first font lacks is
// drawn with the other. A font file that cannot be opened is reported once and left out.
//
// Texts are measured from the fonts' glyph advances in font units (FreeType reads them from the
// same files) with the portable measure of src/text, and drawn with SDL_ttf unhinted and
// unkerned, so that what is drawn moves its pen as far as the measure says (docs/text.md).
class FontSet {
public:
    FontSet(FontFiles files, std::string_view language, engine::Logger& log);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    void setLanguage(std::string_view language);
    FontFace primary() const { return _primary; }
    int cjkFaceIndex() const { return _cjkIndex; }

    // Null when the face's file cannot be opened. Valid until a font of another size is asked for.
    TTF_Font* font(FontFace face, int pixelSize);
    // The text split into runs by the font that has each character; empty when no font opens.
    std::vector<FontRun> runs(std::u32string_view text, int pixelSize);
    // The language's two faces as the portable measure sees them: face 0 is primary(), 1 the other.
    text::TextMeasure measure();
    // The font (first or second) of a measure's run.
    FontFace fontOf(int measureFace) const { return measureFace == 0 ? _primary : secondary(); }

private:
    class Metrics;

    FontFace secondary() const { return _primary == FontFace::Latin ? FontFace::Cjk : FontFace::Latin; }
    const std::string& fileOf(FontFace face) const { return face == FontFace::Latin ? _files.latin : _files.cjk; }
    int indexOf(FontFace face) const { return face == FontFace::Cjk ? _cjkIndex : 0; }

    FontFiles _files;
    engine::Logger& _log;
    bool _ttfReady = false;
    FontFace _primary = FontFace::Latin;
    int _cjkIndex = 0;
    std::map<std::tuple<FontFace, int, int>, TTF_Font*> _fonts;  // face, collection index, pixel size
    std::set<std::string> _failedFiles;
    std::unique_ptr<Metrics> _metrics;
};

}  // namespace vorn::render
