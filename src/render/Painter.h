#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "FontSet.h"
#include "PictureSource.h"
#include "SdlHandles.h"
#include "engine/DisplayList.h"

namespace vorn::render {

// Draws the engine's display list with an SDL renderer, into its viewport: the one drawing code
// of the headless renderer and the window. Laid-out texts are kept as textures while they stay
// on screen, so a steady screen sets no text again.
class Painter {
public:
    explicit Painter(FontSet& fonts) : _fonts(fonts) {}
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Draws every item in order over what the renderer holds (it does not clear).
    void paint(SDL_Renderer* renderer, PictureSource& pictures, const engine::DisplayList& list);
    // Drops the text textures; call before their renderer goes.
    void forgetTextures() { _texts.clear(); }
    std::size_t cachedTexts() const { return _texts.size(); }

private:
    struct TextKey {
        std::string text;
        int pixels, width;
        engine::TextAlign align;
        FontFace primary;
        int cjkIndex;
        friend bool operator<(const TextKey& a, const TextKey& b) {
            return std::tie(a.pixels, a.width, a.align, a.primary, a.cjkIndex, a.text) <
                   std::tie(b.pixels, b.width, b.align, b.primary, b.cjkIndex, b.text);
        }
    };
    struct TextTexture {
        TexturePtr texture;  // null: nothing to show
        int w = 0, h = 0;
        std::uint64_t lastPaint = 0;
    };

    void draw(const engine::DrawItem& d);
    void drawTextured(SDL_Texture* texture, const engine::DrawItem& d, SDL_Color c);
    void copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_FPoint pivot, float angle);
    void drawRadial(SDL_Texture* texture, const engine::DrawItem& d, const SDL_FRect& box, SDL_FPoint pivot, float amount,
                    SDL_Color c);
    void drawText(const engine::DrawItem& d, SDL_Color c);
    const TextTexture& text(const engine::DrawItem& d, int pixels, int width);

    FontSet& _fonts;
    SDL_Renderer* _renderer = nullptr;
    PictureSource* _pictures = nullptr;
    std::uint64_t _paints = 0;
    std::map<TextKey, TextTexture> _texts;
};

}  // namespace vorn::render
