#include "TextLayout.h"

#include <algorithm>
#include <cmath>

#include "text/FaceScale.h"
#include "text/LineBreak.h"
#include "text/Unicode.h"

namespace vorn::render {

using engine::TextAlign;

namespace {

// One glyph with its pen at x (SDL_ttf's surface of a glyph starts at its ink's left edge where
// that lies left of the pen).
void drawGlyph(TTF_Font* font, char32_t c, int x, int top, SDL_Surface& into) {
    SurfacePtr glyph(TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255}));
    if (!glyph) return;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) minx = 0;
    SDL_SetSurfaceBlendMode(glyph.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{x + std::min(0, minx), top, glyph->w, glyph->h};
    SDL_BlitSurface(glyph.get(), nullptr, &into, &at);
}

}  // namespace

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
    const text::TextMeasure measure = fonts.measure();
    int y = 0;
    for (const text::TextLine& line : block.lines) {
        const int left = static_cast<int>(std::lround((block.width - line.width) * ax));
        for (const text::TextRun& run : line.runs) {
            TTF_Font* font = fonts.font(fonts.fontOf(run.face), pixelSize);
            const text::FaceMetrics* face = measure.face(run.face);
            if (!font || !face) continue;
            // Glyph by glyph at the pen the measure gives: SDL_ttf's own pen moves by whole
            // pixels, so a run drawn at once drifts from the measure (a Korean line by 20 pixels,
            // its last glyphs cut off at the block's edge).
            const text::FaceScale scale(face->units(), pixelSize);
            std::int64_t pen64 = run.x64;
            for (char32_t c : run.text) {
                const std::int64_t advance64 = scale.toPixels64(face->advance(c).value_or(face->units().missingAdvance));
                if (!text::isBreakSpace(c)) drawGlyph(font, c, left + text::FaceScale::roundPixels(pen64), y + line.ascent - TTF_FontAscent(font), *surface);
                pen64 += advance64;
            }
        }
        y += line.height;
    }
    return surface;
}

}  // namespace vorn::render
