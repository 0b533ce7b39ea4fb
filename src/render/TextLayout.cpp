#include "TextLayout.h"

#include <cmath>

#include "text/FaceScale.h"
#include "text/LineBreak.h"
#include "text/Unicode.h"

namespace vorn::render {

using engine::TextAlign;

text::TextBlock layoutTextBlock(FontSet& fonts, std::string_view utf8, int pixelSize, int width) {
    // Opens the size's fonts first, so a file that cannot be opened is reported as one to draw with.
    if (!fonts.font(fonts.fontOf(0), pixelSize) && !fonts.font(fonts.fontOf(1), pixelSize)) return {};
    return fonts.measure().layout(text::drawnCharacters(utf8), pixelSize, width);
}

SurfacePtr renderTextBlock(FontSet& fonts, std::string_view utf8, int pixelSize, int width, TextAlign align) {
    if (text::trimEnd(text::drawnCharacters(utf8)).empty()) return nullptr;
    const text::TextBlock block = layoutTextBlock(fonts, utf8, pixelSize, width);
    if (block.width <= 0 || block.height <= 0) return nullptr;

    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    // Transparent white, so blending white glyphs in keeps every pixel white and only alpha varies.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    const float ax = text::alignmentX(align);
    int y = 0;
    for (const text::TextLine& line : block.lines) {
        const int left = static_cast<int>(std::lround((block.width - line.width) * ax));
        for (const text::TextRun& run : line.runs) {
            TTF_Font* font = fonts.font(fonts.fontOf(run.face), pixelSize);
            if (!font) continue;
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, text::encodeUtf8(run.text).c_str(), SDL_Color{255, 255, 255, 255}));
            if (!glyphs) continue;
            SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
            SDL_Rect at{left + text::FaceScale::roundPixels(run.x64), y + line.ascent - TTF_FontAscent(font), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs.get(), nullptr, surface.get(), &at);
        }
        y += line.height;
    }
    return surface;
}

}  // namespace vorn::render
