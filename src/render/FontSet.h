#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>

#include "FontFiles.h"
#include "engine/Log.h"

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

private:
    const std::string& fileOf(FontFace face) const { return face == FontFace::Latin ? _files.latin : _files.cjk; }

    FontFiles _files;
    engine::Logger& _log;
    bool _ttfReady = false;
    FontFace _primary = FontFace::Latin;
    int _cjkIndex = 0;
    std::map<std::tuple<FontFace, int, int>, TTF_Font*> _fonts;  // face, collection index, pixel size
    std::set<std::string> _failedFiles;
};

}  // namespace vorn::render
